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
