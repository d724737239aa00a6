#ifndef TESTREPORT_H
#define TESTREPORT_H

#include <QStringList>

class PParam;

// The test report of a parameter record: the lines of its program type's layout, without line
// ends, or no lines for a program type without a layout. It only reads the record, so reports
// of different records may be built in several threads at once.
QStringList buildTestReport(const PParam &record);

#endif // TESTREPORT_H
