// Frame checksums and 3x3 inverse-and-multiply per second.
#include "support/numeric.h"
#include "support/pmatrix.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QVector>

#include <cstdio>

// Runs two loops one after the other, each for at least a second of wall time, and prints how
// often its work ran per second. The fixed seed gives every run the same frame bytes.
int main()
{
    QRandomGenerator rng(7);
    QVector<QByteArray> frames(1000);
    for (QByteArray &f : frames) {
        f.resize(100);
        for (char &c : f)
            c = char(rng.bounded(256));
    }

    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    // Volatile, so that the compiler has to carry out each store and cannot drop the checksums as
    // unused.
    volatile unsigned sink = 0;
    while (t.elapsed() < 1000) {
        for (const QByteArray &f : frames)
            sink = sink + unsigned(sumBytes(f.constData(), 2, 96) & 0xFFFF);
        n += frames.size();
    }
    std::printf("frame checksums (100-byte frames): %.0f /s\n", n * 1000.0 / t.elapsed());

    const double v[9] = {2, 0.1, 0.3, -0.2, 3, 0.5, 0.4, -0.1, 4};
    const PMatrix a(3, 3, v);
    const PMatrix x(3, 1, v);
    t.restart();
    n = 0;
    double acc = 0;
    while (t.elapsed() < 1000) {
        for (int i = 0; i < 1000; ++i) {
            const PMatrix r = a.inverted() * x;
            // The sum feeds the last printf, so the products count as used.
            acc += r(0, 0);
        }
        n += 1000;
    }
    std::printf("3x3 inverse-and-multiply: %.0f /s (%g)\n", n * 1000.0 / t.elapsed(), acc > 0 ? 1.0 : 0.0);
    return 0;
}
