#include "fixwatch/novatelbinarymessageparser.h"

#include "fixwatch/framing.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {0xAA, 0x44, 0x12};
// State 3 takes the header length, state 4 the rest of the header.
constexpr quint8 kFrameState = 5;
} // namespace

NovatelBinaryMessageParser::NovatelBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), kFrameState, parent)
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

bool NovatelBinaryMessageParser::testFrame()
{
    return acceptFrame(isCrcValid());
}

bool NovatelBinaryMessageParser::parseHeader(const char *data, int n, int &pos)
{
    if (state == 3) {
        const quint8 byte = quint8(data[pos++]);
        buffer.append(char(byte));
        index = 3;
        // The header length comes from the wire; it is one byte, so the buffer stays small.
        buffer.resize(byte);
        state = 4;
        return true;
    }
    // Header, body and CRC: a frame too long to count is dropped here rather than cut to a
    // wrapped size.
    return fillFrame(data, n, pos) != Fill::Last || openFrame(messageLength() + int(buffer.size()) + 4, index);
}

} // namespace fixwatch
