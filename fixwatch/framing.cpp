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

} // namespace fixwatch
