#ifndef REPORTFIXTURE_H
#define REPORTFIXTURE_H

#include <QtGlobal>

class PParam;

// The record behind the expected report files of tests/data/reports/: distinct, non-zero values
// in every field a report prints, negative and extreme scaled values among them, written by
// offset and type as the block and program-area tables give them. One record serves the four
// layouts; only the program type differs.
void fillReportFixture(PParam &record, quint8 programType);

// The header's local date depends on the time zone: the expected files were worked out for
// local time two hours ahead of UTC, without daylight saving. Call before any date is shown.
void setReportFixtureTimeZone();

#endif // REPORTFIXTURE_H
