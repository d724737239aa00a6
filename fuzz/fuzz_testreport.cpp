// Test reports (".amd") read back into a parameter record: whatever the file holds, the reader
// ends within its bound; a report it takes, written again and read back, gives the same lines.
// The whole input is the file.

#include "fuzz/fuzzsupport.h"

#include "params/programtypes.h"
#include "params/pparam.h"
#include "params/reportfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::inputFile(data, size, QStringLiteral("fuzz.amd"));
    PParam read;
    if (!read.loadTestReport(path))
        return 0;
    // The reader takes the full layout, the one of this program type.
    read.setProgramType(ptTELV);
    const QStringList lines = read.testReportLines();
    const QString again = fuzz::scratchPath(QStringLiteral("fuzz-again.amd"));
    fuzz::check(writeReportFile(again, lines), "the report is written");
    PParam back;
    fuzz::check(back.loadTestReport(again), "a report written from a record read reads back");
    back.setProgramType(ptTELV);
    fuzz::check(back.testReportLines() == lines, "written, read and written again, a report gives the same lines");
    return 0;
}
