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

// x to the power of 8n modulo the polynomial for n = v * 256^k, v below 256, in kZeroBytes[k][v]:
// carrying a register over n zero bytes multiplies it so, and a count is the product of its
// base-256 digits' entries.
using ZeroByteTables = std::array<std::array<quint32, 256>, 4>;

constexpr ZeroByteTables makeZeroByteTables()
{
    ZeroByteTables t{};
    t[0][0] = 0x80000000u; // the polynomial 1
    for (int n = 1; n < 256; ++n)
        t[0][n] = (t[0][n - 1] >> 8) ^ kTables[0][t[0][n - 1] & 0xFF];
    quint32 step = (t[0][255] >> 8) ^ kTables[0][t[0][255] & 0xFF]; // 256 zero bytes
    for (int k = 1; k < 4; ++k) {
        t[k][0] = 0x80000000u;
        for (int n = 1; n < 256; ++n)
            t[k][n] = multiplyModPoly(t[k][n - 1], step);
        step = multiplyModPoly(t[k][255], step); // 256^(k+1) zero bytes
    }
    return t;
}
constexpr ZeroByteTables kZeroBytes = makeZeroByteTables();

} // namespace

quint32 novatelCrc32Zeros(quint32 crc, qint64 count)
{
    Q_ASSERT(count < (qint64(1) << 32));
    // A digit of 0 leaves the register as it is: a frame's span costs one or two products.
    for (int k = 0; count > 0 && k < 4; ++k, count >>= 8)
        if (count & 0xFF)
            crc = multiplyModPoly(crc, kZeroBytes[k][count & 0xFF]);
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
