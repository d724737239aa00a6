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

void HemisphereBinaryMessageParser::testFrame()
{
    const int n = buffer.size();
    if (!isChecksumValid() || buffer.at(n - 2) != '\r' || buffer.at(n - 1) != '\n') {
        ++checksumErrors;
        return;
    }
    passOn();
}

void HemisphereBinaryMessageParser::parseChunk(const QByteArray &chunk)
{
    for (const char c : chunk) {
        const quint8 byte = quint8(c);
        if (syncStep(kSync, int(sizeof kSync), byte))
            continue;
        switch (state) {
        case 4:
            if (collectWord(byte, blockIdBytes, blockId))
                state = 5;
            break;
        case 5:
            // $BIN, block id, length, the data, checksum, CR LF: 12 bytes beside the data.
            if (collectWord(byte, lengthBytes, dataLength))
                openFrame(int(dataLength) + 12, 7);
            break;
        case 6:
            if (fillFrame(byte) == Fill::Last) {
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
