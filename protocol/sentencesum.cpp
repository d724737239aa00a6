#include "protocol/sentencesum.h"

#include "support/numeric.h"

bool hasValidNmeaChecksum(const char *sentence, int size)
{
    if (size <= 5)
        return false;
    return nmeaChecksumMatches(xorBytes(sentence, 1, size - 6), sentence[size - 4], sentence[size - 3]);
}

bool nmeaChecksumMatches(int xorOfBytes, char high, char low)
{
    const int hi = hexDigit(high);
    const int lo = hexDigit(low);
    // One character that is no digit makes the whole number 0.
    const int h = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
    return xorOfBytes == h;
}
