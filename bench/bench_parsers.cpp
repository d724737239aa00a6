// Rate of the default parser set (device frames and sentences, MRU Normal, NovAtel, NAV440)
// over 100 MB of a mixed stream cut into random chunks, as a link delivers it, and what each
// parser gave back of the frames put in. The stream is made of known frames: every package a
// parser emits is looked up among the packages the frames put in should give, so the figures
// tell recovered frames apart from false finds. A parser that gives back fewer frames than its
// rules allow (a frame is given up only behind its own first sync byte; the device parser gives
// up none) fails the run. Then each parser alone over a clean stream of its own packages, the
// stream of a device on a sound line, and beside it over a crafted stream of starts a few bytes
// apart (headers claiming the longest frame where the format has a length, such as
// AA 55 01 xx FF FF), and the GNSS merge's reader over a clean and a crafted NovAtel file: the
// processor time a MiB of each, side by side.
//
//   bench_parsers [MB]     (default 100)
#include "bench/benchclock.h"
#include "convert/novatelbinmessagesextractor.h"
#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/pcommandsdatareader.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "link/triskel_200_packageparser.h"
#include "protocol/telvframe.h"
#include "support/numeric.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

enum Kind { Device, Sentence, Mru, Nav440, Novatel, Noise, KindCount };
const char *const kKindNames[KindCount] = {"device frames", "$PAPR sentences", "MRU Normal", "NAV440",
                                           "NovAtel", "noise runs"};

QByteArray randomBytes(QRandomGenerator &rng, int n)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(rng.bounded(256u));
    return b;
}

QByteArray deviceFrame(QRandomGenerator &rng, int payloadSize)
{
    QByteArray f = QByteArray::fromHex("AA550180");
    const int len = payloadSize + 6;
    f.append(char(len & 0xFF)).append(char(len >> 8));
    f.append(randomBytes(rng, payloadSize));
    const int sum = sumBytes(f.constData(), 2, f.size() - 2) & 0xFFFF;
    f.append(char(sum & 0xFF)).append(char(sum >> 8));
    return f;
}

// A $PAPR sentence with its checksum: the exclusive or of the characters between "$" and "*".
QByteArray paprSentence(QRandomGenerator &rng)
{
    const QByteArray body = "PAPR," + QByteArray::number(rng.bounded(36000u) / 100.0, 'f', 2) + ","
                            + QByteArray::number(int(rng.bounded(2000u)) / 100.0 - 10.0, 'f', 2) + ",0.56,12.0,A";
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

QByteArray mruNormal(QRandomGenerator &rng)
{
    QByteArray p = QByteArray::fromHex("512585") + randomBytes(rng, 36);
    quint8 sum = 0;
    for (int i = 2; i < p.size(); ++i)
        sum = quint8(sum + quint8(p.at(i)));
    return p.append(char(sum));
}

QByteArray nav440(QRandomGenerator &rng)
{
    QByteArray p = QByteArray::fromHex("55554E3020") + randomBytes(rng, 32);
    const quint16 crc = nav440Crc16(p.constData() + 2, 35);
    return p.append(char(crc >> 8)).append(char(crc & 0xFF));
}

QByteArray novatel(QRandomGenerator &rng)
{
    const int body = 40;
    QByteArray m = QByteArray::fromHex("AA44121C") + randomBytes(rng, 4);
    m.append(char(body)).append(char(0)).append(randomBytes(rng, 18)).append(randomBytes(rng, body));
    const quint32 crc = novatelCrc32(m.size(), m.constData());
    for (int i = 0; i < 4; ++i)
        m.append(char((crc >> (8 * i)) & 0xFF));
    return m;
}

QByteArray triskel(QRandomGenerator &rng)
{
    QByteArray p = QByteArray(1, char(0x0E + rng.bounded(2u))) + randomBytes(rng, 5);
    quint8 sum = 0;
    for (char c : p)
        sum = quint8(sum + quint8(c));
    return p.append(char(quint8(-sum)));
}

QByteArray simrad(QRandomGenerator &rng)
{
    return QByteArray::fromHex("9090") + randomBytes(rng, 8);
}

// A line feed, then the twelve bytes with none among them: the line feed ends the packet.
QByteArray harvel(QRandomGenerator &rng)
{
    QByteArray p = randomBytes(rng, 12);
    for (char &c : p)
        c = c == '\n' ? 'x' : c;
    return "\n" + p;
}

// What a parser of the kind gives for the frame alone: the package expected from it in the
// mixed stream (the makers' parsers turn fields to little-endian).
QByteArray expectedPackage(Kind kind, const QByteArray &frame)
{
    QByteArray out;
    auto take = [&out](const QByteArray &p) { out = p; };
    switch (kind) {
    case Mru: {
        MRU_Normal_PackageParser p;
        QObject::connect(&p, &BinaryPackageParser::parsed, take);
        p.parse(frame);
        break;
    }
    case Nav440: {
        NAV440_PackageParser p;
        QObject::connect(&p, &BinaryPackageParser::parsed, take);
        p.parse(frame);
        break;
    }
    default:
        out = frame;
        break;
    }
    return out;
}

struct ParserTally
{
    qint64 emitted = 0;
    qint64 recovered = 0; // emitted packages that are frames put in
};

} // namespace

