#include "fixwatch/binarymessageparser.h"

#include "fixwatch/framing.h"

namespace fixwatch {

BinaryMessageParser::BinaryMessageParser(QObject *parent)
    : QObject(parent)
{
}

void BinaryMessageParser::parseBinaryMessage(QByteArray chunk)
{
    pendingChunks.append(chunk);
    if (isParsing)
        return;
    isParsing = true;
    while (!pendingChunks.isEmpty()) {
        const QByteArray next = pendingChunks.takeFirst();
        parseChunk(next);
    }
    isParsing = false;
}

bool BinaryMessageParser::syncStep(const quint8 *sync, int length, quint8 byte)
{
    if (state >= length)
        return false;
    acceptSyncByte(sync[state], byte, state, buffer, state == 0);
    return true;
}

bool BinaryMessageParser::collectWord(quint8 byte, QByteArray &bytes, quint16 &word)
{
    buffer.append(char(byte));
    bytes.append(char(byte));
    if (bytes.size() < 2)
        return false;
    word = quint16(quint8(bytes.at(0)) | (quint8(bytes.at(1)) << 8));
    bytes.clear();
    return true;
}

void BinaryMessageParser::openFrame(int frameSize, quint16 lastHeaderIndex)
{
    // A declared length whose frame cannot be counted in 16 bits is no frame a receiver sends;
    // dropping it here lets the search go on with the next byte instead of the position
    // counter wrapping and the frame never completing.
    if (frameSize > maxFrameSize) {
        state = 0;
        return;
    }
    buffer.resize(frameSize);
    index = lastHeaderIndex;
    ++state;
}

BinaryMessageParser::Fill BinaryMessageParser::fillFrame(quint8 byte)
{
    ++index;
    if (index >= buffer.size()) {
        state = 0;
        return Fill::Overrun;
    }
    buffer[index] = char(byte);
    return index == buffer.size() - 1 ? Fill::Last : Fill::More;
}

void BinaryMessageParser::passOn()
{
    message = buffer;
    emit parsingProcessIsFinished();
}

} // namespace fixwatch
