#include "kernel/pdatabatch.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whole blocks of 64 bytes and the short rest of the record, which is always kept.
constexpr int kBlock = 64;
constexpr int kRecordSize = int(sizeof(P_Data));
constexpr int kBlocks = kRecordSize / kBlock;
constexpr int kRest = kRecordSize - kBlocks * kBlock;
constexpr int kMaskWords = (kBlocks + 63) / 64;

bool isZeroBlock(const unsigned char *p)
{
#ifdef __SSE2__
    // Every record passes through here in blocks: four wide loads and one test a block.
    const __m128i any = _mm_or_si128(
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16))),
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
#else
    quint64 words[kBlock / 8];
    std::memcpy(words, p, kBlock);
    quint64 any = 0;
    for (quint64 w : words)
        any |= w;
    return any == 0;
#endif
}

} // namespace

void PDataBatch::append(const P_Data &record)
{
    const unsigned char *from = reinterpret_cast<const unsigned char *>(&record);
    // Room for the whole record; what its zero blocks leave unused is given back below. The
    // blocks are tested and copied in one pass, while they are in the cache.
    constexpr int kMost = int(sizeof(quint64) * kMaskWords) + kBlocks * kBlock + kRest;
    unsigned char *const start = extend(kMost);
    quint64 mask[kMaskWords] = {};
    unsigned char *to = start + sizeof mask;
    for (int b = 0; b < kBlocks; ++b)
        if (!isZeroBlock(from + b * kBlock)) {
            mask[b / 64] |= quint64(1) << (b % 64);
            std::memcpy(to, from + b * kBlock, kBlock);
            to += kBlock;
        }
    std::memcpy(start, mask, sizeof mask);
    std::memcpy(to, from + kBlocks * kBlock, kRest);
    to += kRest;
    m_size -= kMost - int(to - start);
    ++m_count;
}

int PDataBatch::read(int pos, P_Data &record) const
{
    const unsigned char *start = m_bytes.get();
    const unsigned char *from = start + pos;
    unsigned char *to = reinterpret_cast<unsigned char *>(&record);
    quint64 mask[kMaskWords];
    std::memcpy(mask, from, sizeof mask);
    from += sizeof mask;
    // Most blocks are 0: the record is cleared in one sweep and the kept blocks found by their
    // bits, in order.
    std::memset(to, 0, kBlocks * kBlock);
    for (int w = 0; w < kMaskWords; ++w)
        for (quint64 bits = mask[w]; bits != 0; bits &= bits - 1) {
            const int b = w * 64 + __builtin_ctzll(bits);
            std::memcpy(to + b * kBlock, from, kBlock);
            from += kBlock;
        }
    std::memcpy(to + kBlocks * kBlock, from, kRest);
    from += kRest;
    return int(from - start);
}

void PDataBatch::append(const PDataBatch &other)
{
    if (other.m_size > 0)
        std::memcpy(extend(other.m_size), other.m_bytes.get(), size_t(other.m_size));
    m_count += other.m_count;
}

unsigned char *PDataBatch::extend(int size)
{
    if (m_size + size > m_capacity) {
        const int capacity = qMax(m_size + size, 2 * m_capacity);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(capacity)]);
        if (m_size > 0)
            std::memcpy(bytes.get(), m_bytes.get(), size_t(m_size));
        m_bytes.swap(bytes);
        m_capacity = capacity;
    }
    unsigned char *at = m_bytes.get() + m_size;
    m_size += size;
    return at;
}
