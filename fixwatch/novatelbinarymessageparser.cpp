#include "fixwatch/novatelbinarymessageparser.h"

#include "fixwatch/framing.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xAA, 0x44, 0x12};
} // namespace

NovatelBinaryMessageParser::NovatelBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(parent)
{
}

quint16 NovatelBinaryMessageParser::messageLength() const
{
    if (buffer.size() < 10)
        return 0;
    return quint16(quint8(buffer.at(8)) | (quint8(buffer.at(9)) << 8));
}

bool NovatelBinaryMessageParser::isCrcValid() const
{
    const int n = buffer.size();
    if (n < 4)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(buffer.constData());
    const quint32 stored = quint32(b[n - 4]) | (quint32(b[n - 3]) << 8) | (quint32(b[n - 2]) << 16)
                           | (quint32(b[n - 1]) << 24);
    return novatelCrc32(n - 4, b) == stored;
}

void NovatelBinaryMessageParser::parseChunk(const QByteArray &chunk)
{
    for (const char c : chunk) {
        const quint8 byte = quint8(c);
        if (syncStep(kSync, int(sizeof kSync), byte))
            continue;
        switch (state) {
        case 3:
            buffer.append(char(byte));
            index = 3;
            // The header length comes from the wire; it is one byte, so the buffer stays small.
            buffer.resize(byte);
            state = 4;
            break;
        case 4:
            if (fillFrame(byte) == Fill::Last) {
                // Header, body and CRC: a frame too long to count is dropped here rather than
                // cut to a wrapped size.
                openFrame(messageLength() + int(buffer.size()) + 4, index);
            }
            break;
        case 5:
            if (fillFrame(byte) == Fill::Last) {
                state = 0;
                if (isCrcValid())
                    passOn();
                else
                    ++checksumErrors;
            }
            break;
        default:
            state = 0;
            break;
        }
    }
}

} // namespace fixwatch
