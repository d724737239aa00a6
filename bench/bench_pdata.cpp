// Rate of PData's output step: every package decoded into the current record is appended to
// the averaging list and every N-th one passes on a copy or the mean of the last N.
#include "decoding/pdata.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kOffsetOutputDataFormat = 2204;
constexpr int kOffsetAveragingFactor = 2250;

double packagesPerSecond(int factor, int packages)
{
    PParam param;
    param.setU16(kOffsetAveragingFactor, quint16(factor));
    param.setU8(kOffsetOutputDataFormat, 13);  // a navigation format: most rules apply
    PData data(&param, nullptr);
    quint64 outputs = 0;
    QElapsedTimer timer;
    timer.start();
    for (int p = 1; p <= packages; ++p) {
        data.currentData.packetCount = quint32(p);
        data.currentData.heading = (p % 360) + 0.5;
        data.currentData.pitch = p * 0.001;
        data.currentData.rawGyro[0] = p;
        if (data.updateOutputData())
            ++outputs;
    }
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    if (outputs != quint64(packages / factor))
        std::printf("unexpected output count %llu\n", static_cast<unsigned long long>(outputs));
    return packages / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int packages = 200000;
    std::printf("PData output step, %d packages\n", packages);
    std::printf("  no averaging (N = 1):   %12.0f packages/s\n", packagesPerSecond(1, packages));
    std::printf("  averaging over N = 100: %12.0f packages/s\n", packagesPerSecond(100, packages));
    return 0;
}
