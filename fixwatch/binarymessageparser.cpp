#include "fixwatch/binarymessageparser.h"

#include "fixwatch/framing.h"

#include <cstring>

namespace fixwatch {

BinaryMessageParser::BinaryMessageParser(const quint8 *sync, int length, quint8 fillState, QObject *parent)
    : QObject(parent)
    , syncBytes(sync)
    , syncLength(length)
    , frameState(fillState)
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

void BinaryMessageParser::parseChunk(const QByteArray &chunk)
{
    const char *data = chunk.constData();
    const int n = int(chunk.size());
    for (int pos = 0; pos < n;) {
        pos += parseSpan(data + pos, n - pos);
        if (rescanPending)
            parseRescanned();
    }
}

void BinaryMessageParser::parseRescanned()
{
    // The search starts afresh here, so a frame failing among these bytes began among them and
    // its bytes are the last ones parsed: stepping back to the byte after its first sync byte
    // puts them in front of the rest without copying. The work stays one flat array, so a long
    // run of failures cannot deepen the stack.
    const QByteArray work = buffer.mid(1);
    const int n = int(work.size());
    int pos = 0;
    rescanPending = false;
    while (pos < n) {
        pos += parseSpan(work.constData() + pos, n - pos);
        if (rescanPending) {
            rescanPending = false;
            pos -= int(buffer.size()) - 1;
        }
    }
}

int BinaryMessageParser::parseSpan(const char *data, int n)
{
    for (int pos = 0; pos < n;) {
        if (state == 0) {
            pos = seekSyncByte(data, n, pos, syncBytes[0]);
            if (pos == n)
                break;
        }
        if (state < syncLength) {
            syncStep(syncBytes, syncLength, quint8(data[pos++]));
            continue;
        }
        if (state == frameState) {
            if (fillFrame(data, n, pos) == Fill::Last) {
                state = 0;
                if (!testFrame())
                    return pos;
            }
        } else if (state > frameState) {
            // No family goes past its frame: the search starts again.
            state = 0;
            ++pos;
        } else if (!parseHeader(data, n, pos)) {
            return pos;
        }
    }
    return n;
}

int BinaryMessageParser::seekSyncByte(const char *data, int n, int pos, quint8 first)
{
    const void *hit = std::memchr(data + pos, first, size_t(n - pos));
    return hit ? int(static_cast<const char *>(hit) - data) : n;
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

bool BinaryMessageParser::openFrame(int frameSize, quint16 lastHeaderIndex)
{
    // A declared length whose frame cannot be counted in 16 bits is no frame a receiver sends;
    // dropping it here lets the search go on instead of the position counter wrapping and the
    // frame never completing.
    if (frameSize > maxFrameSize) {
        state = 0;
        rescanFailedFrame();
        return false;
    }
    buffer.resize(frameSize);
    index = lastHeaderIndex;
    ++state;
    return true;
}

BinaryMessageParser::Fill BinaryMessageParser::fillFrame(const char *data, int n, int &pos)
{
    const int size = int(buffer.size());
    if (int(index) + 1 >= size) {
        ++pos;
        state = 0;
        return Fill::Overrun;
    }
    const int take = qMin(size - 1 - int(index), n - pos);
    std::memcpy(buffer.data() + index + 1, data + pos, size_t(take));
    index = quint16(index + take);
    pos += take;
    return int(index) == size - 1 ? Fill::Last : Fill::More;
}

void BinaryMessageParser::passOn()
{
    message = buffer;
    emit parsingProcessIsFinished();
}

bool BinaryMessageParser::acceptFrame(bool valid)
{
    if (!valid) {
        ++checksumErrors;
        rescanFailedFrame();
        return false;
    }
    passOn();
    return true;
}

void BinaryMessageParser::rescanFailedFrame()
{
    // The failed frame stays in the buffer until the search finds the next sync byte, which
    // parseRescanned does before anything else.
    rescanPending = true;
}

} // namespace fixwatch
