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

int NovatelBinaryMessageParser::parseSpan(const char *data, int n)
{
    for (int pos = 0; pos < n;) {
        if (state == 0) {
            pos = seekSyncByte(data, n, pos, kSync[0]);
            if (pos == n)
                break;
        }
        if (state < 3) {
            syncStep(kSync, int(sizeof kSync), quint8(data[pos++]));
            continue;
        }
        switch (state) {
        case 3: {
            const quint8 byte = quint8(data[pos++]);
            buffer.append(char(byte));
            index = 3;
            // The header length comes from the wire; it is one byte, so the buffer stays small.
            buffer.resize(byte);
            state = 4;
            break;
        }
        case 4:
            if (fillFrame(data, n, pos) == Fill::Last) {
                // Header, body and CRC: a frame too long to count is dropped here rather than
                // cut to a wrapped size.
                if (!openFrame(messageLength() + int(buffer.size()) + 4, index))
                    return pos;
            }
            break;
        case 5:
            if (fillFrame(data, n, pos) == Fill::Last) {
                state = 0;
                if (isCrcValid()) {
                    passOn();
                } else {
                    ++checksumErrors;
                    rescanFailedFrame();
                    return pos;
                }
            }
            break;
        default:
            state = 0;
            ++pos;
            break;
        }
    }
    return n;
}

} // namespace fixwatch
