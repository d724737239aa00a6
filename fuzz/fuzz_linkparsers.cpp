// Each of the device link's parsers alone: the same packages however the stream is cut, every
// byte accounted for (emitted, skipped or pending), and every package one its consumers accept.
// The device's parser also gets good frames planted behind pieces of the input taken as line
// noise, and must give each back unless a package that passed its own check took it in or lies
// inside it; a good frame behind any input must come out within two frames.

#include "fuzz/fuzzsupport.h"

#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "protocol/telvframe.h"
#include "link/triskel_200_packageparser.h"

#include <QHash>
#include <QObject>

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

// A NovAtel frame is its header, the body its header declares and the CRC.
bool wholeNovatelFrame(const QByteArray &p)
{
    if (!checkNovatelCrc(p) || p.size() < 4)
        return false;
    const int header = quint8(p.at(2)) == 0x13 ? 12 : (p.size() > 3 ? quint8(p.at(3)) : 0);
    // The length field only where the header holds it.
    return p.size() == header + novatelMessageLength(p.left(header)) + 4;
}

bool acceptable(int kind, const QByteArray &p)
{
    switch (kind) {
    case 0:
        // A frame whose length word and sum hold, or a text line.
        if (quint8(p.at(0)) == 0xAA)
            return p.size() >= 8 && checkTelvFrameSum(p) && telvWordAt(p, 4) + 2 == p.size();
        return p.endsWith("\r\n");
    case 5:
    case 6:
    case 7:
        return wholeNovatelFrame(p);
    default:
        return !p.isEmpty();
    }
}

struct Result
{
    QList<QByteArray> packages;
    BinaryPackageParser::Counters counters;
    quint64 pending = 0;
};

Result parseAll(int kind, const QList<QByteArray> &parts)
{
    auto parser = makeParser(kind);
    Result r;
    QObject::connect(parser.get(), &BinaryPackageParser::parsed, parser.get(),
                     [&r](const QByteArray &p) { r.packages.append(p); });
    quint64 fed = 0;
    for (const QByteArray &part : parts) {
        parser->parse(part);
        fed += quint64(part.size());
    }
    r.counters = parser->counters();
    r.pending = parser->pendingBytes();
    quint64 emitted = 0;
    for (const QByteArray &p : r.packages) {
        fuzz::check(acceptable(kind, p), "a package its consumers accept");
        emitted += quint64(p.size());
    }
    fuzz::check(r.counters.bytesReceived == fed, "bytes received");
    fuzz::check(r.counters.packagesEmitted == quint64(r.packages.size()), "packages counted");
    fuzz::check(r.counters.bytesSkipped + emitted + parser->pendingBytes() == r.counters.bytesReceived,
                "every byte emitted, skipped or pending");
    return r;
}

// Whether a package given back begins before `at` and reaches past it somewhere in the stream.
bool takenIn(const QByteArray &stream, const QList<QByteArray> &packages, int at)
{
    for (const QByteArray &p : packages) {
        for (qsizetype from = stream.indexOf(p); from >= 0 && from < at; from = stream.indexOf(p, from + 1)) {
            if (from + p.size() > at)
                return true;
        }
    }
    return false;
}

// Whether a package given back lies inside the frame at `at` (not the frame itself): a whole
// inner package passing its check settles first, and the frame open around it is given up.
bool foundInside(const QByteArray &stream, const QList<QByteArray> &packages, const Planted &f)
{
    const qsizetype end = f.at + f.frame.size();
    for (const QByteArray &p : packages) {
        if (p.size() >= f.frame.size())
            continue;
        const qsizetype from = stream.indexOf(p, f.at);
        if (from >= 0 && from + p.size() <= end)
            return true;
    }
    return false;
}

// The input cut into pieces of noise, a good frame behind each; every frame comes back, but for
// one that a package passing its own check took in, one holding a package passing its own check
// (its payload is copied from the noise), or one that the package still under assembly at the
// end holds.
void checkPlantedFrames(const QByteArray &input, quint8 seed)
{
    QByteArray stream;
    QList<Planted> planted;
    const QList<QByteArray> pieces = fuzz::chunks(input, seed, 48);
    for (const QByteArray &noise : pieces) {
        stream += noise;
        const QByteArray frame = fuzz::deviceFrame(quint8(0x52 + noise.size()), noise.left(noise.size() % 24));
        planted.append({int(stream.size()), frame});
        stream += frame;
    }
    const Result whole = parseAll(0, {stream});
    const Result cut = parseAll(0, fuzz::chunks(stream, seed ^ 0x5A));
    fuzz::check(whole.packages == cut.packages, "the packages do not depend on the cutting");
    QHash<QByteArray, int> given;
    for (const QByteArray &p : whole.packages)
        ++given[p];
    for (const Planted &f : std::as_const(planted)) {
        if (given.value(f.frame) > 0) {
            --given[f.frame];
            continue;
        }
        const bool pending = whole.pending >= quint64(stream.size() - f.at);
        fuzz::check(pending || takenIn(stream, whole.packages, f.at) || foundInside(stream, whole.packages, f),
                    "a good frame behind line noise is found");
    }
}

// Whatever came before, a good frame comes out by the time two more frames have come behind
// it, but for one that a package passing its own check took in; and once the stream ends,
// nothing stays held.
void checkFrameAfterInput(const QByteArray &input, quint8 seed)
{
    // No line end and a zero byte early in the payload: no sentence of the input ends inside it.
    QByteArray payload(92, '\0');
    for (int i = 1; i < payload.size(); ++i)
        payload[i] = char(0x30 + (i * 7 + seed) % 64);
    const QByteArray frame = fuzz::deviceFrame(0x52, payload);
    payload[1] = char(payload.at(1) ^ 0x01);
    const QByteArray next = fuzz::deviceFrame(0x53, payload);
    const QByteArray stream = input + frame + next + next;
    auto parser = makeParser(0);
    QList<QByteArray> packages;
    QObject::connect(parser.get(), &BinaryPackageParser::parsed, parser.get(),
                     [&packages](const QByteArray &p) { packages.append(p); });
    for (const QByteArray &part : fuzz::chunks(stream, seed ^ 0xA5))
        parser->parse(part);
    fuzz::check(packages.contains(frame) || takenIn(stream, packages, int(input.size())),
                "a good frame behind any input comes out within two frames");
    parser->finish();
    fuzz::check(parser->pendingBytes() == 0, "nothing held once the stream ends");
    quint64 emitted = 0;
    for (const QByteArray &p : std::as_const(packages)) {
        fuzz::check(acceptable(0, p), "a package its consumers accept");
        emitted += quint64(p.size());
    }
    fuzz::check(parser->counters().bytesSkipped + emitted == quint64(stream.size()),
                "every byte emitted or skipped once the stream ends");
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
    if (kind == 0) {
        checkPlantedFrames(stream, seed);
        checkFrameAfterInput(stream, seed);
    }
    return 0;
}
