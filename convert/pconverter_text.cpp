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
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "udd/uddpacketlayout.h"
#include "udd/vapkdecoder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

constexpr int kFormatUdd = 46;
constexpr int kFormatVapk = 74;
constexpr quint8 kVapkFirstCode = 0xA4;
constexpr quint8 kVapkLastCode = 0xAF;

// The Seatex recordings keep the combined record, not the sentence record of the live stream.
struct RecordLayout
{
    int size = 0;
    const char *slot = nullptr;
};

RecordLayout recordLayout(int format)
{
    if (format == 34 || format == 71)
        return {int(sizeof(P_SeatexCombined_PL)), "setSeatexCombinedData"};
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    if (!info || info->recordSize <= 0 || !info->slotName || format == kFormatUdd || format == kFormatVapk)
        return {};
    return {info->recordSize, info->slotName};
}

bool writeLines(TextSaveFile &out, const QStringList &lines)
{
    QString s;
    for (const QString &l : lines) {
        s += l;
        s += QLatin1Char('\n');
    }
    return out.write(s);
}

} // namespace

bool PConverter::convertBinToTxt(const QString &fileName)
{
    const QFileInfo fi(fileName);
    const QString name = QStringLiteral("%1/%2").arg(fi.absolutePath(), fi.completeBaseName());
    TextSaveFile out(name + QStringLiteral(".txt"));
    {
        QFile statusName(out.fileName());
        emitFileStatus(statusName);
    }

    PParam param;
    if (!param.load(name + QStringLiteral(".prm"))) {
        fail(tr("%1: the parameter file %2 is missing or not a parameter file.").arg(fileName, name + QStringLiteral(".prm")));
        return false;
    }
    param.setU8(ParamOffset::programType, m_programTypeCode);
    int format = param.outputDataFormat();

    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(fileName, in.errorString()));
        return false;
    }
    PData data(&param, m_kernel);
    if (!data.begset() || !data.begset()->read(&in)) {
        fail(tr("%1: the file is shorter than its initial-alignment record.").arg(fileName));
        return false;
    }
    const qint64 headerSize = data.begset()->recordSize();

    // The parameter codes 69, 70 and 71 each stand for two record layouts; the records tell.
    int corrected = format;
    if (format == 70 && probe20ByteRecords(in))
        corrected = 75;
    else if (format == 71 && !probe84ByteRecords(in))
        corrected = 76;
    else if (format == 69 && !probeMRU_Normal_0E_Records(in)) {
        P_Data scratch = zeroPData();
        VapkDecoder probe(&scratch, m_programTypeCode);
        if (probe.readHeader(in))
            corrected = kFormatVapk;
    }
    if (corrected != format) {
        format = corrected;
        param.setU8(ParamOffset::outputDataFormat, quint8(format));
        data.curParamChanged();
    }

    if (!out.open()) {
        fail(out.errorString());
        return false;
    }
    writeLines(out, param.testReportLines());
    writeLines(out, data.getBegsetStrings());

    const qint64 remaining = qMax<qint64>(0, in.size() - headerSize);
    bool ok = true;
    qint64 records = 0;
    if (format == kFormatUdd) {
        ok = writeUddRecords(in, out, data, records);
    } else if (format == kFormatVapk) {
        ok = writeVapkRecords(in, out, data, records);
    } else {
        QString header;
        data.appendTextHeader(header);
        header += QLatin1Char('\n');
        out.write(header);
        if (recordLayout(format).size > 0) {
            ok = writeFixedRecords(in, out, data, format);
        } else if (remaining > 0) {
            fail(tr("%1: output data format %2 has no record layout.").arg(fileName).arg(format));
            ok = false;
        }
    }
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

