// Rates of the parameter block reports, one function a measurement, on one core.

#include "params/pparam.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// A full-layout record of seeded bytes.
void fillRandomBytes(PParam &p)
{
    QRandomGenerator random(20240117);
    for (int i = 0; i < kParamImageSize; ++i)
        p.image.data()[i] = quint8(random.bounded(256));
    p.setU8(ParamOffset::programType, ptTELV);
    p.setF64(ParamOffset::paramDate, 45678.75);
}

void timeTestReports(const PParam &p, const char *what)
{
    constexpr int kReports = 10000;
    qint64 lines = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kReports; ++i)
        lines += p.testReportLines().size();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("testReportLines(), %s: %d ptTELV reports (%lld lines) in %.3f s: %.0f reports/s, %.3f ms a report\n",
                what, kReports, lines, seconds, kReports / seconds, seconds * 1000.0 / kReports);
}

// The converter writes one test report a file, the "Parameters" tab one a read: floats of the
// size a calibrated device holds.
void testReports()
{
    PParam p;
    fillRandomBytes(p);
    QRandomGenerator random(7);
    for (const ParamFieldTable &table : {deviceBlockFields(), programAreaFields()}) {
        for (const ParamField &f : table) {
            for (int e = 0; f.type == FieldType::F32 && e < f.count; ++e)
                p.setF32(f.offset + 4 * e, float(random.bounded(2000.0) - 1000.0));
        }
    }
    timeTestReports(p, "calibrated floats");
}

// Random bits make half the floats huge, whose exact fixed-point digits take the longest.
void testReportsOfRandomBits()
{
    PParam p;
    fillRandomBytes(p);
    timeTestReports(p, "random bits");
}

// Address dumps (".hdr", 519 lines) of a block of random bytes, every value printed.
void benchAddressDump()
{
    PParam record;
    QRandomGenerator rng(2047);
    for (int i = 0; i < kParamImageSize; ++i)
        record.image.data()[i] = quint8(rng.bounded(256));

    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    qint64 characters = 0;
    while (t.elapsed() < 1000) {
        for (int i = 0; i < 50; ++i) {
            const QStringList lines = record.addressDumpLines();
            characters += lines.last().size();
        }
        n += 50;
    }
    std::printf("address dumps (519 lines): %.0f /s (%lld)\n", n * 1000.0 / t.elapsed(),
                static_cast<long long>(characters > 0));
}

} // namespace

int main()
{
    testReports();
    testReportsOfRandomBits();
    benchAddressDump();
    return 0;
}
