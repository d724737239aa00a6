// The lines of the parameter record's two report files. The test report is built by the report
// code from the record; the address dump gives no lines until it is built.
#include "params/pparam.h"
#include "reports/testreport.h"

QStringList PParam::testReportLines() const
{
    return buildTestReport(*this);
}

QStringList PParam::addressDumpLines() const
{
    return QStringList();
}
