#include "fixwatch/novatelbinarymessageparser.h"

#include "support/crc.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xAA, 0x44, 0x12};
} // namespace

NovatelBinaryMessageParser::NovatelBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), parent)
{
}

int NovatelBinaryMessageParser::frameSize(const uchar *p, qint64 have) const
{
    if (have < 4)
        return kSizeOpen;
    // The header length H counts the sync bytes; below 5 no header field fits. A header of
    // fewer than 10 bytes holds no message length: the frame is the header and its CRC.
    const int header = p[3];
    if (header < 5)
        return kNoFrame;
    if (header < 10)
        return header + 4;
    return have < 10 ? kSizeOpen : header + (int(p[8]) | (int(p[9]) << 8)) + 4;
}

// The check kept running is the CRC register.
void NovatelBinaryMessageParser::runChecks(const uchar *p, qsizetype n, qint64, quint32 before, quint32 *out) const
{
    novatelCrc32Running(before, reinterpret_cast<const char *>(p), n, out);
}

bool NovatelBinaryMessageParser::checkHolds(qint64 start, int size) const
{
    // A frame followed by its own CRC, little-endian, leaves the register at 0.
    return checkBefore(start + size) == novatelCrc32Zeros(checkBefore(start), size);
}

} // namespace fixwatch
