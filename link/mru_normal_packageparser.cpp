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

// 8-bit sum of n bytes. A false start is summed over up to 257 bytes, and a stream of
// random bytes holds one about every 128 bytes.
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
    : BinaryPackageParser(parent)
{
}

void MRU_Normal_PackageParser::complete()
{
    m_state = 0;
    if (!checkMruSum(m_buffer)) {
        rejectAndRescan();
        return;
    }
    if (const MRU_NormalVariant *v = variantOf(m_buffer.size(), quint8(m_buffer.at(1)), quint8(m_buffer.at(2)))) {
        // Turned round where it lies: the buffer is emptied when the next package starts.
        char *d = m_buffer.data();
        for (int i = 3; i + 4 <= v->size - 1; i += 4)
            std::reverse(d + i, d + i + 4);
        emitPackage(m_buffer);
        return;
    }
    // A sum that holds by chance on a false start is no packet either.
    giveBackPackage();
}

inline void MRU_Normal_PackageParser::step(quint8 b)
{
    switch (m_state) {
    case 0:
        if (b == 'Q' || b == 'q')
            startPackage(b);
        else
            skipByte();
        break;
    case 1:
        takeByte(b);
        m_expectedSize = int(b) + 3;
        m_state = 2;
        break;
    default:
        takeByte(b);
        if (m_buffer.size() >= m_expectedSize)
            complete();
        break;
    }
}

void MRU_Normal_PackageParser::parse(const QByteArray &chunk)
{
    feed(
        chunk, [this](quint8 b) { step(b); },
        [this](const char *p, qsizetype n) {
            qsizetype i = 0;
            for (;;) {
                i = findStart(p, i, n);
                // A start whose whole package is at hand is judged where it lies: one that
                // would fail is passed over as the byte-wise reading would, counting a bad
                // sum, and the search goes on from the byte after it.
                if (n - i < 2)
                    return i;
                const qsizetype size = qsizetype(quint8(p[i + 1])) + 3;
                if (size > n - i)
                    return i;
                const auto *d = reinterpret_cast<const uchar *>(p + i);
                const bool sumHolds = spanSum(d + 2, size - 3) == d[size - 1];
                if (sumHolds && variantOf(int(size), d[1], d[2]))
                    return i;
                if (!sumHolds)
                    ++m_counters.sumErrors;
                m_seekRescanEnd = qMax(m_seekRescanEnd, i + size);
                ++i;
            }
        },
        [this](const char *p, qsizetype n) {
            const qsizetype missing = m_expectedSize - m_buffer.size();
            if (m_state < 2 || missing <= 1)
                return qsizetype(0);
            const qsizetype taken = qMin(missing - 1, n);
            m_buffer.append(p, taken);
            m_pending += quint64(taken);
            return taken;
        });
}
