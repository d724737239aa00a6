#pragma once

#include <QByteArray>

// The XOR of the bytes from offset 1 to size - 6 equals the two hexadecimal characters at
// size - 4 and size - 3 (the "hh" of "*hh" CR LF); characters that are no hexadecimal digits
// read as 0. False for 5 bytes or fewer. The device link's search and the sentence tests of
// the kernel read a sentence's checksum by it.
bool hasValidNmeaChecksum(const char *sentence, int size);
// The rule itself, for a caller that has the XOR of the bytes already: it equals the
// hexadecimal number of the two characters.
bool nmeaChecksumMatches(int xorOfBytes, char high, char low);
inline bool hasValidNmeaChecksum(const QByteArray &package)
{
    return hasValidNmeaChecksum(package.constData(), int(package.size()));
}
