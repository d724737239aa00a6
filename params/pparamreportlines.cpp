// The lines of the parameter record's two report files. Their content is the parameter block
// report's; until it is built the record gives no lines, and the files are written empty.
#include "params/pparam.h"
#include "reports/addressdump.h"

QStringList PParam::testReportLines() const
{
    return QStringList();
}

QStringList PParam::addressDumpLines() const
{
    return AddressDump::lines(*this);
}
