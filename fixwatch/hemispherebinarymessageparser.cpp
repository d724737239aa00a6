#include "fixwatch/hemispherebinarymessageparser.h"

#include "support/numeric.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {'$', 'B', 'I', 'N'};
// States 4 and 5 collect the block id and the data length.
constexpr quint8 kFrameState = 6;
} // namespace

HemisphereBinaryMessageParser::HemisphereBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), kFrameState, parent)
{
}

bool HemisphereBinaryMessageParser::isChecksumValid() const
{
    const int n = buffer.size();
    const quint16 sum = quint16(::sumBytes(buffer, 8, n - 12));
    const quint16 stored = quint16(quint8(buffer.at(n - 4)) | (quint8(buffer.at(n - 3)) << 8));
    return sum == stored;
}

bool HemisphereBinaryMessageParser::testFrame()
{
    const int n = buffer.size();
    return acceptFrame(isChecksumValid() && buffer.at(n - 2) == '\r' && buffer.at(n - 1) == '\n');
}

bool HemisphereBinaryMessageParser::parseHeader(const char *data, int, int &pos)
{
    if (state == 4) {
        if (collectWord(quint8(data[pos++]), blockIdBytes, blockId))
            state = 5;
        return true;
    }
    // $BIN, block id, length, the data, checksum, CR LF: 12 bytes beside the data.
    return !collectWord(quint8(data[pos++]), lengthBytes, dataLength) || openFrame(int(dataLength) + 12, 7);
}

} // namespace fixwatch