bool PConverter::writeFixedRecords(QIODevice &in, TextSaveFile &out, PData &data, int format)
{
    const RecordLayout layout = recordLayout(format);
    const qint64 remaining = qMax<qint64>(0, in.size() - in.pos());
    startProgress(remaining / layout.size);
    QByteArray record(layout.size, '\0');
    QString lines;
    while (m_position < m_total) {
        if (isCancelled())
            return false;
        if (in.read(record.data(), layout.size) != layout.size) {
            fail(tr("%1: cannot read record %2.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        data.decodeWithSlot(layout.slot, record);
        data.appendTextData(lines);
        lines += QLatin1Char('\n');
        if (lines.size() >= 16384) {
            if (!out.write(lines)) {
                fail(out.errorString());
                return false;
            }
            lines.clear();
        }
        stepProgress();
    }
    if (!out.write(lines)) {
        fail(out.errorString());
        return false;
    }
    return true;
}

// A recording of user-defined data may change its item list within the run: every record is
// read by its own count and ids, and the title and header are written again where they change.
bool PConverter::writeUddRecords(QIODevice &in, TextSaveFile &out, PData &data, qint64 &records)
{
    UddPacketLayout layout(m_programTypeCode);
    const qint64 start = in.pos();
    const qint64 end = in.size();
    // First pass: the record lengths, so the progress has its total and a record that does
    // not decode fails the file before any line is written.
    QVector<int> lengths;
    qint64 pos = start;
    while (pos < end) {
        if (isCancelled())
            return false;
        in.seek(pos);
        const QByteArray countByte = in.read(1);
        const int n = countByte.isEmpty() ? 0 : quint8(countByte[0]);
        const QByteArray ids = in.read(n);
        if (ids.size() < n)
            break;  // a partial record at the end
        const int items = layout.sumItemSizes(ids);
        if (n == 0 || n > 127 || items <= 0) {
            fail(tr("%1: the user-defined-data record at byte %2 has no valid item list.").arg(m_currentFile).arg(pos));
            return false;
        }
        const qint64 length = 1 + n + items;
        if (pos + length > end)
            break;
        lengths.append(int(length));
        pos += length;
    }
    in.seek(start);
    startProgress(lengths.size());
    QByteArray lastIds;
    QString lines;
    for (int length : lengths) {
        if (isCancelled())
            return false;
        const QByteArray record = in.read(length);
        if (record.size() != length) {
            fail(tr("%1: cannot read record %2.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        if (!data.setUDD(record)) {
            fail(tr("%1: user-defined-data record %2 does not decode.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        const QByteArray ids = record.mid(1, quint8(record[0]));
        if (ids != lastIds) {
            lastIds = ids;
            lines += data.getUDDTextTitle() + QStringLiteral("\n\n");
            data.appendTextHeader(lines);
            lines += QLatin1Char('\n');
        }
        data.appendTextData(lines);
        lines += QLatin1Char('\n');
        if (lines.size() >= 16384) {
            if (!out.write(lines)) {
                fail(out.errorString());
                return false;
            }
            lines.clear();
        }
        ++records;
        stepProgress();
    }
    if (!out.write(lines)) {
        fail(out.errorString());
        return false;
    }
    return true;
}

bool PConverter::writeVapkRecords(QIODevice &in, TextSaveFile &out, PData &data, qint64 &records)
{
    const qint64 start = in.pos();
    const qint64 end = in.size();
    QVector<int> lengths;
    qint64 pos = start;
    while (pos < end) {
        in.seek(pos);
        const QByteArray code = in.read(1);
        const quint8 c = code.isEmpty() ? 0 : quint8(code[0]);
        if (c < kVapkFirstCode || c > kVapkLastCode) {
            fail(tr("%1: the VAPK record at byte %2 has no valid packet code.").arg(m_currentFile).arg(pos));
            return false;
        }
        const qint64 length = 1 + VapkDecoder::itemBytes(c);
        if (pos + length > end)
            break;
        lengths.append(int(length));
        pos += length;
    }
    in.seek(start);
    startProgress(lengths.size());
    int lastCode = -1;
    QString lines;
    for (int length : lengths) {
        if (isCancelled())
            return false;
        const QByteArray record = in.read(length);
        if (record.size() != length) {
            fail(tr("%1: cannot read record %2.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        const quint8 code = quint8(record[0]);
        if (!data.setVAPK_Data(code, record.mid(1))) {
            fail(tr("%1: VAPK record %2 does not decode.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        if (code != lastCode) {
            lastCode = code;
            lines += data.getVAPKTextTitle() + QStringLiteral("\n\n");
            data.appendTextHeader(lines);
            lines += QLatin1Char('\n');
        }
        data.appendTextData(lines);
        lines += QLatin1Char('\n');
        if (lines.size() >= 16384) {
            if (!out.write(lines)) {
                fail(out.errorString());
                return false;
            }
            lines.clear();
        }
        ++records;
        stepProgress();
    }
    if (!out.write(lines)) {
        fail(out.errorString());
        return false;
    }
    return true;
}
