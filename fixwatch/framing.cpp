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

} // namespace fixwatch
