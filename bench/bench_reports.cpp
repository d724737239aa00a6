// Parameter block reports per second.
#include "params/pparam.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

// Address dumps (".hdr", 519 lines) of a block of random bytes, every value printed.
static void benchAddressDump()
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

int main()
{
    benchAddressDump();
    return 0;
}