int main(int argc, char **argv)
{
    const qint64 megabytes = benchSize(argc, argv, 1, 100);
    QRandomGenerator rng(20261214);
    QByteArray pattern;
    qint64 inPattern[KindCount] = {};
    // Expected packages of the pattern, with how many times each occurs in it.
    QHash<QByteArray, qint64> expected;
    struct Item
    {
        Kind kind;
        int offset;
        QByteArray package;
    };
    QList<Item> items;
    while (pattern.size() < 4 * 1024 * 1024) {
        const quint32 pick = rng.bounded(10u);
        const Kind kind = pick == 0 ? Sentence : pick == 1 ? Mru : pick == 2 ? Nav440 : pick == 3 ? Novatel
                          : pick == 4 ? Noise : Device;
        QByteArray item;
        switch (kind) {
        case Sentence: item = paprSentence(rng); break;
        case Mru: item = mruNormal(rng); break;
        case Nav440: item = nav440(rng); break;
        case Novatel: item = novatel(rng); break;
        case Noise: item = randomBytes(rng, 1 + int(rng.bounded(16u))); break;
        default: item = deviceFrame(rng, 40 + int(rng.bounded(120u))); break;
        }
        if (kind != Noise)
            items.append({kind, int(pattern.size()), expectedPackage(kind, item)});
        pattern += item;
        ++inPattern[kind];
        if (kind != Noise)
            ++expected[expectedPackage(kind, item)];
    }

    // The timed run counts packages only; a second run over the same chunks, untimed, looks
    // every package up.
    const qint64 total = megabytes * 1024 * 1024;
    const qint64 passes = (total + pattern.size() - 1) / pattern.size();
    ParserTally tally[5];
    const char *names[5] = {};
    // Packages given back in the checked run, to find the frames that were not.
    QHash<QByteArray, qint64> given;
    Kind kinds[5] = {};
    qint64 packages = 0;
    int skipped = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    for (const bool check : {false, true}) {
        PCommandsDataReader reader;
        const struct
        {
            const char *name;
            BinaryPackageParser *parser;
            Kind kind;
        } watched[] = {
            {"device parser: frames", reader.telvParser(), Device},
            {"device parser: sentences", reader.telvParser(), Sentence},
            {"MRU Normal parser", reader.mruNormalParser(), Mru},
            {"NAV440 parser", reader.nav440Parser(), Nav440},
            {"NovAtel parser", reader.novatelParser(), Novatel},
        };
        if (check) {
            for (int w = 0; w < 5; ++w) {
                names[w] = watched[w].name;
                kinds[w] = watched[w].kind;
                const bool device = watched[w].parser == reader.telvParser();
                const bool frames = watched[w].kind == Device;
                QObject::connect(watched[w].parser, &BinaryPackageParser::parsed, &reader,
                                 [&, w, device, frames](const QByteArray &p) {
                                     // The device parser gives frames and sentences: told
                                     // apart by their first byte.
                                     if (device && (quint8(p.at(0)) == 0xAA) != frames)
                                         return;
                                     ++tally[w].emitted;
                                     if (expected.contains(p))
                                         ++tally[w].recovered;
                                     ++given[p];
                                 });
            }
        } else {
            QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
                             [&packages](const QByteArray &) { ++packages; });
        }
        QRandomGenerator cuts(7);
        const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
        for (qint64 pass = 0; pass < passes; ++pass) {
            for (int i = 0; i < pattern.size();) {
                const int n = 1 + int(cuts.bounded(4096u));
                const QByteArray chunk = pattern.mid(i, n);
                reader.receiveData(chunk);
                i += chunk.size();
            }
        }
        if (!check) {
            seconds = clock.wall();
            cpuSeconds = clock.cpu();
            skipped = reader.skipCount();
        }
    }
    const qint64 fed = passes * pattern.size();
    std::printf("default parser set, mixed stream, random chunks: %.1f MB/s, %.1f MB/s of processor time (%.1f MB in %.2f s, %lld packages, %d bytes skipped)\n",
                fed / 1048576.0 / seconds, fed / 1048576.0 / qMax(1e-9, cpuSeconds), fed / 1048576.0, seconds,
                static_cast<long long>(packages),
                skipped);
    std::printf("the %.1f MiB pattern went in %lld times whole; per pass it holds:", pattern.size() / 1048576.0,
                static_cast<long long>(passes));
    for (int k = 0; k < KindCount; ++k)
        std::printf("%s %lld %s", k ? "," : "", static_cast<long long>(inPattern[k]), kKindNames[k]);
    std::printf("\n");
    for (int w = 0; w < 5; ++w) {
        const qint64 put = inPattern[kinds[w]] * passes;
        std::printf("  %-26s %8lld of %8lld frames put in given back (%.2f %%), %lld other packages\n", names[w],
                    static_cast<long long>(tally[w].recovered), static_cast<long long>(put),
                    put ? 100.0 * tally[w].recovered / put : 0.0,
                    static_cast<long long>(tally[w].emitted - tally[w].recovered));
    }
    // Why frames were lost, by the rules of their parser:
    // - a frame right behind a byte equal to its first sync byte: that byte breaks the sync and
    //   is not tried as a new start (the makers' parsers that read that way);
    // - the device parser searches again from the byte after every start it gives up, so it
    //   loses a frame only to a package that passed its own check and took the frame in. The
    //   columns for it tell what stood before a frame it lost, and none is allowed.
    // Any other loss is one the rules do not allow.
    std::printf("frames of a pass not given back, by what stood before them:\n");
    const quint8 firstSync[KindCount] = {0xAA, '$', 'Q', 0x55, 0xAA, 0};
    qint64 lostByRule[KindCount] = {};
    auto byteBefore = [&pattern](int offset, int back) {
        // The pattern goes in again and again: its end stands before its start.
        return quint8(pattern.at((offset - back + pattern.size()) % pattern.size()));
    };
    for (int k = 0; k < KindCount; ++k) {
        if (k == Noise)
            continue;
        const bool deviceParser = k == Device || k == Sentence;
        qint64 lost = 0, afterSync = 0, afterHeader = 0, afterSentenceStart = 0;
        for (const Item &it : std::as_const(items)) {
            if (it.kind != k || given.value(it.package) >= passes)
                continue;
            ++lost;
            const quint8 before = byteBefore(it.offset, 1);
            bool sentenceStart = false;
            for (int back = 1; back <= 27; ++back) {
                const char c = char(byteBefore(it.offset, back));
                sentenceStart |= c == '$' || c == 'A' || c == ':';
            }
            if (before == firstSync[k] || (k == Mru && before == 'q'))
                ++afterSync;
            else if (deviceParser && (before == 0xAA || (before == 0x55 && byteBefore(it.offset, 2) == 0xAA)))
                ++afterHeader;
            else if (deviceParser && sentenceStart)
                ++afterSentenceStart;
        }
        std::printf("  %-16s %6lld lost: %6lld behind their own first sync byte, %6lld behind a frame header start, "
                    "%6lld behind a sentence start, %6lld other\n",
                    kKindNames[k], static_cast<long long>(lost), static_cast<long long>(afterSync),
                    static_cast<long long>(afterHeader), static_cast<long long>(afterSentenceStart),
                    static_cast<long long>(lost - afterSync - afterHeader - afterSentenceStart));
        lostByRule[k] = deviceParser ? 0 : afterSync + afterHeader + afterSentenceStart;
    }
    BenchVerdict verdict;
    for (int w = 0; w < 5; ++w) {
        const qint64 owed = (inPattern[kinds[w]] - lostByRule[kinds[w]]) * passes;
        verdict.check(tally[w].recovered >= owed, "%s gave back %lld frames, its rules allow no fewer than %lld",
                      names[w], static_cast<long long>(tally[w].recovered), static_cast<long long>(owed));
    }

    // Each parser alone on a clean stream of its own packages and beside it on a crafted one
    // whose every few bytes open a start (the longest its header can claim where it has a
    // length), in processor time of the feeding thread a MiB: the crafted stream must cost no
    // more than ten times the clean one a byte, also where every device frame failing its sum
    // is heard, and whatever comes out of it must pass.
    struct Alone
    {
        const char *name;
        std::function<std::unique_ptr<BinaryPackageParser>()> make;
        std::function<QByteArray(QRandomGenerator &)> cleanItem;
        QByteArray craftedUnit; // repeated, with its fourth byte counting where it is a device header
        std::function<bool(const QByteArray &)> passes;
    };
    auto alwaysPasses = [](const QByteArray &) { return true; };
    const Alone alone[] = {
        {"device", [] { return std::make_unique<TELV_PackageParser>(); },
         [](QRandomGenerator &r) {
             return r.bounded(6u) == 0 ? paprSentence(r) : deviceFrame(r, 40 + int(r.bounded(120u)));
         },
         QByteArray::fromHex("AA550100FFFF"), [](const QByteArray &p) { return isValidTelvFrame(p) || p.endsWith("\r\n"); }},
        {"device, sentence starts", [] { return std::make_unique<TELV_PackageParser>(); },
         [](QRandomGenerator &r) {
             return r.bounded(6u) == 0 ? paprSentence(r) : deviceFrame(r, 40 + int(r.bounded(120u)));
         },
         QByteArray("$PAPS"), [](const QByteArray &p) { return isValidTelvFrame(p) || p.endsWith("\r\n"); }},
        {"MRU Normal", [] { return std::make_unique<MRU_Normal_PackageParser>(); }, mruNormal,
         QByteArray::fromHex("512585"), alwaysPasses},
        {"MRU Normal, length 255", [] { return std::make_unique<MRU_Normal_PackageParser>(); }, mruNormal,
         QByteArray::fromHex("51FF"), alwaysPasses},
        {"NovAtel", [] { return std::make_unique<NovatelBinaryMessageParser>(); }, novatel,
         QByteArray::fromHex("AA44120A00000000E0FF"), [](const QByteArray &p) { return checkNovatelCrc(p); }},
        {"NAV440", [] { return std::make_unique<NAV440_PackageParser>(); }, nav440, QByteArray::fromHex("55554E3020"),
         alwaysPasses},
        {"Triskel-200", [] { return std::make_unique<TRISKEL_200_PackageParser>(); }, triskel, QByteArray::fromHex("0E"),
         [](const QByteArray &p) { return checkTRISKEL_200_Sum(p); }},
        {"Simrad EM3000", [] { return std::make_unique<Simrad_EM3000_PackageParser>(); }, simrad,
         QByteArray::fromHex("9090"), alwaysPasses},
        {"Harvel GA", [] {
             auto p = std::make_unique<HARVEL_GA_PackageParser>();
             p->setSynchronise(false);
             return p;
         },
         harvel, QByteArray("\n"), alwaysPasses},
    };
    std::printf("each parser alone, random chunks up to 4 KiB, s of processor time a MiB (clean / crafted):\n");
    auto feedAll = [&](BinaryPackageParser &parser, const QByteArray &stream, quint32 seed, qint64 passesOf) {
        QRandomGenerator cuts(seed);
        const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
        for (qint64 pass = 0; pass < passesOf; ++pass) {
            for (int i = 0; i < stream.size();) {
                const int n = 1 + int(cuts.bounded(4096u));
                parser.parse(stream.mid(i, n));
                i += n;
            }
        }
        return clock.cpu();
    };
    for (const Alone &a : alone) {
        QByteArray clean;
        qint64 cleanItems = 0;
        while (clean.size() < 4 * 1024 * 1024) {
            clean += a.cleanItem(rng);
            ++cleanItems;
        }
        QByteArray crafted;
        for (int i = 0; crafted.size() < 4 * 1024 * 1024; ++i) {
            QByteArray unit = a.craftedUnit;
            if (unit.size() > 4 && quint8(unit.at(0)) == 0xAA && quint8(unit.at(1)) == 0x55)
                unit[3] = char(i * 7);
            crafted += unit;
        }
        const qint64 passesOf = (total + clean.size() - 1) / clean.size();
        auto cleanParser = a.make();
        qint64 cleanPackages = 0;
        QObject::connect(cleanParser.get(), &BinaryPackageParser::parsed, cleanParser.get(),
                         [&cleanPackages](const QByteArray &) { ++cleanPackages; });
        const double cleanCpu = feedAll(*cleanParser, clean, 11, passesOf);
        auto craftedParser = a.make();
        qint64 craftedPackages = 0;
        qint64 craftedFailing = 0;
        QObject::connect(craftedParser.get(), &BinaryPackageParser::parsed, craftedParser.get(), [&](const QByteArray &p) {
            ++craftedPackages;
            if (!a.passes(p))
                ++craftedFailing;
        });
        // The device's frames failing their sum are heard, as a command awaiting a reply hears them.
        auto *telv = qobject_cast<TELV_PackageParser *>(craftedParser.get());
        quint64 damagedTold = 0;
        if (telv)
            QObject::connect(telv, &TELV_PackageParser::frameFailedSum, telv, [&damagedTold] { ++damagedTold; });
        const double craftedCpu = feedAll(*craftedParser, crafted, 13, passesOf);
        const double mb = passesOf * 4.0;
        const double cleanCost = cleanCpu / (passesOf * clean.size() / 1048576.0);
        const double craftedCost = craftedCpu / (passesOf * crafted.size() / 1048576.0);
        std::printf("  %-24s %.4f / %.4f s a MiB (%.1f times), %lld of %lld clean packages, %lld crafted ones passing by "
                    "chance (%.0f MB each)\n",
                    a.name, cleanCost, craftedCost, craftedCost / qMax(1e-12, cleanCost),
                    static_cast<long long>(cleanPackages), static_cast<long long>(cleanItems * passesOf),
                    static_cast<long long>(craftedPackages), mb);
        // The Harvel GA packet is closed by the next one's line feed: the stream's last stays open.
        verdict.check(cleanPackages >= cleanItems * passesOf - 1, "the %s parser gave back %lld of %lld packages of a clean stream",
                      a.name, static_cast<long long>(cleanPackages), static_cast<long long>(cleanItems * passesOf));
        verdict.check(craftedFailing == 0, "the %s parser gave back %lld packages of the crafted stream that fail their check",
                      a.name, static_cast<long long>(craftedFailing));
        if (telv)
            verdict.check(damagedTold == craftedParser->counters().sumErrors,
                          "the %s parser told %llu damaged frames of the %llu that failed their sum", a.name,
                          static_cast<unsigned long long>(damagedTold),
                          static_cast<unsigned long long>(craftedParser->counters().sumErrors));
    }

    // The GNSS merge's reader of a NovAtel file, whole files of clean messages and of the
    // crafted headers read through a buffer as the converter's thread reads a file.
    {
        QByteArray cleanFile;
        qint64 cleanMessages = 0;
        while (cleanFile.size() < 16 * 1024 * 1024) {
            cleanFile += novatel(rng);
            ++cleanMessages;
        }
        QByteArray craftedFile;
        while (craftedFile.size() < 16 * 1024 * 1024)
            craftedFile += QByteArray::fromHex("AA44120A00000000E0FF");
        auto readAll = [](QByteArray &file, qint64 *messages) {
            QBuffer buffer(&file);
            buffer.open(QIODevice::ReadOnly);
            const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
            NovAtelBinMessagesExtractor extractor(&buffer);
            while (extractor.next())
                ++*messages;
            return clock.cpu() / (file.size() / 1048576.0);
        };
        qint64 readClean = 0;
        qint64 readCrafted = 0;
        const double cleanCost = readAll(cleanFile, &readClean);
        const double craftedCost = readAll(craftedFile, &readCrafted);
        std::printf("  %-24s %.4f / %.4f s a MiB (%.1f times), %lld of %lld clean messages, %lld crafted ones (16 MiB "
                    "files)\n",
                    "GNSS merge's reader", cleanCost, craftedCost, craftedCost / qMax(1e-12, cleanCost),
                    static_cast<long long>(readClean), static_cast<long long>(cleanMessages),
                    static_cast<long long>(readCrafted));
        verdict.check(readClean == cleanMessages, "the merge's reader gave back %lld of %lld messages of a clean file",
                      static_cast<long long>(readClean), static_cast<long long>(cleanMessages));
    }
    return verdict.exitCode();
}
