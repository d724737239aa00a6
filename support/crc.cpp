#include "crc.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

} // namespace

quint32 novatelCrc32(int length, const char *bytes)
{
    quint32 crc = 0;
    for (int i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ quint8(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}
