#include "protocol/sentencesum.h"

#include "support/numeric.h"

bool hasValidNmeaChecksum(const char *sentence, int size)
{
    if (size <= 5)
        return false;
    const int x = xorBytes(sentence, 1, size - 6);
    const int hi = hexDigit(sentence[size - 4]);
    const int lo = hexDigit(sentence[size - 3]);
    // One character that is no digit makes the whole number 0.
    const int h = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
    return x == h;
}
