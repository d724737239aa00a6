// Record file to text: the parameter report, the initial-alignment lines, the header and one
// line per record, decoded by the same slots as live data.
//
//   load {name}.prm          -> fail: no output
//   open the record file, read its alignment record
//   correct the format by the look of the first records (before anything is written)
//   walk the records (fixed size, or user-defined / VAPK records each by its own layout)
//   commit {name}.txt only when every whole record was written; a partial record at the
//   end is ignored. Cancel, a read or write error: no output, an earlier .txt stays.
#include "convert/pconverter.h"

#include "convert/recordprobes.h"
#include "convert/textsavefile.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "udd/uddpacketlayout.h"
#include "udd/vapkdecoder.h"

#include <QtCore/QFile>

namespace {

constexpr int kFormatUdd = 46;
constexpr int kFormatVapk = 74;
constexpr quint8 kVapkFirstCode = 0xA4;
constexpr quint8 kVapkLastCode = 0xAF;

} // namespace

bool PConverter::convertBinToTxt(const QString &fileName)
{
    TextSaveFile out(filePathWithoutSuffix(fileName) + QStringLiteral(".txt"));
    PParam param;
    QFile in(fileName);
    if (!openTextConversion(fileName, out, param, false, in))
        return false;
    int format = param.outputDataFormat();
    PData data(&param, m_kernel);
    if (!readAlignmentRecord(fileName, data, in))
        return false;
    const qint64 headerSize = data.begset()->recordSize();

    // The parameter codes 69, 70 and 71 each stand for two record layouts; the records tell.
    const int corrected = recordedFormat(in, format, m_programTypeCode);
    if (corrected != format) {
        format = corrected;
        param.setU8(ParamOffset::outputDataFormat, quint8(format));
    }

    QString preamble;
    if (!startRecordingText(out, param, data, preamble))
        return false;
    out.write(preamble);

    const qint64 remaining = qMax<qint64>(0, in.size() - headerSize);
    bool ok = true;
    if (format == kFormatUdd) {
        ok = writeUddRecords(in, out, data);
    } else if (format == kFormatVapk) {
        ok = writeVapkRecords(in, out, data);
    } else {
        QString header;
        data.appendTextHeader(header);
        header += QLatin1Char('\n');
        out.write(header);
        if (recordFileLayout(format).size > 0) {
            ok = writeFixedRecords(in, out, data, format);
        } else if (remaining > 0) {
            fail(tr("%1: output data format %2 has no record layout.").arg(fileName).arg(format));
            ok = false;
        }
    }
    // The record writers have sent all their lines.
    QString rest;
    return finishTextConversion(fileName, out, rest, ok);
}

bool PConverter::writeFixedRecords(QIODevice &in, TextSaveFile &out, PData &data, int format)
{
    const RecordFileLayout layout = recordFileLayout(format);
    const qint64 remaining = qMax<qint64>(0, in.size() - in.pos());
    startProgress(remaining / layout.size);
    QString lines;
    const bool ok = walkRecords(in, out, lines, layout.size, m_currentFile, tr("%1: cannot read record %2."),
                                [&](const QByteArray &record, QString &text) {
                                    data.decodeWithSlot(layout.slot, record);
                                    data.appendTextData(text);
                                });
    // A cancel is told, and the file given up, where every text conversion ends.
    return ok && writeLines(out, lines, true);
}

bool PConverter::walkRecords(QIODevice &in, TextSaveFile &out, QString &lines, int size, const QString &fileName,
                             const QString &readFailure,
                             const std::function<void(const QByteArray &, QString &)> &decode)
{
    QByteArray record(size, '\0');
    while (m_position < m_total) {
        if (isCancelled())
            return true;
        if (in.read(record.data(), size) != size) {
            fail(readFailure.arg(fileName).arg(m_position + 1));
            return false;
        }
        decode(record, lines);
        lines += QLatin1Char('\n');
        if (!writeLines(out, lines, false))
            return false;
        stepProgress();
    }
    return true;
}

