#include "fixwatch/ubloxbinarymessageparser.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xB5, 0x62};
const quint8 kClassRxm = 0x02;
const quint8 kIdRawx = 0x15;
const quint8 kIdSfrbx = 0x13;

enum class Kind { Rawx, Sfrbx, Other };

// The kind a frame's class and id bytes name.
Kind kindOf(const char *frame)
{
    if (quint8(frame[2]) != kClassRxm)
        return Kind::Other;
    return quint8(frame[3]) == kIdRawx ? Kind::Rawx : quint8(frame[3]) == kIdSfrbx ? Kind::Sfrbx : Kind::Other;
}
} // namespace

UbloxBinaryMessageParser::UbloxBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), parent)
{
}

int UbloxBinaryMessageParser::frameSize(const uchar *p, qint64 have) const
{
    // Sync, class, id, length, the payload, CK_A CK_B: 8 bytes beside the payload.
    return have < 6 ? kSizeOpen : (int(p[4]) | (int(p[5]) << 8)) + 8;
}

// The check kept running is, modulo 256, the sum of the bytes (low byte) and the sum of each
// byte times its stream position (high byte). Over the bytes a .. b-1, CK_A is the first sum's
// difference and CK_B = sum of (b - p) x byte p = b x CK_A - the second sum's difference.
void UbloxBinaryMessageParser::runChecks(const uchar *p, qsizetype n, qint64 at, quint32 before, quint32 *out) const
{
    quint8 sum = quint8(before);
    quint8 weighted = quint8(before >> 8);
    quint8 pos = quint8(at);
    for (qsizetype i = 0; i < n; ++i, ++pos) {
        sum = quint8(sum + p[i]);
        weighted = quint8(weighted + pos * p[i]);
        out[i] = quint32(sum) | (quint32(weighted) << 8);
    }
}

bool UbloxBinaryMessageParser::checkHolds(qint64 start, int size) const
{
    // Over class, id, length and payload.
    const qint64 a = start + 2;
    const qint64 b = start + size - 2;
    const quint32 before = checkBefore(a);
    const quint32 after = checkBefore(b);
    const quint8 ckA = quint8(after - before);
    const quint8 ckB = quint8(quint8(b) * ckA - quint8((after >> 8) - (before >> 8)));
    return ckA == byteAt(b) && ckB == byteAt(b + 1);
}

void UbloxBinaryMessageParser::takeFrame(const char *frame, int size)
{
    switch (kindOf(frame)) {
    case Kind::Rawx:
        ++rawxCount;
        break;
    case Kind::Sfrbx:
        ++sfrbxCount;
        break;
    case Kind::Other:
        return;
    }
    passOn(frame, size);
}

void UbloxBinaryMessageParser::countFailure(const char *frame, int size)
{
    const Kind kind = kindOf(frame);
    if (kind == Kind::Rawx)
        ++rawxBadCount;
    else if (kind == Kind::Sfrbx)
        ++sfrbxBadCount;
    BinaryMessageParser::countFailure(frame, size);
}

} // namespace fixwatch
