// Rates of the parameter block reports, one function a report, on one core.

#include "params/pparam.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A full-layout record of seeded bytes: every value of the report has digits to print.
void fillRecord(PParam &p)
{
    QRandomGenerator random(20240117);
    for (int i = 0; i < kParamImageSize; ++i)
        p.image.data()[i] = quint8(random.bounded(256));
    p.setU8(ParamOffset::programType, ptTELV);
    p.setF64(ParamOffset::paramDate, 45678.75);
}

// The converter writes one test report a file, the "Parameters" tab one a read.
void testReports()
{
    PParam p;
    fillRecord(p);
    constexpr int kReports = 10000;
    qint64 lines = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kReports; ++i)
        lines += p.testReportLines().size();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("testReportLines(): %d ptTELV reports (%lld lines) in %.3f s: %.0f reports/s, %.3f ms a report\n",
                kReports, lines, seconds, kReports / seconds, seconds * 1000.0 / kReports);
}

} // namespace

int main()
{
    testReports();
    return 0;
}
