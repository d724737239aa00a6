// ADC record files, raw-frame files and format-0 recordings to text:
//
//   load {name}.prm (or the stored parameter frame {name}.rpm)  -> fail: no output
//   open the input; an ADC file has no alignment record, the others read theirs first
//   ADC:          header, then one line of codes per 22-byte record
//   raw frames:   type byte -> format and frame size; report, alignment lines, header, one
//                 line per whole frame after the alignment record
//   calibration:  report and header of format 3; the slow data of the first 7 records first,
//                 then every record calibrated
//   commit {name}.txt only when every whole record or frame was written; a partial one at
//   the end is ignored. A refused input, cancel, a read or write error: no output, and an
//   earlier .txt stays as it was.
#include "convert/pconverter.h"

#include "convert/textsavefile.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"

#include <QtCore/QFile>

#include <cstring>

namespace {

constexpr int kAdcRecordSize = 22;
static_assert(sizeof(P_RunAdcDataPl) == kAdcRecordSize, "an ADC record is 22 bytes");
constexpr int kFullOutputRecordSize = 34;
constexpr int kMultiplexedWordOffset = 32;
constexpr int kSlowDataSlots = 7;
constexpr int kCalibratedFormat = 3;

// What a raw-frame file's type byte selects: the format, the size of its frames and of the
// payload inside them (after the 6 header bytes). A format without frames has frame size 0.
struct RawFrameKind
{
    quint8 types[2];
    int format;
    int frameSize;
    int payloadSize;
};

const RawFrameKind kRawFrameKinds[] = {
    {{0x80, 0x84}, 0, 42, 34},
    {{0x82, 0x86}, 2, 42, 34},
    {{0x83, 0x87}, 3, 42, 34},
    {{0x90, 0x91}, 6, 24, 16},
    {{0x88, 0x89}, 18, 0, 0},
};
constexpr int kFrameHeaderSize = 6;

const RawFrameKind *rawFrameKind(quint8 type)
{
    for (const RawFrameKind &k : kRawFrameKinds)
        if (k.types[0] == type || k.types[1] == type)
            return &k;
    return nullptr;
}

void appendLines(QString &out, const QStringList &lines)
{
    for (const QString &l : lines) {
        out += l;
        out += QLatin1Char('\n');
    }
}

} // namespace

bool PConverter::openTextConversion(const QString &fileName, TextSaveFile &out, PParam &param, bool parameterFrame,
                                    QFile &in)
{
    {
        QFile statusName(out.fileName());
        emitFileStatus(statusName);
    }
    if (!loadParameters(fileName, param, parameterFrame))
        return false;
    if (!in.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(fileName, in.errorString()));
        return false;
    }
    return true;
}

bool PConverter::loadParameters(const QString &fileName, PParam &param, bool parameterFrame)
{
    // A recording's ".prm" is taken as every command that opens a recording takes it.
    const QString frameFile = fileBeside(fileName, QLatin1String("rpm"));
    const QString why = !parameterFrame              ? PRecordingReader::parameterFileRefusal(fileName, param)
                        : param.loadFlash(frameFile) ? QString()
                                                     : PRecordingReader::parameterFileMissing(fileName, frameFile);
    if (!why.isEmpty()) {
        fail(why);
        return false;
    }
    param.setU8(ParamOffset::programType, m_programTypeCode);
    return true;
}

bool PConverter::readAlignmentRecord(const QString &fileName, PData &data, QIODevice &in)
{
    if (!data.begset() || !data.begset()->read(&in)) {
        fail(tr("%1: the file is shorter than its initial-alignment record.").arg(fileName));
        return false;
    }
    return true;
}

bool PConverter::startRecordingText(TextSaveFile &out, PParam &param, PData &data, QString &lines)
{
    if (!out.open()) {
        fail(out.errorString());
        return false;
    }
    appendLines(lines, param.testReportLines());
    appendLines(lines, data.getBegsetStrings());
    return true;
}

bool PConverter::finishTextConversion(const QString &fileName, TextSaveFile &out, QString &lines, bool ok)
{
    if (ok)
        ok = writeLines(out, lines, true);
    endProgress();
    if (ok && isCancelled()) {
        fail(tr("%1: the conversion was cancelled.").arg(fileName));
        ok = false;
    }
    if (!ok) {
        out.cancel();
        return false;
    }
    if (!out.commit()) {
        fail(out.errorString());
        return false;
    }
    return true;
}

bool PConverter::convertDatToTxt(const QString &fileName)
{
    TextSaveFile out(filePathWithoutSuffix(fileName) + QStringLiteral(".txt"));
    PParam param;
    QFile in(fileName);
    if (!openTextConversion(fileName, out, param, false, in))
        return false;
    PData data(&param, m_kernel);
    if (!out.open()) {
        fail(out.errorString());
        return false;
    }
    QString lines = data.getAdcTextHeader();
    lines += QLatin1Char('\n');
    startProgress(in.size() / kAdcRecordSize);
    const bool ok = walkRecords(in, out, lines, kAdcRecordSize, fileName, tr("%1: cannot read record %2."),
                                [&](const QByteArray &bytes, QString &text) {
                                    P_RunAdcDataPl record;
                                    std::memcpy(&record, bytes.constData(), kAdcRecordSize);
                                    data.setAdcData(record);
                                    text += data.getAdcTextData();
                                });
    return finishTextConversion(fileName, out, lines, ok);
}

