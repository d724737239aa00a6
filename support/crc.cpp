#include "crc.h"

#include <array>

namespace {

// Slice tables: kTables[0] is the classic byte table; kTables[k][i] is the CRC of byte i
// followed by k zero bytes, so eight input bytes fold into the register in one step.
using SliceTables = std::array<std::array<quint32, 256>, 8>;

constexpr SliceTables makeSliceTables()
{
    SliceTables t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[0][i] = c;
    }
    for (quint32 i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr SliceTables kTables = makeSliceTables();

inline quint32 loadLe32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

quint32 novatelCrc32(int length, const char *bytes)
{
    quint32 crc = 0;
    if (length <= 0 || !bytes)
        return crc;
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    const uchar *const end = p + length;
    while (end - p >= 8) {
        const quint32 lo = loadLe32(p) ^ crc;
        const quint32 hi = loadLe32(p + 4);
        crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF]
              ^ kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF]
              ^ kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        p += 8;
    }
    while (p < end)
        crc = kTables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

void novatelCrc32Running(quint32 crc, const char *bytes, qsizetype length, quint32 *registers)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    for (qsizetype i = 0; i < length; ++i) {
        crc = kTables[0][(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
        registers[i] = crc;
    }
}

namespace {

// Zero bytes move the register linearly: level k holds, for each of its four bytes alone, the
// register after 2^k zero bytes, so a count is its binary digits' levels applied in turn.
struct ZeroTables
{
    static constexpr int kLevels = 32;
    quint32 t[kLevels][4][256];

    quint32 apply(int level, quint32 c) const
    {
        return t[level][0][c & 0xFF] ^ t[level][1][(c >> 8) & 0xFF] ^ t[level][2][(c >> 16) & 0xFF]
               ^ t[level][3][c >> 24];
    }

    ZeroTables()
    {
        for (int j = 0; j < 4; ++j)
            for (quint32 v = 0; v < 256; ++v) {
                const quint32 c = v << (8 * j);
                t[0][j][v] = kTables[0][c & 0xFF] ^ (c >> 8);
            }
        for (int k = 1; k < kLevels; ++k)
            for (int j = 0; j < 4; ++j)
                for (quint32 v = 0; v < 256; ++v)
                    t[k][j][v] = apply(k - 1, apply(k - 1, v << (8 * j)));
    }
};

const ZeroTables &zeroTables()
{
    static const ZeroTables tables;
    return tables;
}

} // namespace

quint32 novatelCrc32Zeros(quint32 crc, qint64 count)
{
    const ZeroTables &z = zeroTables();
    for (int k = 0; count > 0 && k < ZeroTables::kLevels; ++k, count >>= 1) {
        if (count & 1)
            crc = z.apply(k, crc);
    }
    return crc;
}
