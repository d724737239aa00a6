#pragma once

#include "support/crc.h"

#include <QByteArray>
#include <QtGlobal>

namespace fixwatch {

// One step of sync-byte matching: a matching byte is stored (after emptying the buffer when
// restart is set) and advances the state; any other byte sends the state back to 0.
void acceptSyncByte(quint8 expected, quint8 received, quint8 &state, QByteArray &buffer, bool restart);

// NovAtel CRC-32 (reflected polynomial 0xEDB88320, initial value 0, no final inversion) of the
// first length bytes of data.
inline quint32 novatelCrc32(int length, const uchar *data)
{
    return ::novatelCrc32(length, reinterpret_cast<const char *>(data));
}

} // namespace fixwatch