bool PConverter::convertRdtToTxt(const QString &fileName)
{
    TextSaveFile out(filePathWithoutSuffix(fileName) + QStringLiteral(".txt"));
    PParam param;
    QFile in(fileName);
    if (!openTextConversion(fileName, out, param, true, in))
        return false;
    char type = 0;
    if (in.read(&type, 1) != 1) {
        fail(tr("%1: the raw-frame file is empty.").arg(fileName));
        return false;
    }
    const RawFrameKind *kind = rawFrameKind(quint8(type));
    if (!kind) {
        fail(tr("%1: the raw-frame file's type byte 0x%2 names no format.")
                 .arg(fileName)
                 .arg(quint8(type), 2, 16, QLatin1Char('0')));
        return false;
    }
    param.setU8(ParamOffset::outputDataFormat, quint8(kind->format));
    PData data(&param, m_kernel);
    if (!readAlignmentRecord(fileName, data, in))
        return false;
    // Frames follow the type byte and the alignment record back to back, so every whole frame
    // after them counts, whichever alignment record the parameters choose.
    const qint64 after = in.size() - in.pos();
    if (kind->frameSize == 0 && after > 0) {
        fail(tr("%1: format %2 has no frames to read, but %3 bytes follow the alignment record.")
                 .arg(fileName)
                 .arg(kind->format)
                 .arg(after));
        return false;
    }
    QString lines;
    if (!startRecordingText(out, param, data, lines))
        return false;
    data.appendTextHeader(lines);
    lines += QLatin1Char('\n');
    startProgress(kind->frameSize > 0 ? after / kind->frameSize : 0);
    const bool ok = walkRecords(in, out, lines, kind->frameSize, fileName, tr("%1: cannot read frame %2."),
                                [&](const QByteArray &frame, QString &text) {
                                    // The frame's header and sum bytes are not tested: the
                                    // file holds what was received.
                                    data.decodePayload(kind->format, frame.mid(kFrameHeaderSize, kind->payloadSize));
                                    data.appendTextData(text);
                                });
    return finishTextConversion(fileName, out, lines, ok);
}

bool PConverter::convertBinToClbReport(const QString &fileName)
{
    TextSaveFile out(filePathWithoutSuffix(fileName) + QStringLiteral(".txt"));
    PParam param;
    QFile in(fileName);
    if (!openTextConversion(fileName, out, param, false, in))
        return false;
    PData data(&param, m_kernel);
    // Only a recording of format 0 is converted.
    PRecordingReader reader(data);
    if (!reader.open(in)) {
        fail(QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }
    const int recorded = reader.format();
    if (recorded != 0 && reader.dataBytes() > 0) {
        fail(tr("%1: a calibration report needs a recording of format 0, not of format %2.").arg(fileName).arg(recorded));
        return false;
    }
    // The report and the header describe the calibrated format the lines are written in.
    param.setU8(ParamOffset::outputDataFormat, quint8(kCalibratedFormat));
    QString preamble;
    if (!startRecordingText(out, param, data, preamble))
        return false;
    data.appendTextHeader(preamble);
    preamble += QLatin1Char('\n');
    param.setU8(ParamOffset::outputDataFormat, quint8(recorded));
    out.write(preamble);

    startProgress(reader.countRecords());
    bool ok = true;
    if (m_total > 0) {
        // The slow data of the first seven records first, so that the first record is
        // calibrated with the whole set like every later one.
        int whole = 0;
        while (whole < kSlowDataSlots && reader.readNext()) {
            qint16 word;
            std::memcpy(&word, reader.record().constData() + kMultiplexedWordOffset, sizeof word);
            data.putMultiplexedWord(word);
            ++whole;
        }
        if (whole < kSlowDataSlots) {
            fail(tr("%1: %2 records are too few for the slow data of a calibration (%3 needed).")
                     .arg(fileName)
                     .arg(whole)
                     .arg(kSlowDataSlots));
            ok = false;
        } else if (!reader.rewind()) {
            fail(tr("%1: cannot read record %2.").arg(fileName).arg(1));
            ok = false;
        }
        static_assert(sizeof(P_FullOutputDataPl) == kFullOutputRecordSize, "a format-0 record is 34 bytes");
        if (ok)
            ok = writeRecordLines(reader, out, data, {},
                                  [&data](QString &lines) { lines += data.getClbReportTextData(); });
    }
    QString rest;
    return finishTextConversion(fileName, out, rest, ok);
}
