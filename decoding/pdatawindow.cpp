/*
 * Packs short-form records end to end in one byte buffer, so m_bytes must stay m_count records
 * long, with the oldest at offset 0.
 */
#include "decoding/pdatawindow.h"

#include "decoding/pdatamath.h"

void PDataWindow::append(const P_Data &record)
{
    const qsizetype size = compactPDataRecordSize();
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + size);
    // The data pointer is taken only after the resize, which may move the buffer.
    compactPDataRecord(record, reinterpret_cast<unsigned char *>(m_bytes.data() + at));
    ++m_count;
}

void PDataWindow::reserve(int records)
{
    m_bytes.reserve(qsizetype(records) * compactPDataRecordSize());
}

void PDataWindow::removeFirst()
{
    if (m_count == 0)
        return;
    m_bytes.remove(0, compactPDataRecordSize());
    --m_count;
}

void PDataWindow::meanInto(P_Data &result, int format) const
{
    averageCompactPDataRecords(reinterpret_cast<const unsigned char *>(m_bytes.constData()), m_count, format,
                               result);
}
