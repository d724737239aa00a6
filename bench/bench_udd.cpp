// User-defined-data and VAPK packets decoded per second, and value text lines per second.
#include "decoding/p_data.h"
#include "udd/uddcatalog.h"
#include "udd/udddecoder.h"
#include "udd/udditemlist.h"
#include "udd/vapkdecoder.h"
#include "udd/vapkitemlist.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>

namespace {

// Times how fast generated packets are decoded, and then how fast the decoded lists are turned
// into text. The packets are built once, before the clock starts, and each kind of work is handed
// as a step to one shared timing loop. Both kinds of decoder are given the address of the same
// record.
const quint8 kTelv = 117;

// The count goes into a single byte, so ids may hold at most 255 entries. The item bytes are
// random, as many as the catalog's sizes of the ids add up to.
QByteArray payloadOf(const QVector<quint8> &ids, QRandomGenerator &rng)
{
    QByteArray p(1, char(ids.size()));
    int items = 0;
    for (quint8 id : ids) {
        p.append(char(id));
        items += UddCatalog::sizeOf(id);
    }
    for (int i = 0; i < items; ++i)
        p.append(char(rng.bounded(256)));
    return p;
}

// The clock is read once per 1000 steps, which keeps its cost out of the result. The batch under
// way at 1000 ms is finished and counted: 2500 batches in 1002 ms give 2,500,000 * 1000 / 1002,
// about 2,495,010 a second.
template <typename Step>
double rate(Step step)
{
    QElapsedTimer t;
    t.start();
    qint64 n = 0;
    while (t.elapsed() < 1000) {
        for (int i = 0; i < 1000; ++i)
            step();
        n += 1000;
    }
    return n * 1000.0 / double(t.elapsed());
}

} // namespace

int main()
{
    QRandomGenerator rng(11);
    P_Data record = zeroPData();
    UddDecoder decoder(&record, nullptr, kTelv);

    const QVector<quint8> twenty = {1, 2, 3, 7, 8, 9, 16, 17, 18, 32,
                                    33, 34, 35, 36, 48, 49, 50, 80, 82, 83};
    const QByteArray packet20 = payloadOf(twenty, rng);
    // The most bytes a packet can carry: 127 items of the largest size.
    const QByteArray largest = payloadOf(QVector<quint8>(127, 117), rng);

    qint64 items = 0;
    const double udd20 = rate([&] {
        // The list is deleted at the end of each step, so its release is timed too.
        std::unique_ptr<UddItemList> list(decoder.decode(packet20));
        items += list->count();
    });
    std::printf("user-defined-data packets, 20 items (%d bytes): %.0f /s\n", int(packet20.size()),
                udd20);
    const double uddLargest = rate([&] {
        std::unique_ptr<UddItemList> list(decoder.decode(largest));
        items += list->count();
    });
    std::printf("user-defined-data packets, largest (%d bytes): %.0f /s\n", int(largest.size()),
                uddLargest);

    QByteArray vapk;
    for (int i = 0; i < 30; ++i)
        vapk.append(char(rng.bounded(256)));
    const double vapkRate = rate([&] {
        // Built anew for each packet, so the rate includes its construction.
        VapkDecoder v(&record);
        std::unique_ptr<VapkItemList> list(v.decode(0xAF, vapk));
        items += list ? list->count() : 0;
    });
    std::printf("VAPK 0xAF packets: %.0f /s\n", vapkRate);

    // Decoded once outside the step, so that the rate covers the text alone.
    std::unique_ptr<UddItemList> uddList(decoder.decode(packet20));
    qint64 chars = 0;
    const double uddLines = rate([&] { chars += uddValuesText(*uddList).size(); });
    std::printf("user-defined-data value lines, 20 items: %.0f /s\n", uddLines);

    VapkDecoder v(&record);
    std::unique_ptr<VapkItemList> vapkList(v.decode(0xAF, vapk));
    const double vapkLines = rate([&] { chars += vapkValuesText(*vapkList).size(); });
    std::printf("VAPK 0xAF value lines: %.0f /s\n", vapkLines);

    // Printing the totals keeps the counted results in use.
    std::printf("(%lld items, %lld characters)\n", static_cast<long long>(items),
                static_cast<long long>(chars));
    return 0;
}
