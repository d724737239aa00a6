// Throughput of fixwatch's stream path on real receiver logs: per family, the parser alone, the
// parser with its file writer, and the window's path (every chunk through all three parsers and
// their writers, wired as the main window wires them). Each line says how many frames were
// passed on beside the count a plain scan of the input finds, and the writer lines check that
// the files hold exactly the frames passed on, byte for byte; a file that differs, or fewer
// frames than the scan finds, fails the run.
//
// Then each parser's cost a byte on the window's thread, its log beside a crafted stream:
// headers that each claim the longest frame, back to back, with a good frame of the log every
// 4 KiB, fed in 4 KiB pieces as a serial port hands them over; processor time of the feeding
// thread, in seconds a MiB. Every good frame of the crafted stream must come out.
//
//   bench_fixwatch [data folder] [repetitions] [MiB of input, default 16]
#include "bench/benchclock.h"
#include "fixwatch/binarymessageparser.h"
#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/hemispheremessagefilewriter.h"
#include "fixwatch/hemispheremessageparserpresenter.h"
#include "fixwatch/idatareader.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/novatelmessagefilewriter.h"
#include "fixwatch/novatelmessageparserpresenter.h"
#include "fixwatch/parserconnector.h"
#include "fixwatch/ubloxbinarymessageparser.h"
#include "fixwatch/ubloxmessagefilewriter.h"
#include "fixwatch/ubloxmessageparserpresenter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace fixwatch;

