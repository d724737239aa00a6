#include "fixwatch/ubloxbinarymessageparser.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xB5, 0x62};
const quint8 kClassRxm = 0x02;
const quint8 kIdRawx = 0x15;
const quint8 kIdSfrbx = 0x13;
// States 2 and 3 take the class and the id, state 4 the payload length.
constexpr quint8 kFrameState = 5;
} // namespace

UbloxBinaryMessageParser::UbloxBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), kFrameState, parent)
{
}

bool UbloxBinaryMessageParser::isChecksumValid() const
{
    const int n = buffer.size();
    const auto *b = reinterpret_cast<const uchar *>(buffer.constData());
    quint8 ckA = 0;
    quint8 ckB = 0;
    for (int i = 2; i < n - 2; ++i) {
        ckA = quint8(ckA + b[i]);
        ckB = quint8(ckB + ckA);
    }
    return ckA == b[n - 2] && ckB == b[n - 1];
}

bool UbloxBinaryMessageParser::countRawxSfrbx()
{
    const bool rxm = quint8(buffer.at(2)) == kClassRxm;
    const bool rawx = rxm && quint8(buffer.at(3)) == kIdRawx;
    const bool sfrbx = rxm && quint8(buffer.at(3)) == kIdSfrbx;
    if (isChecksumValid()) {
        if (rawx)
            ++rawxCount;
        else if (sfrbx)
            ++sfrbxCount;
        else
            return true;
        passOn();
        return true;
    }
    if (rawx)
        ++rawxBadCount;
    else if (sfrbx)
        ++sfrbxBadCount;
    ++checksumErrors;
    rescanFailedFrame();
    return false;
}

bool UbloxBinaryMessageParser::testFrame()
{
    return countRawxSfrbx();
}

bool UbloxBinaryMessageParser::parseHeader(const char *data, int, int &pos)
{
    if (state < 4) {
        buffer.append(data[pos++]);
        ++state;
        return true;
    }
    // Sync, class, id, length, the payload, CK_A CK_B: 8 bytes beside the payload.
    return !collectWord(quint8(data[pos++]), lengthBytes, payloadLength) || openFrame(int(payloadLength) + 8, 5);
}

} // namespace fixwatch