// User-defined-data and VAPK recordings may change their layout within the run: every record
// is read by its own count and ids (or its own packet code), and the title and header are
// written again where the layout changes. A first pass finds the record lengths, so progress
// has its total and a record that names no layout fails the file before any line is written.
bool PConverter::writeVariableRecords(QIODevice &in, TextSaveFile &out, PData &data, const VariableRecords &kind)
{
    const qint64 start = in.pos();
    const qint64 end = in.size();
    QVector<int> lengths;
    qint64 pos = start;
    while (pos < end) {
        // A cancel is told, and the file given up, where every text conversion ends.
        if (isCancelled())
            return true;
        in.seek(pos);
        QString why;
        const qint64 length = kind.lengthAt(in, &why);
        if (length < 0) {
            fail(tr("%1: the record at byte %2 %3.").arg(m_currentFile).arg(pos).arg(why));
            return false;
        }
        if (length == 0 || pos + length > end)
            break;  // a partial record at the end
        lengths.append(int(length));
        pos += length;
    }
    in.seek(start);
    startProgress(lengths.size());
    QByteArray lastLayout;
    QString lines;
    for (int length : lengths) {
        if (isCancelled())
            return true;
        const QByteArray record = in.read(length);
        if (record.size() != length) {
            fail(tr("%1: cannot read record %2.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        if (!kind.decode(record)) {
            fail(tr("%1: record %2 does not decode.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        const QByteArray layout = kind.layoutOf(record);
        if (layout != lastLayout || m_position == 0) {
            lastLayout = layout;
            lines += kind.title() + QStringLiteral("\n\n");
            data.appendTextHeader(lines);
            lines += QLatin1Char('\n');
        }
        data.appendTextData(lines);
        lines += QLatin1Char('\n');
        if (!writeLines(out, lines, false))
            return false;
        stepProgress();
    }
    return writeLines(out, lines, true);
}

bool PConverter::writeUddRecords(QIODevice &in, TextSaveFile &out, PData &data)
{
    const UddPacketLayout layout(m_programTypeCode);
    VariableRecords udd;
    udd.lengthAt = [&](QIODevice &dev, QString *why) -> qint64 {
        const QByteArray countByte = dev.read(1);
        const int n = countByte.isEmpty() ? 0 : quint8(countByte[0]);
        const QByteArray ids = dev.read(n);
        if (countByte.isEmpty() || ids.size() < n)
            return 0;
        const int items = layout.sumItemSizes(ids);
        if (n == 0 || n > 127 || items <= 0) {
            *why = tr("has no valid user-defined-data item list");
            return -1;
        }
        return 1 + n + items;
    };
    udd.decode = [&](const QByteArray &r) { return data.setUDD(r); };
    udd.layoutOf = [](const QByteArray &r) { return r.left(1 + quint8(r[0])); };
    udd.title = [&] { return data.getUDDTextTitle(); };
    return writeVariableRecords(in, out, data, udd);
}

bool PConverter::writeVapkRecords(QIODevice &in, TextSaveFile &out, PData &data)
{
    VariableRecords vapk;
    vapk.lengthAt = [&](QIODevice &dev, QString *why) -> qint64 {
        const QByteArray code = dev.read(1);
        if (code.isEmpty())
            return 0;
        const quint8 c = quint8(code[0]);
        if (c < kVapkFirstCode || c > kVapkLastCode) {
            *why = tr("has no valid VAPK packet code");
            return -1;
        }
        return 1 + VapkDecoder::itemBytes(c);
    };
    vapk.decode = [&](const QByteArray &r) { return data.setVAPK_Data(quint8(r[0]), r.mid(1)); };
    vapk.layoutOf = [](const QByteArray &r) { return r.left(1); };
    vapk.title = [&] { return data.getVAPKTextTitle(); };
    return writeVariableRecords(in, out, data, vapk);
}

// Sends the collected lines to the file once they fill a block, or at the end.
bool PConverter::writeLines(TextSaveFile &out, QString &lines, bool last)
{
    if (!last && lines.size() < 16384)
        return true;
    if (!out.write(lines)) {
        fail(out.errorString());
        return false;
    }
    lines.clear();
    return true;
}
