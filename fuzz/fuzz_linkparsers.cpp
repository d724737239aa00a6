// Each of the device link's parsers alone: the same packages however the stream is cut, every
// byte accounted for (emitted, skipped or pending), and every package one its consumers accept.

#include "fuzz/fuzzsupport.h"

#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "protocol/telvframe.h"
#include "link/triskel_200_packageparser.h"

#include <QObject>

#include <memory>

namespace {

constexpr int kParserKinds = 12;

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
    return 0;
}
