#include "kernel/pdatabatch.h"

#include <cstring>

namespace {

// Whole blocks of 64 bytes and the short rest of the record, which is always kept.
constexpr int kBlock = 64;
constexpr int kRecordSize = int(sizeof(P_Data));
constexpr int kBlocks = kRecordSize / kBlock;
constexpr int kRest = kRecordSize - kBlocks * kBlock;
constexpr int kMaskWords = (kBlocks + 63) / 64;

bool isZeroBlock(const unsigned char *p)
{
    quint64 words[kBlock / 8];
    std::memcpy(words, p, kBlock);
    quint64 any = 0;
    for (quint64 w : words)
        any |= w;
    return any == 0;
}

bool kept(const quint64 *mask, int block)
{
    return (mask[block / 64] >> (block % 64)) & 1u;
}

} // namespace

void PDataBatch::append(const P_Data &record)
{
    const unsigned char *from = reinterpret_cast<const unsigned char *>(&record);
    quint64 mask[kMaskWords] = {};
    int blocks = 0;
    for (int b = 0; b < kBlocks; ++b)
        if (!isZeroBlock(from + b * kBlock)) {
            mask[b / 64] |= quint64(1) << (b % 64);
            ++blocks;
        }
    unsigned char *to = extend(int(sizeof mask) + blocks * kBlock + kRest);
    std::memcpy(to, mask, sizeof mask);
    to += sizeof mask;
    for (int b = 0; b < kBlocks; ++b)
        if (kept(mask, b)) {
            std::memcpy(to, from + b * kBlock, kBlock);
            to += kBlock;
        }
    std::memcpy(to, from + kBlocks * kBlock, kRest);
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
    for (int b = 0; b < kBlocks; ++b) {
        if (kept(mask, b)) {
            std::memcpy(to + b * kBlock, from, kBlock);
            from += kBlock;
        } else {
            std::memset(to + b * kBlock, 0, kBlock);
        }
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
