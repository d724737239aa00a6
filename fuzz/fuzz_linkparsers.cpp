// Each of the device link's parsers alone: the same packages however the stream is cut, every
// byte accounted for (emitted, skipped or pending), and every package one its consumers accept.
// The parsers that search a window (the device's, MRU Normal, NovAtel) hand a package on only
// when every byte before it was handed on or passed over, so where each package lay in the
// stream is known: each lies there. They also get good frames planted behind pieces of the
// input taken as line noise, each told apart by where it lies, and must give each back unless a
// package that passed its own check took it in, or (the device's and NovAtel's parsers, which
// give up a start still open for a package passing its check inside it) a package lies inside
// it; a good frame behind any input must come out within two frames.
#include "fuzz/fuzzsupport.h"

#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "protocol/telvframe.h"
#include "link/triskel_200_packageparser.h"
#include "support/crc.h"

#include <QObject>

#include <algorithm>
#include <memory>

namespace {

constexpr int kParserKinds = 12;

struct Planted
{
    int at;
    QByteArray frame;
};

std::unique_ptr<BinaryPackageParser> makeParser(int kind)
{
    std::unique_ptr<BinaryPackageParser> p;
    switch (kind) {
    case 0: p = std::make_unique<TELV_PackageParser>(); break;
    case 1: p = std::make_unique<Simrad_EM3000_PackageParser>(); break;
    case 2: p = std::make_unique<Simrad_EM3000_PackageParser>(); p->setSynchronise(true); break;
    case 3: p = std::make_unique<MRU_Normal_PackageParser>(); break;
    case 4: p = std::make_unique<NAV440_PackageParser>(); break;
    case 5: p = std::make_unique<NovatelBinaryMessageParser>(NovatelBinaryMessageParser::LongHeaders); break;
    case 6: p = std::make_unique<NovatelBinaryMessageParser>(NovatelBinaryMessageParser::ShortHeaders); break;
    case 7: p = std::make_unique<NovatelBinaryMessageParser>(NovatelBinaryMessageParser::AnyHeaders); break;
    case 8: p = std::make_unique<HARVEL_GA_PackageParser>(); break;
    case 9: p = std::make_unique<HARVEL_GA_PackageParser>(); p->setSynchronise(false); break;
    case 10: p = std::make_unique<TRISKEL_200_PackageParser>(); break;
    default: p = std::make_unique<TRISKEL_200_PackageParser>(); p->setSynchronise(true); break;
    }
    return p;
}

// The parsers that search a window: the device's, MRU Normal's and NovAtel's.
bool searchesWindow(int kind)
{
    return kind == 0 || kind == 3 || (kind >= 5 && kind <= 7);
}

// The parsers whose lengths run far (a length word): they give up a start still open for a
// whole package passing its check inside it. MRU Normal's starts settle within 56 bytes and
// are never given up so.
bool givesUpForInnerPackages(int kind)
{
    return kind == 0 || (kind >= 5 && kind <= 7);
}

// A NovAtel frame is its header, the body its header declares and the CRC.
bool wholeNovatelFrame(const QByteArray &p)
{
    if (!checkNovatelCrc(p) || p.size() < 4)
        return false;
    const int header = quint8(p.at(2)) == 0x13 ? 12 : (p.size() > 3 ? quint8(p.at(3)) : 0);
    // The length field only where the header holds it.
    return p.size() == header + novatelMessageLength(p.left(header)) + 4;
}

bool mruVariantPacket(const QByteArray &p)
{
    int count = 0;
    const MRU_NormalVariant *v = mruNormalVariants(&count);
    for (int i = 0; i < count; ++i) {
        if (isMRU_NormalPacket(p, v[i].size, v[i].lengthByte, v[i].identifier))
            return true;
    }
    return false;
}

bool acceptable(int kind, const QByteArray &p)
{
    switch (kind) {
    case 0:
        // A frame whose length word and sum hold, or a text line.
        if (quint8(p.at(0)) == 0xAA)
            return p.size() >= 8 && checkTelvFrameSum(p) && telvWordAt(p, 4) + 2 == p.size();
        return p.endsWith("\r\n");
    case 3:
        return mruVariantPacket(p);
    case 5:
    case 6:
    case 7:
        return wholeNovatelFrame(p);
    default:
        return !p.isEmpty();
    }
}

// A package as it lay in the stream: the MRU Normal parser turns each 4-byte group round.
QByteArray asSent(int kind, const QByteArray &p)
{
    if (kind != 3)
        return p;
    QByteArray sent = p;
    for (int i = 3; i + 4 <= sent.size() - 1; i += 4)
        std::reverse(sent.begin() + i, sent.begin() + i + 4);
    return sent;
}

// A good frame for the kind's parser made from some bytes: a device frame, an MRU Normal
// packet of the variant the bytes' count picks, a NovAtel message of a header the parser takes.
QByteArray goodFrame(int kind, const QByteArray &bytes)
{
    const int n = int(bytes.size());
    if (kind == 3) {
        int count = 0;
        const MRU_NormalVariant &v = mruNormalVariants(&count)[n % 4];
        QByteArray p = "Q";
        p.append(char(v.lengthByte)).append(char(v.identifier));
        p.append(bytes.left(v.size - 4).leftJustified(v.size - 4, '\0', true));
        quint8 sum = 0;
        for (int i = 2; i < p.size(); ++i)
            sum = quint8(sum + quint8(p.at(i)));
        return p.append(char(sum));
    }
    if (kind >= 5 && kind <= 7) {
        const QByteArray body = bytes.left(n % 24);
        const bool shortHeader = kind == 6 || (kind == 7 && n % 2 == 1);
        QByteArray m = shortHeader ? QByteArray::fromHex("AA4413") : QByteArray::fromHex("AA44121C");
        if (shortHeader) {
            m.append(char(body.size())).append(QByteArray(8, '\x44'));
        } else {
            m.append(QByteArray(4, '\x22'));
            m.append(char(body.size())).append('\0').append(QByteArray(18, '\x33'));
        }
        m += body;
        const quint32 crc = novatelCrc32(int(m.size()), m.constData());
        for (int i = 0; i < 4; ++i)
            m.append(char((crc >> (8 * i)) & 0xFF));
        return m;
    }
    return fuzz::deviceFrame(quint8(0x52 + n), bytes.left(n % 24));
}

struct Result
{
    QList<QByteArray> packages;
    // Where each package began in the stream: the bytes before it that were handed on or passed
    // over (the window parsers only).
    QList<qint64> offsets;
    BinaryPackageParser::Counters counters;
    quint64 pending = 0;
};

// Takes down what the parser hands on, and where.
void record(BinaryPackageParser *parser, Result *r)
{
    auto handedOn = std::make_shared<quint64>(0);
    QObject::connect(parser, &BinaryPackageParser::parsed, parser, [parser, r, handedOn](const QByteArray &p) {
        r->offsets.append(qint64(parser->counters().bytesSkipped + *handedOn));
        *handedOn += quint64(p.size());
        r->packages.append(p);
    });
}

// Each package of a window parser lies in the stream where the bytes before it leave it.
void checkWhereTheyLie(int kind, const QByteArray &stream, const Result &r)
{
    if (!searchesWindow(kind))
        return;
    for (int i = 0; i < r.packages.size(); ++i) {
        const QByteArray sent = asSent(kind, r.packages.at(i));
        fuzz::check(stream.mid(r.offsets.at(i), sent.size()) == sent, "a package lies where the bytes before it leave it");
    }
}

Result parseAll(int kind, const QList<QByteArray> &parts)
{
    auto parser = makeParser(kind);
    Result r;
    record(parser.get(), &r);
    QByteArray stream;
    for (const QByteArray &part : parts) {
        parser->parse(part);
        stream += part;
    }
    r.counters = parser->counters();
    r.pending = parser->pendingBytes();
    quint64 emitted = 0;
    for (const QByteArray &p : r.packages) {
        fuzz::check(acceptable(kind, p), "a package its consumers accept");
        emitted += quint64(p.size());
    }
    fuzz::check(r.counters.bytesReceived == quint64(stream.size()), "bytes received");
    fuzz::check(r.counters.packagesEmitted == quint64(r.packages.size()), "packages counted");
    fuzz::check(r.counters.bytesSkipped + emitted + parser->pendingBytes() == r.counters.bytesReceived,
                "every byte emitted, skipped or pending");
    checkWhereTheyLie(kind, stream, r);
    return r;
}

// The package given back that begins at or after `at`, by its index, or packages.size(). The
// packages lie in the stream in order, none overlapping.
qsizetype firstFrom(const Result &r, qint64 at)
{
    return std::lower_bound(r.offsets.begin(), r.offsets.end(), at) - r.offsets.begin();
}

// Whether the frame planted at `at` came back where it lay.
bool givenBack(int kind, const Result &r, qint64 at, const QByteArray &frame)
{
    const qsizetype i = firstFrom(r, at);
    return i < r.offsets.size() && r.offsets.at(i) == at && asSent(kind, r.packages.at(i)) == frame;
}

// Whether a package given back begins before `at` and reaches past it.
bool takenIn(const Result &r, qint64 at)
{
    const qsizetype i = firstFrom(r, at);
    return i > 0 && r.offsets.at(i - 1) + r.packages.at(i - 1).size() > at;
}

// Whether a package given back lies inside the frame at `at`, shorter than it: a whole inner
// package passing its check settles first, and the frame open around it is given up.
bool foundInside(const Result &r, qint64 at, qsizetype size)
{
    const qsizetype i = firstFrom(r, at);
    return i < r.offsets.size() && r.offsets.at(i) + r.packages.at(i).size() <= at + size
           && r.packages.at(i).size() < size;
}

// The input cut into pieces of noise, a good frame behind each; every frame comes back where it
// was planted, but for one that a package passing its own check took in, one holding a package
// passing its own check (its bytes are copied from the noise) where the parser gives a start up
// for that, or one that the package still under assembly at the end holds. Frames are told
// apart by where they lie, so that a copy rightly taken in neither hides nor blames another.
void checkPlantedFrames(int kind, const QByteArray &input, quint8 seed)
{
    QByteArray stream;
    QList<Planted> planted;
    const QList<QByteArray> pieces = fuzz::chunks(input, seed, 48);
    for (const QByteArray &noise : pieces) {
        stream += noise;
        const QByteArray frame = goodFrame(kind, noise);
        planted.append({int(stream.size()), frame});
        stream += frame;
    }
    const Result whole = parseAll(kind, {stream});
    const Result cut = parseAll(kind, fuzz::chunks(stream, seed ^ 0x5A));
    fuzz::check(whole.packages == cut.packages && whole.offsets == cut.offsets,
                "the packages do not depend on the cutting");
    for (const Planted &f : std::as_const(planted)) {
        if (givenBack(kind, whole, f.at, f.frame))
            continue;
        const bool pending = whole.pending >= quint64(stream.size() - f.at);
        const bool inside = givesUpForInnerPackages(kind) && foundInside(whole, f.at, f.frame.size());
        fuzz::check(pending || takenIn(whole, f.at) || inside, "a good frame behind line noise is found");
    }
}

// Whatever came before, a good frame comes out by the time two more frames have come behind
// it, but for one that a package passing its own check took in; and once the stream ends,
// nothing stays held.
void checkFrameAfterInput(int kind, const QByteArray &input, quint8 seed)
{
    // No line end and a zero byte early in the payload: no sentence of the input ends inside it.
    QByteArray payload(92, '\0');
    for (int i = 1; i < payload.size(); ++i)
        payload[i] = char(0x30 + (i * 7 + seed) % 64);
    QByteArray frame = fuzz::deviceFrame(0x52, payload);
    if (kind != 0)
        frame = goodFrame(kind, payload.left(50 + seed % 4));
    payload[1] = char(payload.at(1) ^ 0x01);
    QByteArray next = fuzz::deviceFrame(0x53, payload);
    if (kind != 0)
        next = goodFrame(kind, payload.left(50 + seed % 4));
    const QByteArray stream = input + frame + next + next;
    auto parser = makeParser(kind);
    Result r;
    record(parser.get(), &r);
    for (const QByteArray &part : fuzz::chunks(stream, seed ^ 0xA5))
        parser->parse(part);
    fuzz::check(givenBack(kind, r, input.size(), frame) || takenIn(r, input.size()),
                "a good frame behind any input comes out within two frames");
    parser->finish();
    fuzz::check(parser->pendingBytes() == 0, "nothing held once the stream ends");
    quint64 emitted = 0;
    for (const QByteArray &p : std::as_const(r.packages)) {
        fuzz::check(acceptable(kind, p), "a package its consumers accept");
        emitted += quint64(p.size());
    }
    fuzz::check(parser->counters().bytesSkipped + emitted == quint64(stream.size()),
                "every byte emitted or skipped once the stream ends");
    checkWhereTheyLie(kind, stream, r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const int kind = in.u8() % kParserKinds;
    const quint8 seed = in.u8();
    const QByteArray stream = in.rest();
    const Result whole = parseAll(kind, {stream});
    const Result cut = parseAll(kind, fuzz::chunks(stream, seed));
    fuzz::check(whole.packages == cut.packages, "the packages do not depend on the cutting");
    fuzz::check(whole.counters.bytesSkipped == cut.counters.bytesSkipped, "skips do not depend on the cutting");
    if (searchesWindow(kind)) {
        checkPlantedFrames(kind, stream, seed);
        checkFrameAfterInput(kind, stream, seed);
    }
    return 0;
}
