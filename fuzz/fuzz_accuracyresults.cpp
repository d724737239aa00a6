// The accuracy results file: whatever the file holds, the reader ends within its bound; the
// records it takes, written to a file, read back and written again, give the same file.
// The whole input is the file.

#include "fuzz/fuzzsupport.h"

#include "plugins/accuracy/taccuracyresultsfile.h"

namespace {

// The records of the lines that read as records, written as the window writes them.
QStringList writtenRecords(const QStringList &lines)
{
    QStringList written;
    for (int i = 0; i < lines.size(); ++i) {
        TAccuracyResultsFile::TRecord r;
        QString error;
        if (TAccuracyResultsFile::ParseRecord(lines.at(i), i + 1, r, error))
            written << TAccuracyResultsFile::FormatRecord(r);
    }
    return written;
}

// The file written whole from the lines, and its lines read back.
QStringList throughFile(const QString &name, const QStringList &lines)
{
    const QString path = fuzz::scratchPath(name);
    fuzz::writeFile(path, QByteArray());
    QString error;
    fuzz::check(TAccuracyResultsFile::AppendLines(path, lines, error), "the results are written");
    QStringList back;
    fuzz::check(TAccuracyResultsFile::ReadLines(path, back, error), "the written results read back");
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::inputFile(data, size, QStringLiteral("fuzz-results.txt"));
    QStringList lines;
    QString error;
    if (!TAccuracyResultsFile::ReadLines(path, lines, error))
        return 0;
    const QStringList first = writtenRecords(lines);
    if (first.isEmpty())
        return 0;
    const QStringList once = throughFile(QStringLiteral("fuzz-results-1.txt"), first);
    const QStringList records = writtenRecords(once);
    fuzz::check(records.size() == once.size(), "every written record reads back");
    const QStringList twice = throughFile(QStringLiteral("fuzz-results-2.txt"), records);
    fuzz::check(twice == once, "written, read and written again, the results give the same file");
    return 0;
}
