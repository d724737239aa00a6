// The lines of the parameter record's two report files, built by the report code from the record.
#include "params/pparam.h"
#include "reports/addressdump.h"
#include "reports/testreport.h"

QStringList PParam::testReportLines() const
{
    return buildTestReport(*this);
}

QStringList PParam::addressDumpLines() const
{
    return AddressDump::lines(*this);
}
