#pragma once

// Test-side packet builders. The sums and CRCs here are worked bit by bit, apart from the
// table-driven code of the parsers, and are themselves checked against published values.

#include "link/binarypackageparser.h"
#include "link/harvel_ga_packageparser.h"
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/simrad_em3000_packageparser.h"
#include "link/telv_packageparser.h"
#include "link/triskel_200_packageparser.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <algorithm>
#include <memory>

namespace fx {

inline QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

inline quint16 bitCrc16(const QByteArray &d)
{
    quint16 crc = 0xFFFF;
    for (char c : d) {
        crc ^= quint16(quint8(c) << 8);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

inline quint32 bitCrc32(const QByteArray &d)
{
    quint32 crc = 0;
    for (char c : d) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : (crc >> 1);
    }
    return crc;
}

// Device frame of type 0x01 around a payload.
inline QByteArray telvFrame(quint8 id, const QByteArray &payload)
{
    QByteArray f = hex("AA5501");
    f.append(char(id));
    const int len = payload.size() + 6;
    f.append(char(len & 0xFF));
    f.append(char(len >> 8));
    f.append(payload);
    unsigned sum = 0;
    for (int i = 2; i < f.size(); ++i)
        sum += quint8(f.at(i));
    f.append(char(sum & 0xFF));
    f.append(char((sum >> 8) & 0xFF));
    return f;
}

// n 32-bit big-endian groups holding 1..n, and the same groups little-endian.
inline QByteArray beGroups(int n)
{
    QByteArray d;
    for (int i = 1; i <= n; ++i)
        d.append(hex("000000")).append(char(i));
    return d;
}
inline QByteArray leGroups(int n)
{
    QByteArray d;
    for (int i = 1; i <= n; ++i)
        d.append(char(i)).append(hex("000000"));
    return d;
}

// MRU Normal packet: "Q", the length byte, the identifier, the body, the 8-bit sum of the
// identifier and the body.
inline QByteArray mruPacket(quint8 lengthByte, quint8 identifier, const QByteArray &body)
{
    QByteArray p = "Q";
    p.append(char(lengthByte)).append(char(identifier)).append(body);
    quint8 sum = 0;
    for (int i = 2; i < p.size(); ++i)
        sum = quint8(sum + quint8(p.at(i)));
    return p.append(char(sum));
}
// The packet as the parser hands it on: every 4-byte group from offset 3 to the sum turned round.
inline QByteArray mruEmitted(const QByteArray &sent)
{
    QByteArray p = sent;
    for (int i = 3; i + 4 <= p.size() - 1; i += 4)
        std::reverse(p.begin() + i, p.begin() + i + 4);
    return p;
}

// NAV440 packet with payload bytes 0x01..0x20 and its CRC, as sent and as emitted.
inline QByteArray nav440Sent()
{
    QByteArray p = hex("55554E3020");
    for (int i = 1; i <= 32; ++i)
        p.append(char(i));
    const quint16 crc = bitCrc16(p.mid(2));
    p.append(char(crc >> 8)).append(char(crc & 0xFF));
    return p;
}
inline QByteArray nav440Emitted()
{
    const QByteArray sent = nav440Sent();
    // Nine 16-bit fields, two 32-bit fields, three 16-bit fields, CRC: each turned around.
    QByteArray p = hex("5555304E20 0201 0403 0605 0807 0A09 0C0B 0E0D 100F 1211 16151413 1A191817 1C1B 1E1D 201F");
    p.append(sent.at(38)).append(sent.at(37));
    return p;
}

// NovAtel message: header (its first three bytes given), body, CRC-32 little-endian.
inline QByteArray novatel(const QByteArray &headerAndBody)
{
    QByteArray m = headerAndBody;
    const quint32 crc = bitCrc32(m);
    for (int i = 0; i < 4; ++i)
        m.append(char((crc >> (8 * i)) & 0xFF));
    return m;
}
// Long header of 28 bytes with the given body length at offsets 8-9, then the body.
inline QByteArray novatelLong(int bodyLength, char fill = 0x11)
{
    QByteArray m = hex("AA44121C");
    m.append(QByteArray(4, 0x22));
    m.append(char(bodyLength & 0xFF)).append(char((bodyLength >> 8) & 0xFF));
    m.append(QByteArray(18, 0x33));
    m.append(QByteArray(bodyLength, fill));
    return novatel(m);
}
// Short header of 12 bytes with the body length at offset 3, then the body.
inline QByteArray novatelShort(int bodyLength)
{
    QByteArray m = hex("AA4413");
    m.append(char(bodyLength));
    m.append(QByteArray(8, 0x44));
    m.append(QByteArray(bodyLength, 0x55));
    return novatel(m);
}

enum class Kind { Telv, Simrad, SimradSync, Mru, Nav440, NovatelLong, NovatelShort, NovatelAny, Harvel, HarvelFree, Triskel, TriskelSync };

inline std::unique_ptr<BinaryPackageParser> makeParser(Kind k)
{
    switch (k) {
    case Kind::Telv: return std::make_unique<TELV_PackageParser>();
    case Kind::Simrad: return std::make_unique<Simrad_EM3000_PackageParser>();
    case Kind::SimradSync: { auto p = std::make_unique<Simrad_EM3000_PackageParser>(); p->setSynchronise(true); return p; }
    case Kind::Mru: return std::make_unique<MRU_Normal_PackageParser>();
    case Kind::Nav440: return std::make_unique<NAV440_PackageParser>();
    case Kind::NovatelLong: return std::make_unique<NovatelBinaryMessageParser>(0);
    case Kind::NovatelShort: return std::make_unique<NovatelBinaryMessageParser>(1);
    case Kind::NovatelAny: return std::make_unique<NovatelBinaryMessageParser>(2);
    case Kind::Harvel: return std::make_unique<HARVEL_GA_PackageParser>();
    case Kind::HarvelFree: { auto p = std::make_unique<HARVEL_GA_PackageParser>(); p->setSynchronise(false); return p; }
    case Kind::Triskel: return std::make_unique<TRISKEL_200_PackageParser>();
    case Kind::TriskelSync: { auto p = std::make_unique<TRISKEL_200_PackageParser>(); p->setSynchronise(true); return p; }
    }
    return nullptr;
}

inline const QList<Kind> &allKinds()
{
    static const QList<Kind> kinds = {Kind::Telv, Kind::Simrad, Kind::SimradSync, Kind::Mru, Kind::Nav440,
                                      Kind::NovatelLong, Kind::NovatelShort, Kind::NovatelAny, Kind::Harvel,
                                      Kind::HarvelFree, Kind::Triskel, Kind::TriskelSync};
    return kinds;
}

enum class Feed { Whole, ByteByByte, RandomChunks };

// Feeds the stream and returns the packages in the order they came out.
inline QList<QByteArray> feed(BinaryPackageParser &parser, const QByteArray &stream, Feed how, quint32 seed = 1)
{
    QList<QByteArray> out;
    const QMetaObject::Connection c = QObject::connect(&parser, &BinaryPackageParser::parsed, &parser,
                                                       [&out](const QByteArray &p) { out.append(p); });
    if (how == Feed::Whole) {
        parser.parse(stream);
    } else if (how == Feed::ByteByByte) {
        for (int i = 0; i < stream.size(); ++i)
            parser.parse(stream.mid(i, 1));
    } else {
        QRandomGenerator rng(seed);
        int i = 0;
        while (i < stream.size()) {
            const int n = 1 + int(rng.bounded(64u));
            parser.parse(stream.mid(i, n));
            i += n;
        }
    }
    QObject::disconnect(c);
    return out;
}

} // namespace fx

Q_DECLARE_METATYPE(fx::Kind)
