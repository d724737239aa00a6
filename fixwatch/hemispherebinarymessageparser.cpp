#include "fixwatch/hemispherebinarymessageparser.h"

#include "fixwatch/framing.h"
#include "support/numeric.h"

namespace fixwatch {

HemisphereBinaryMessageParser::HemisphereBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(parent)
{
}

void HemisphereBinaryMessageParser::parseBinaryMessage(QByteArray chunk)
{
    queueAndParse(chunk);
}

bool HemisphereBinaryMessageParser::isChecksumValid() const
{
    const int n = buffer.size();
    const quint16 sum = quint16(::sumBytes(buffer, 8, n - 12));
    const quint16 stored = quint16(quint8(buffer.at(n - 4)) | (quint8(buffer.at(n - 3)) << 8));
    return sum == stored;
}

void HemisphereBinaryMessageParser::testFrame()
{
    const int n = buffer.size();
    if (!isChecksumValid() || buffer.at(n - 2) != '\r' || buffer.at(n - 1) != '\n') {
        ++checksumErrors;
        return;
    }
    message = buffer;
    emit parsingProcessIsFinished();
}

void HemisphereBinaryMessageParser::parseChunk(const QByteArray &chunk)
{
    for (const char c : chunk) {
        const quint8 byte = quint8(c);
        switch (state) {
        case 0:
            acceptSyncByte('$', byte, state, buffer, true);
            break;
        case 1:
            acceptSyncByte('B', byte, state, buffer, false);
            break;
        case 2:
            acceptSyncByte('I', byte, state, buffer, false);
            break;
        case 3:
            acceptSyncByte('N', byte, state, buffer, false);
            break;
        case 4:
            buffer.append(char(byte));
            blockIdBytes.append(char(byte));
            if (blockIdBytes.size() == 2) {
                blockId = quint16(quint8(blockIdBytes.at(0)) | (quint8(blockIdBytes.at(1)) << 8));
                blockIdBytes.clear();
                state = 5;
            }
            break;
        case 5:
            buffer.append(char(byte));
            lengthBytes.append(char(byte));
            if (lengthBytes.size() == 2) {
                dataLength = quint16(quint8(lengthBytes.at(0)) | (quint8(lengthBytes.at(1)) << 8));
                lengthBytes.clear();
                // A declared length whose frame cannot be counted in 16 bits is no frame this
                // receiver sends; dropping it here lets the search go on with the next byte
                // instead of the position counter wrapping and the frame never completing.
                if (int(dataLength) + 12 > maxFrameSize) {
                    state = 0;
                    break;
                }
                buffer.resize(int(dataLength) + 12);
                index = 7;
                state = 6;
            }
            break;
        case 6:
            ++index;
            buffer[index] = char(byte);
            if (index == buffer.size() - 1) {
                state = 0;
                testFrame();
            }
            break;
        default:
            state = 0;
            break;
        }
    }
}

} // namespace fixwatch
