#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

namespace fixwatch {

// Common base of the receiver-frame parsers. Chunks are queued so that a chunk handed in from
// inside a receiver of a parser's signal is parsed after the current one, by the outer call,
// instead of running the state machine re-entrantly while it is half way through a frame.
class BinaryMessageParser : public QObject
{
    Q_OBJECT
public:
    explicit BinaryMessageParser(QObject *parent = nullptr);

    // Positions are counted in 16 bits, so no frame may be longer than this.
    static constexpr int maxFrameSize = 65536;

    // The last validated frame, whole; valid while the parser's signal is being delivered.
    const QByteArray &lastMessage() const { return message; }
    quint32 checksumErrorCount() const { return checksumErrors; }

public slots:
    virtual void parseBinaryMessage(QByteArray chunk);

signals:
    void parsingProcessIsFinished();

protected:
    // Runs the family's state machine over one chunk; chunks come in their order, one at a time.
    virtual void parseChunk(const QByteArray &chunk) = 0;

    // The steps the families' state machines share. State 0 is the search in every family.

    // States 0 .. length-1 match the family's sync bytes, one a state (see acceptSyncByte);
    // false, and nothing done, in any later state.
    bool syncStep(const quint8 *sync, int length, quint8 byte);

    // Keeps a byte of a little-endian 16-bit header field in the frame and in bytes; true once
    // both bytes are in, the field then in word.
    bool collectWord(quint8 byte, QByteArray &bytes, quint16 &word);
    // The header, up to position lastHeaderIndex, told the frame's size: the frame is laid out
    // and the machine goes on to its next state, or, when the size cannot be counted, the
    // search goes on with the next byte.
    void openFrame(int frameSize, quint16 lastHeaderIndex);
    enum class Fill { More, Last, Overrun };
    // Writes the byte at the next position of a frame laid out at its size: Last for the
    // frame's last byte; Overrun when the frame has no room left, the search then resuming.
    Fill fillFrame(quint8 byte);
    // The frame in the buffer is good: passed on through the signal.
    void passOn();

    quint8 state = 0;
    quint16 index = 0;
    quint32 checksumErrors = 0;
    QByteArray message;
    QByteArray buffer;

private:
    bool isParsing = false;
    QList<QByteArray> pendingChunks;
};

} // namespace fixwatch
