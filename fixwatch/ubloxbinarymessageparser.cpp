#include "fixwatch/ubloxbinarymessageparser.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xB5, 0x62};
const quint8 kClassRxm = 0x02;
const quint8 kIdRawx = 0x15;
const quint8 kIdSfrbx = 0x13;
} // namespace

UbloxBinaryMessageParser::UbloxBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(parent)
{
}

bool UbloxBinaryMessageParser::isChecksumValid() const
{
    const int n = buffer.size();
    quint8 ckA = 0;
    quint8 ckB = 0;
    for (int i = 2; i < n - 2; ++i) {
        ckA = quint8(ckA + quint8(buffer.at(i)));
        ckB = quint8(ckB + ckA);
    }
    return ckA == quint8(buffer.at(n - 2)) && ckB == quint8(buffer.at(n - 1));
}

void UbloxBinaryMessageParser::countRawxSfrbx()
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
            return;
        passOn();
        return;
    }
    if (rawx)
        ++rawxBadCount;
    else if (sfrbx)
        ++sfrbxBadCount;
    ++checksumErrors;
}

void UbloxBinaryMessageParser::parseChunk(const QByteArray &chunk)
{
    for (const char c : chunk) {
        const quint8 byte = quint8(c);
        if (syncStep(kSync, int(sizeof kSync), byte))
            continue;
        switch (state) {
        case 2:
        case 3:
            buffer.append(char(byte));
            ++state;
            break;
        case 4:
            // Sync, class, id, length, the payload, CK_A CK_B: 8 bytes beside the payload.
            if (collectWord(byte, lengthBytes, payloadLength))
                openFrame(int(payloadLength) + 8, 5);
            break;
        case 5:
            if (fillFrame(byte) == Fill::Last) {
                state = 0;
                countRawxSfrbx();
            }
            break;
        default:
            state = 0;
            break;
        }
    }
}

} // namespace fixwatch
