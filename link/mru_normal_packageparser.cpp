#include "link/mru_normal_packageparser.h"

#include "support/numeric.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const MRU_NormalVariant kVariants[] = {
    {"MRU Normal", 40, 0x25, 0x85, 56},
    {"MRU Normal 10", 52, 0x31, 0x10, 65},
    {"MRU Normal 37", 56, 0x35, 0x37, 68},
    {"MRU Normal 0E", 40, 0x25, 0x0E, 69},
};

// 8-bit sum of n bytes.
quint8 spanSum(const uchar *d, qsizetype n)
{
    return quint8(sumBytes(reinterpret_cast<const char *>(d), 0, int(n)));
}

bool checkMruSum(const QByteArray &packet)
{
    const int size = packet.size();
    if (size < 3)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(packet.constData());
    return spanSum(d + 2, size - 3) == d[size - 1];
}

// The variant of a packet whose sum holds, told by its size, length byte and identifier.
const MRU_NormalVariant *variantOf(int size, quint8 lengthByte, quint8 identifier)
{
    for (const MRU_NormalVariant &v : kVariants) {
        if (size == v.size && lengthByte == v.lengthByte && identifier == v.identifier)
            return &v;
    }
    return nullptr;
}

// First position from `from` on holding "Q" or "q", or n.
qsizetype findStart(const char *p, qsizetype from, qsizetype n)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i q = _mm_set1_epi8('q');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, caseBit), q)))
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    while (i < n && (quint8(p[i]) | 0x20) != 'q')
        ++i;
    return i;
}

bool copyVariant(const QByteArray &packet, void *image, int index)
{
    const MRU_NormalVariant &v = kVariants[index];
    if (!isMRU_NormalPacket(packet, v.size, v.lengthByte, v.identifier))
        return false;
    std::memcpy(image, packet.constData(), size_t(v.size));
    return true;
}

} // namespace

const MRU_NormalVariant *mruNormalVariants(int *count)
{
    if (count)
        *count = int(std::size(kVariants));
    return kVariants;
}

bool isMRU_NormalPacket(const QByteArray &packet, int size, quint8 lengthByte, quint8 identifier)
{
    return size >= 3 && packet.size() == size && checkMruSum(packet)
           && quint8(packet.at(1)) == lengthByte && quint8(packet.at(2)) == identifier;
}

bool toMRU_Normal_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 0); }
bool toMRU_Normal_10_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 1); }
bool toMRU_Normal_37_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 2); }
bool toMRU_Normal_0E_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 3); }

bool isMRU_Normal_0E_Data(const char *data, int size)
{
    return data && size >= 3 && (quint8(data[0]) & ~0x20) == 0x51 && quint8(data[1]) == 0x25
           && quint8(data[2]) == 0x0E;
}

MRU_Normal_PackageParser::MRU_Normal_PackageParser(QObject *parent)
    : WindowPackageParser(parent)
{
}

qint64 MRU_Normal_PackageParser::findStart(qint64 from, qint64 end) const
{
    return from + ::findStart(ptr(from), 0, end - from);
}

bool MRU_Normal_PackageParser::sumHolds(qint64 start, int size) const
{
    // Offsets 2 .. size-2 against the last byte; nothing summed for a packet of three bytes.
    const size_t from = size_t(start + 2 - windowBase());
    const size_t to = size_t(start + size - 1 - windowBase());
    return quint8(m_sums[to] - m_sums[from]) == at(start + size - 1);
}

MRU_Normal_PackageParser::Verdict MRU_Normal_PackageParser::judge(qint64 start, qint64 limit, qint64 *decidedAt,
                                                                  int *size)
{
    if (limit < start + 2)
        return Verdict::Open;
    // Only a start of one of the variants can pass, and its length byte and identifier say so:
    // any other start is no packet, given up at its third byte, its sum never read. A start of
    // a variant is at most 56 bytes long, and is judged by its own sum at its own last byte.
    const int n = int(at(start + 1)) + 3;
    if (!variantOf(n, at(start + 1), at(start + 2))) {
        *decidedAt = start + 2;
        return Verdict::Fails;
    }
    if (limit < start + n - 1)
        return Verdict::Open;
    *decidedAt = start + n - 1;
    *size = n;
    addWork(1);
    return sumHolds(start, n) ? Verdict::Passes : Verdict::FailsSum;
}

quint8 MRU_Normal_PackageParser::openState(qint64 start) const
{
    return windowEnd() - start == 1 ? 1 : 2;
}

void MRU_Normal_PackageParser::appended(const char *p, qsizetype n)
{
    m_sums.addSums(p, n);
}

void MRU_Normal_PackageParser::trimmed(qsizetype dead)
{
    m_sums.trim(dead);
}

QByteArray MRU_Normal_PackageParser::take(qint64 start, int size)
{
    QByteArray packet(ptr(start), size);
    char *d = packet.data();
    for (int i = 3; i + 4 <= size - 1; i += 4)
        std::reverse(d + i, d + i + 4);
    return packet;
}
