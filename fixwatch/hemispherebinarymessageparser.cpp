#include "fixwatch/hemispherebinarymessageparser.h"

#include "support/numeric.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {'$', 'B', 'I', 'N'};
} // namespace

HemisphereBinaryMessageParser::HemisphereBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(parent)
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
    if (!isChecksumValid() || buffer.at(n - 2) != '\r' || buffer.at(n - 1) != '\n') {
        ++checksumErrors;
        rescanFailedFrame();
        return false;
    }
    passOn();
    return true;
}

int HemisphereBinaryMessageParser::parseSpan(const char *data, int n)
{
    for (int pos = 0; pos < n;) {
        if (state == 0) {
            pos = seekSyncByte(data, n, pos, kSync[0]);
            if (pos == n)
                break;
        }
        if (state < 4) {
            syncStep(kSync, int(sizeof kSync), quint8(data[pos++]));
            continue;
        }
        switch (state) {
        case 4:
            if (collectWord(quint8(data[pos++]), blockIdBytes, blockId))
                state = 5;
            break;
        case 5:
            // $BIN, block id, length, the data, checksum, CR LF: 12 bytes beside the data.
            if (collectWord(quint8(data[pos++]), lengthBytes, dataLength)
                && !openFrame(int(dataLength) + 12, 7))
                return pos;
            break;
        case 6:
            if (fillFrame(data, n, pos) == Fill::Last) {
                state = 0;
                if (!testFrame())
                    return pos;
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
