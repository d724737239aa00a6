#include "fixwatch/framing.h"

namespace fixwatch {

void acceptSyncByte(quint8 expected, quint8 received, quint8 &state, QByteArray &buffer, bool restart)
{
    if (received != expected) {
        state = 0;
        return;
    }
    if (restart)
        buffer.clear();
    buffer.append(char(received));
    ++state;
}

quint32 novatelCrc32(int length, const uchar *data)
{
    quint32 crc = 0;
    for (int i = 0; i < length; ++i) {
        quint32 t = (crc ^ data[i]) & 0xFFu;
        for (int bit = 0; bit < 8; ++bit)
            t = (t & 1u) ? (t >> 1) ^ 0xEDB88320u : (t >> 1);
        crc = (crc >> 8) ^ t;
    }
    return crc;
}

int sumBytes(const QByteArray &bytes, int start, int count)
{
    if (count < 1 || start < 0)
        return 0;
    const int end = qMin(bytes.size(), start + count);
    int sum = 0;
    for (int i = start; i < end; ++i)
        sum += quint8(bytes.at(i));
    return sum;
}

} // namespace fixwatch
