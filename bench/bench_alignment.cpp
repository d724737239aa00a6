// Time of the axes alignment calculation (it runs in the GUI thread when the operator presses
// Calculate) for 10 and 30 positions of 100 samples each.

#include "fieldtests/magaxesalignment.h"
#include "kernel/pkernel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

// Times calculate() on noise-free positions made from a known rotation, averaging five runs for
// each size. A fresh object per size keeps the first 10 positions out of the 30. A failed fit is
// printed but leaves the exit code at 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PKernel kernel;
    for (int n : {10, 30}) {
        MagAxesAlignment a(&kernel);
        double f[3][3];
        MagAxesAlignment::rotation(0.05, -0.02, 0.03, f);
        for (int i = 0; i < n; ++i) {
            const double t = 0.3 + 1.1 * i / n, u = 0.7 * i;
            const double x[3] = {std::sin(t) * std::cos(u), std::sin(t) * std::sin(u), std::cos(t)};
            AxesAlignmentSample s;
            for (int j = 0; j < 3; ++j) {
                s.internal[j] = x[j];
                // Applies the transpose of f: the sum runs down column j.
                s.external[j] = f[0][j] * x[0] + f[1][j] * x[1] + f[2][j] * x[2];
            }
            a.addPosition(QVector<AxesAlignmentSample>(100, s));
        }
        QElapsedTimer timer;
        timer.start();
        constexpr int kRuns = 5;
        bool ok = true;
        // calculate() stands left of && so that a failed run does not skip the later ones.
        for (int r = 0; r < kRuns; ++r)
            ok = a.calculate() && ok;
        std::printf("calculate, %2d positions: %.1f ms (%s)\n", n, timer.nsecsElapsed() / 1e6 / kRuns,
                    ok ? "fit" : "no fit");
    }
    return 0;
}