namespace {

qint64 kInputSize = 16LL * 1024 * 1024;
constexpr int kChunk = 64 * 1024;

enum class Family { Novatel, Hemisphere, Ublox };

struct Input
{
    const char *name;
    Family family;
    const char *file;
    QByteArray data;
    qint64 scanned = 0; // frames of the family a plain scan finds
};

// A chunk source standing in for the serial reader.
class ChunkSource : public IDataReader
{
public:
    void push(const QByteArray &chunk) { emit dataIsRead(chunk); }
};

// Whole copies of the log back to back until the input reaches 16 MiB.
QByteArray repeatTo(const QByteArray &log, qint64 size)
{
    QByteArray out;
    out.reserve(int(size + log.size()));
    while (out.size() < size)
        out += log;
    return out;
}

// The plain scan: at every position where the sync bytes stand, a frame whose check holds is
// counted and stepped over; anything else moves on by one byte. Bitwise CRC, so it shares
// nothing with the parsers.
quint32 bitwiseCrc32(const uchar *d, int n)
{
    quint32 crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= d[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

int goodFrameAt(Family family, const uchar *d, qint64 left)
{
    auto u16 = [d](int at) { return int(d[at]) | (int(d[at + 1]) << 8); };
    switch (family) {
    case Family::Novatel: {
        if (left < 10 || d[0] != 0xAA || d[1] != 0x44 || d[2] != 0x12)
            return 0;
        const int len = d[3] + u16(8) + 4;
        if (d[3] < 10 || len > left)
            return 0;
        const quint32 sent = quint32(d[len - 4]) | (quint32(d[len - 3]) << 8) | (quint32(d[len - 2]) << 16)
                             | (quint32(d[len - 1]) << 24);
        return bitwiseCrc32(d, len - 4) == sent ? len : 0;
    }
    case Family::Hemisphere: {
        if (left < 12 || d[0] != '$' || d[1] != 'B' || d[2] != 'I' || d[3] != 'N')
            return 0;
        const int n = u16(6);
        if (n + 12 > left)
            return 0;
        quint32 sum = 0;
        for (int k = 8; k < 8 + n; ++k)
            sum += d[k];
        return (sum & 0xFFFF) == quint32(u16(8 + n)) && d[n + 10] == '\r' && d[n + 11] == '\n' ? n + 12 : 0;
    }
    case Family::Ublox: {
        if (left < 8 || d[0] != 0xB5 || d[1] != 0x62)
            return 0;
        const int n = u16(4);
        if (n + 8 > left)
            return 0;
        quint8 a = 0, b = 0;
        for (int k = 2; k < n + 6; ++k) {
            a = quint8(a + d[k]);
            b = quint8(b + a);
        }
        if (a != d[n + 6] || b != d[n + 7])
            return 0;
        // Only the two kinds the reader records.
        return d[2] == 0x02 && (d[3] == 0x15 || d[3] == 0x13) ? n + 8 : -(n + 8);
    }
    }
    return 0;
}

qint64 plainScan(Family family, const QByteArray &data)
{
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    qint64 frames = 0;
    for (qint64 i = 0; i < data.size();) {
        const int len = goodFrameAt(family, d + i, data.size() - i);
        if (len > 0)
            ++frames;
        i += len != 0 ? qAbs(len) : 1;
    }
    return frames;
}

void feedChunks(const QByteArray &data, const std::function<void(const QByteArray &)> &push)
{
    for (qint64 at = 0; at < data.size(); at += kChunk)
        push(data.mid(int(at), kChunk));
}

// The frames one parser passed on, as bytes in order.
struct FrameStream
{
    qint64 frames = 0;
    qint64 bytes = 0;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    void add(const QByteArray &frame)
    {
        ++frames;
        bytes += frame.size();
        hash.addData(frame);
    }
};

struct Result
{
    double seconds = 0;
    double cpuSeconds = 0; // processor time, kernel time of the writes included
    qint64 frames = 0;
    bool written = false;   // a writer ran
    bool filesMatch = true; // its files hold exactly the frames passed on
};

// The digests of the non-empty files of the folder, in order.
QList<QByteArray> fileDigests(const QString &path)
{
    QList<QByteArray> out;
    QDirIterator it(path, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.size() == 0 || !f.open(QIODevice::ReadOnly))
            continue;
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&f);
        out << h.result();
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether the folder holds one file for each stream that passed frames on, with its bytes.
bool filesHold(const QString &path, std::initializer_list<FrameStream *> streams)
{
    QList<QByteArray> expected;
    for (FrameStream *s : streams)
        if (s->bytes > 0)
            expected << s->hash.result();
    std::sort(expected.begin(), expected.end());
    return fileDigests(path) == expected;
}

// One parser of the family, alone or with its presenter and writer.
Result runOne(Family family, const QByteArray &data, bool write)
{
    QTemporaryDir dir;
    Result r;
    FrameStream stream;
    QObject owner;
    BinaryMessageParser *parser = nullptr;
    MessageFileWriter *writer = nullptr;
    switch (family) {
    case Family::Novatel: {
        auto *p = new NovatelBinaryMessageParser(&owner);
        parser = p;
        if (write) {
            auto *w = new NovatelMessageFileWriter(&owner);
            (new NovatelMessageParserPresenter(p, &owner))->attachView(w);
            writer = w;
        }
        QObject::connect(p, &NovatelBinaryMessageParser::parsingProcessIsFinished, &owner,
                         [&stream, p]() { stream.add(p->lastMessage()); });
        break;
    }
    case Family::Hemisphere: {
        auto *p = new HemisphereBinaryMessageParser(&owner);
        parser = p;
        if (write) {
            auto *w = new HemisphereMessageFileWriter(&owner);
            (new HemisphereMessageParserPresenter(p, &owner))->attachView(w);
            writer = w;
        }
        QObject::connect(p, &HemisphereBinaryMessageParser::parsingProcessIsFinished, &owner,
                         [&stream, p]() { stream.add(p->lastMessage()); });
        break;
    }
    case Family::Ublox: {
        auto *p = new UbloxBinaryMessageParser(&owner);
        parser = p;
        if (write) {
            auto *w = new UbloxMessageFileWriter(&owner);
            (new UbloxMessageParserPresenter(p, &owner))->attachView(w);
            writer = w;
        }
        QObject::connect(p, &UbloxBinaryMessageParser::parsingProcessIsFinished, &owner,
                         [&stream, p]() { stream.add(p->lastMessage()); });
        break;
    }
    }
    if (writer) {
        writer->setWriteDirectory(dir.path());
        writer->startRecording();
    }
    const BenchClock clock;
    feedChunks(data, [parser](const QByteArray &c) { parser->parseBinaryMessage(c); });
    if (writer)
        delete writer; // closing the file is part of the cost
    r.seconds = clock.wall();
    r.cpuSeconds = clock.cpu();
    r.frames = stream.frames;
    r.written = write;
    if (write)
        r.filesMatch = filesHold(dir.path(), {&stream});
    return r;
}

// The window's wiring: one source, the three parsers in the order NovAtel, Hemisphere,
// u-blox, each with its presenter and writer, all recording. Frames counted for the family.
Result runWindowPath(Family family, const QByteArray &data)
{
    QTemporaryDir dir;
    Result r;
    QObject owner;
    ChunkSource source;
    auto *np = new NovatelBinaryMessageParser(&owner);
    auto *hp = new HemisphereBinaryMessageParser(&owner);
    auto *up = new UbloxBinaryMessageParser(&owner);
    auto connector = std::make_unique<ParserConnector>(&source);
    connector->addParser(np);
    connector->addParser(hp);
    connector->addParser(up);
    auto *nw = new NovatelMessageFileWriter(&owner);
    auto *hw = new HemisphereMessageFileWriter(&owner);
    auto *uw = new UbloxMessageFileWriter(&owner);
    (new NovatelMessageParserPresenter(np, &owner))->attachView(nw);
    (new HemisphereMessageParserPresenter(hp, &owner))->attachView(hw);
    (new UbloxMessageParserPresenter(up, &owner))->attachView(uw);
    for (MessageFileWriter *w : {static_cast<MessageFileWriter *>(nw), static_cast<MessageFileWriter *>(hw),
                                 static_cast<MessageFileWriter *>(uw)}) {
        w->setWriteDirectory(dir.path());
        w->startRecording();
    }
    BinaryMessageParser *mine = family == Family::Novatel ? static_cast<BinaryMessageParser *>(np)
                                : family == Family::Hemisphere ? static_cast<BinaryMessageParser *>(hp)
                                                               : static_cast<BinaryMessageParser *>(up);
    // Every family's frames, so that each of the three files is checked.
    FrameStream ns, hs, us;
    QObject::connect(np, &NovatelBinaryMessageParser::parsingProcessIsFinished, &owner, [&] { ns.add(np->lastMessage()); });
    QObject::connect(hp, &HemisphereBinaryMessageParser::parsingProcessIsFinished, &owner, [&] { hs.add(hp->lastMessage()); });
    QObject::connect(up, &UbloxBinaryMessageParser::parsingProcessIsFinished, &owner, [&] { us.add(up->lastMessage()); });

    const BenchClock clock;
    feedChunks(data, [&source](const QByteArray &c) { source.push(c); });
    delete nw;
    delete hw;
    delete uw;
    r.seconds = clock.wall();
    r.cpuSeconds = clock.cpu();
    r.frames = (mine == np ? ns : mine == hp ? hs : us).frames;
    r.written = true;
    r.filesMatch = filesHold(dir.path(), {&ns, &hs, &us});
    return r;
}

// The parser alone, fed in pieces of `piece` bytes; processor time of this thread.
Result runCost(Family family, const QByteArray &data, int piece)
{
    Result r;
    QObject owner;
    BinaryMessageParser *parser = family == Family::Novatel ? static_cast<BinaryMessageParser *>(new NovatelBinaryMessageParser(&owner))
                                  : family == Family::Hemisphere ? static_cast<BinaryMessageParser *>(new HemisphereBinaryMessageParser(&owner))
                                                                 : static_cast<BinaryMessageParser *>(new UbloxBinaryMessageParser(&owner));
    QObject::connect(parser, &BinaryMessageParser::parsingProcessIsFinished, &owner, [&r] { ++r.frames; });
    const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
    for (qint64 at = 0; at < data.size(); at += piece)
        parser->parseBinaryMessage(data.mid(int(at), piece));
    r.seconds = clock.wall();
    r.cpuSeconds = clock.cpu();
    return r;
}

// Crafted headers back to back, each claiming (nearly) the longest frame, and the good frame
// after every 4 KiB of them; the number of good frames planted.
QByteArray craftedStream(Family family, const QByteArray &good, qint64 size, qint64 *planted)
{
    const QByteArray header = family == Family::Ublox        ? QByteArray::fromHex("b5620215f8ff")
                              : family == Family::Hemisphere ? QByteArray::fromHex("2442494e0100f4ff")
                                                             : QByteArray::fromHex("aa44120a00000000e0ff");
    QByteArray block;
    while (block.size() < 4096)
        block += header;
    block += good;
    QByteArray out;
    out.reserve(int(size + block.size()));
    *planted = 0;
    while (out.size() < size) {
        out += block;
        ++*planted;
    }
    return out;
}

// The first frame of the log the parser passes on.
QByteArray firstGoodFrame(Family family, const QByteArray &log)
{
    const auto *d = reinterpret_cast<const uchar *>(log.constData());
    for (qint64 i = 0; i < log.size(); ++i) {
        const int len = goodFrameAt(family, d + i, log.size() - i);
        if (len > 0)
            return log.mid(int(i), len);
    }
    return QByteArray();
}

Result median(QList<Result> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Result &a, const Result &b) { return a.seconds < b.seconds; });
    return runs.at(runs.size() / 2);
}

void print(const Input &in, const char *path, const Result &r, BenchVerdict &verdict)
{
    const double mb = in.data.size() / 1e6;
    std::printf("%-10s %-12s %7.1f MB/s (%7.1f of processor time)  frames %7lld of %7lld", in.name, path,
                mb / r.seconds, mb / qMax(1e-9, r.cpuSeconds),
                static_cast<long long>(r.frames), static_cast<long long>(in.scanned));
    if (r.written)
        std::printf("  files %s", r.filesMatch ? "hold every frame" : "DIFFER from the frames");
    std::printf("\n");
    std::fflush(stdout);
    verdict.check(!r.written || r.filesMatch, "%s %s: a written file differs from the frames passed on", in.name, path);
    verdict.check(r.frames >= in.scanned, "%s %s: %lld frames passed on, the scan finds %lld", in.name, path,
                  static_cast<long long>(r.frames), static_cast<long long>(in.scanned));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(TELV_BENCH_DATA "/fixwatch");
    const int repetitions = int(benchSize(argc, argv, 2, 5));
    kInputSize = benchSize(argc, argv, 3, 16) * 1024 * 1024;

    Input inputs[] = {
        {"NovAtel", Family::Novatel, "oemv_200911218.gps", {}},
        {"Hemisphere", Family::Hemisphere, "cres_20080526.bin", {}},
        {"u-blox", Family::Ublox, "pygpsdata-RXMRAWX.log", {}},
    };
    for (Input &in : inputs) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(in.file));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        in.data = repeatTo(f.readAll(), kInputSize);
        in.scanned = plainScan(in.family, in.data);
    }
    std::printf("%lld MiB inputs of whole copies of each log, %d KiB chunks, median of %d runs\n",
                static_cast<long long>(kInputSize / 1048576), kChunk / 1024, repetitions);
    BenchVerdict verdict;
    for (const Input &in : inputs) {
        QList<Result> parse, write, window;
        for (int i = 0; i < repetitions; ++i) {
            parse << runOne(in.family, in.data, false);
            write << runOne(in.family, in.data, true);
            window << runWindowPath(in.family, in.data);
        }
        // Every run is judged, not only the median one.
        for (const QList<Result> *runs : {&parse, &write, &window})
            for (const Result &r : *runs)
                if (!r.filesMatch)
                    verdict.check(false, "%s: a written file differs from the frames passed on", in.name);
        print(in, "parse", median(parse), verdict);
        print(in, "parse+write", median(write), verdict);
        print(in, "window", median(window), verdict);
    }
    constexpr int kPiece = 4096;
    std::printf("\nprocessor time of the feeding thread a MiB, %d KiB pieces, median of %d runs\n", kPiece / 1024,
                repetitions);
    for (const Input &in : inputs) {
        qint64 planted = 0;
        const QByteArray good = firstGoodFrame(in.family, in.data);
        verdict.check(!good.isEmpty(), "%s: the log holds no frame to plant", in.name);
        const QByteArray crafted = craftedStream(in.family, good, kInputSize, &planted);
        QList<Result> clean, hostile;
        for (int i = 0; i < repetitions; ++i) {
            clean << runCost(in.family, in.data, kPiece);
            hostile << runCost(in.family, crafted, kPiece);
        }
        const auto byCpu = [](QList<Result> runs) {
            std::sort(runs.begin(), runs.end(), [](const Result &a, const Result &b) { return a.cpuSeconds < b.cpuSeconds; });
            return runs.at(runs.size() / 2);
        };
        const Result c = byCpu(clean);
        const Result h = byCpu(hostile);
        const double perMiBClean = c.cpuSeconds / (in.data.size() / 1048576.0);
        const double perMiBCrafted = h.cpuSeconds / (crafted.size() / 1048576.0);
        std::printf("%-10s clean log       %.4f s a MiB  frames %7lld of %7lld\n", in.name, perMiBClean,
                    static_cast<long long>(c.frames), static_cast<long long>(in.scanned));
        std::printf("%-10s crafted headers %.4f s a MiB  frames %7lld of %7lld  (%.1f times the clean cost)\n",
                    in.name, perMiBCrafted, static_cast<long long>(h.frames), static_cast<long long>(planted),
                    perMiBCrafted / qMax(1e-12, perMiBClean));
        std::fflush(stdout);
        verdict.check(c.frames >= in.scanned, "%s clean log: %lld frames passed on, the scan finds %lld", in.name,
                      static_cast<long long>(c.frames), static_cast<long long>(in.scanned));
        verdict.check(h.frames == planted, "%s crafted headers: %lld frames passed on of %lld planted", in.name,
                      static_cast<long long>(h.frames), static_cast<long long>(planted));
    }
    return verdict.exitCode();
}
