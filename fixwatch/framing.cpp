#include "fixwatch/framing.h"

namespace fixwatch {

void acceptSyncByte(quint8 expected, quint8 received, quint8 &state, QByteArray &buffer, bool restart)
{
    if (received != expected) {
        state = 0;
        return;
    }
    // Emptied, not released: the next frame reuses the room the last one grew.
    if (restart)
        buffer.resize(0);
    buffer.append(char(received));
    ++state;
}

} // namespace fixwatch
