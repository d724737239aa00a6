#ifndef PDATABATCH_H
#define PDATABATCH_H

#include "decoding/p_data.h"

#include <memory>
#include <utility>

// Records on their way from the replay thread to the kernel's thread, in order. A record is
// kept as its 64-byte blocks that are not all 0 (most of a record is: the wave spectrum of any
// other format, the fields of other formats), so that a batch moves a fraction of the bytes
// between the processors' caches; read back, every byte is the record's again.
class PDataBatch
{
public:
    void append(const P_Data &record);
    // The records of another batch behind these.
    void append(const PDataBatch &other);
    // The next record from position pos (0 for the first) into record; the position after it.
    int read(int pos, P_Data &record) const;
    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Keeps the memory for the next batch.
    void clear()
    {
        m_size = 0;
        m_count = 0;
    }
    void swap(PDataBatch &other) noexcept
    {
        m_bytes.swap(other.m_bytes);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_count, other.m_count);
    }

private:
    // Room for size more bytes; the memory grows by doubling.
    unsigned char *extend(int size);

    std::unique_ptr<unsigned char[]> m_bytes;
    int m_size = 0;
    int m_capacity = 0;
    int m_count = 0;
};

#endif // PDATABATCH_H
