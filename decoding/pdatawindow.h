#ifndef PDATAWINDOW_H
#define PDATAWINDOW_H

#include "decoding/p_data.h"

#include <QtCore/QByteArray>

// The records since the last output of an averaging run, oldest first. Each record is kept in
// the short form a mean needs (see compactPDataRecord), so that a run at a high rate copies a
// third of every record instead of the whole.
class PDataWindow
{
public:
    void append(const P_Data &record);
    void removeFirst();
    // Keeps the buffer's memory: the next window appends into it.
    void clear()
    {
        m_bytes.resize(0);
        m_count = 0;
    }
    // Room for that many records at once: a window grown record by record would be copied
    // into ever larger buffers.
    void reserve(int records);
    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // The mean of the records under the rules of the output data format, into result; the
    // all-zero record when the window is empty.
    void meanInto(P_Data &result, int format) const;

private:
    QByteArray m_bytes;
    int m_count = 0;
};

#endif // PDATAWINDOW_H
