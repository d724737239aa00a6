// Record file to text: the parameter report, the initial-alignment lines, the header and one
// line per record, decoded by the same slots as live data.
//
//   load {name}.prm          -> fail: no output
//   open the record file, read its alignment record
//   correct the format by the look of the first records (before anything is written)
//   walk the records through the recording reader (fixed size, or user-defined / VAPK
//   records each by its own header; one that names no layout fails the file)
//   commit {name}.txt only when every whole record was written; a partial record at the
//   end is ignored. Cancel, a read or write error: no output, an earlier .txt stays.
#include "convert/pconverter.h"

#include "convert/textsavefile.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "export/recordfilepaths.h"
#include "params/pparam.h"

#include <QtCore/QFile>

bool PConverter::convertBinToTxt(const QString &fileName)
{
    TextSaveFile out(filePathWithoutSuffix(fileName) + QStringLiteral(".txt"));
    PParam param;
    QFile in(fileName);
    if (!openTextConversion(fileName, out, param, false, in))
        return false;
    PData data(&param, m_kernel);
    // The reader tells the parameter codes 69, 70 and 71 apart by the first records before
    // anything is written, so the report and the alignment lines name the format read.
    PRecordingReader reader(data);
    if (!reader.open(in)) {
        fail(QStringLiteral("%1: %2").arg(fileName, reader.errorString()));
        return false;
    }

    QString preamble;
    if (!startRecordingText(out, param, data, preamble))
        return false;
    out.write(preamble);

    const auto textLine = [&data](QString &lines) { data.appendTextData(lines); };
    bool ok = true;
    if (reader.layout() == PRecordingReader::Layout::Udd) {
        ok = writeRecordLines(reader, out, data, [&data] { return data.getUDDTextTitle(); }, textLine);
    } else if (reader.layout() == PRecordingReader::Layout::Vapk) {
        ok = writeRecordLines(reader, out, data, [&data] { return data.getVAPKTextTitle(); }, textLine);
    } else {
        QString header;
        data.appendTextHeader(header);
        header += QLatin1Char('\n');
        out.write(header);
        if (reader.hasLayout()) {
            ok = writeRecordLines(reader, out, data, {}, textLine);
        } else if (reader.dataBytes() > 0) {
            fail(tr("%1: output data format %2 has no record layout.").arg(fileName).arg(reader.format()));
            ok = false;
        }
    }
    // The record writers have sent all their lines.
    QString rest;
    return finishTextConversion(fileName, out, rest, ok);
}

// User-defined-data and VAPK recordings may change their layout within the run: the reader
// measures every record by its own header, and the title and header line stand again where
// the layout changes (title given). The count comes first, so progress has its total and a
// record whose header names no layout fails the file before any line is written.
bool PConverter::writeRecordLines(PRecordingReader &reader, TextSaveFile &out, PData &data,
                                  const std::function<QString()> &title, const std::function<void(QString &)> &line)
{
    startProgress(reader.countRecords([this] { return !isCancelled(); }));
    // A cancel is told, and the file given up, where every text conversion ends.
    if (isCancelled())
        return true;
    if (reader.failed()) {
        fail(QStringLiteral("%1: %2").arg(m_currentFile, reader.errorString()));
        return false;
    }
    QByteArray lastLayout;
    QString lines;
    while (m_position < m_total) {
        if (isCancelled())
            return true;
        if (!reader.next()) {
            fail(reader.failed() ? QStringLiteral("%1: %2").arg(m_currentFile, reader.errorString())
                                 : tr("%1: cannot read record %2.").arg(m_currentFile).arg(m_position + 1));
            return false;
        }
        if (title) {
            const QByteArray layout = reader.layoutKey();
            if (layout != lastLayout || m_position == 0) {
                lastLayout = layout;
                lines += title() + QStringLiteral("\n\n");
                data.appendTextHeader(lines);
                lines += QLatin1Char('\n');
            }
        }
        line(lines);
        lines += QLatin1Char('\n');
        if (!writeLines(out, lines, false))
            return false;
        stepProgress();
    }
    return writeLines(out, lines, true);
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
    // Emptied, not freed: the next block fills the same room instead of growing a new one.
    lines.resize(0);
    return true;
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
