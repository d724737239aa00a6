// The accuracy window's arithmetic: RecalculateResults over 16 points x 4 temperature points
// (run after almost every control change) and the reduction of a run of 16 devices.

#include "plugins/accuracy/taccuracystore.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstring>

// Fills one store with synthetic readings and times two of its calls. Parameters, set point, check
// flags and readings are all in place before the first loop, which averages 200 recalculations;
// the second makes one reduction pass per device over a shared sample matrix. The targets are only
// printed: the exit code is 0 however slow the run.
int main()
{
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    auto put = [&](int offset, float v) { std::memcpy(reinterpret_cast<char *>(&prm.Params) + offset, &v, 4); };
    // Sixteen bytes are four floats, the step along the diagonal of a 3x3 float matrix, so over
    // the zeroed block these ones form identity matrices.
    for (int i = 0; i < 3; ++i) {
        put(106 + 16 * i, 1.0f);
        put(154 + 16 * i, 1.0f);
        put(510 + 16 * i, 1.0f);
        put(454 + 4 * i, 1.0f);
        put(498 + 4 * i, 1.0f);
    }

    TAccuracyStore store;
    store.ProgSetPoint = 1;
    for (int p = 0; p < TAccuracyStore::kPoints; ++p)
        store.AccuracyCheckingRefAnglesState[0][p] = 1;
    store.ResetResults(true);
    for (int p = 0; p < TAccuracyStore::kPoints; ++p)
        for (int t = 0; t < TAccuracyStore::kTemps; ++t) {
            store.AnglesDone[p][t][0] = true;
            // Sixteen steps of 22.5 degrees make one full turn; at p = 4 rows 12 and 13 hold about
            // 0 and -300.
            const double a = p * 22.5 * M_PI / 180;
            store.VistrelData[11][p][t][0] = 1000;
            store.VistrelData[12][p][t][0] = float(300 * std::cos(a));
            store.VistrelData[13][p][t][0] = float(-300 * std::sin(a));
        }
    // Sixteen devices' runs at every point, as the position list holds them.
    for (int p = 0; p < TAccuracyStore::kPoints; ++p)
        for (int d = 0; d < TAccuracyStore::kDevices; ++d)
            store.PositionCounter << quint16(p);
    store.ValueCanter[0] = 20603;

    TAccuracyStore::TRecalcInput in;
    in.Prm = &prm;
    in.ThermoAccuracy = true;
    const int repeats = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeats; ++i)
        store.RecalculateResults(in);
    const double recalcMs = t.nsecsElapsed() / 1e6 / repeats;
    std::printf("RecalculateResults, 16 points x 4 temperature points, table tilter: %.3f ms (target 2 ms)\n",
                recalcMs);

    const int samples = 120000;
    TSmallintMatrix data(17, QVector<qint16>(samples));
    for (int j = 0; j < samples; ++j) {
        // The ramp wraps: j = 49 gives 35999 and j = 50 gives 0. Values above 32767 keep their
        // bits in the signed cell, so 35950 is stored as -29586.
        data[0][j] = qint16(quint16((35950 + j % 100) % 36000));
        data[1][j] = qint16(3000 + j % 7);
        data[2][j] = qint16(-17990 + j % 20);
        for (int r = 3; r <= 11; ++r)
            data[r][j] = qint16(r * 100 + j % 13);
        data[16][j] = qint16(((j % 7) << 3) | (j % 8) | 0x0100);
    }
    t.restart();
    for (int d = 0; d < TAccuracyStore::kDevices; ++d)
        store.ReduceRun(data, samples, 3, 1, d);
    const double reduceMs = t.nsecsElapsed() / 1e6;
    std::printf("Reduction, 16 devices x %d samples: %.1f ms (target 50 ms)\n", samples, reduceMs);
    return 0;
}
