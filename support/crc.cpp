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

// Product of two polynomials modulo the CRC's, both in the register's reflected form (the top
// bit the lowest power).
constexpr quint32 multiplyModPoly(quint32 a, quint32 b)
{
    quint32 product = 0;
    for (quint32 m = 0x80000000u; m != 0; m >>= 1) {
        if (a & m)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : (b >> 1);
    }
    return product;
}

// x to the power of 8n modulo the polynomial, for n below 256 (kZeroBytes[0]) and for n
// 256 times below 256 (kZeroBytes[1]): carrying a register over n zero bytes multiplies it so.
using ZeroByteTables = std::array<std::array<quint32, 256>, 2>;

constexpr ZeroByteTables makeZeroByteTables()
{
    ZeroByteTables t{};
    t[0][0] = 0x80000000u; // the polynomial 1
    for (int n = 1; n < 256; ++n)
        t[0][n] = (t[0][n - 1] >> 8) ^ kTables[0][t[0][n - 1] & 0xFF];
    const quint32 step = (t[0][255] >> 8) ^ kTables[0][t[0][255] & 0xFF]; // 256 zero bytes
    t[1][0] = 0x80000000u;
    for (int n = 1; n < 256; ++n)
        t[1][n] = multiplyModPoly(t[1][n - 1], step);
    return t;
}
constexpr ZeroByteTables kZeroBytes = makeZeroByteTables();

} // namespace

quint32 novatelCrc32Shift(quint32 crc, int zeroBytes)
{
    Q_ASSERT(zeroBytes >= 0 && zeroBytes < 65536);
    return multiplyModPoly(multiplyModPoly(crc, kZeroBytes[0][zeroBytes & 0xFF]), kZeroBytes[1][(zeroBytes >> 8) & 0xFF]);
}

void novatelCrc32Registers(quint32 crc, int length, const char *bytes, quint32 *out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    for (int i = 0; i < length; ++i) {
        crc = kTables[0][(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
        out[i] = crc;
    }
}

quint32 novatelCrc32(int length, const char *bytes)
{
    return novatelCrc32Continue(0, length, bytes);
}

quint32 novatelCrc32Continue(quint32 crc, int length, const char *bytes)
{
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
