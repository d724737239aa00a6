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
    // sync and length: the family's sync bytes (static data, not copied), matched in states 0
    // .. length-1; fillState: the state in which the bytes of a frame laid out by openFrame are
    // filled in. The states between belong to the family's parseHeader.
    BinaryMessageParser(const quint8 *sync, int length, quint8 fillState, QObject *parent = nullptr);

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
    // The family's header states, after its sync bytes and before fillState: takes the bytes
    // they need from data[pos .. n), pos < n, and moves pos past them. False when the header
    // told a size no frame can have (openFrame refused it).
    virtual bool parseHeader(const char *data, int n, int &pos) = 0;
    // The frame is complete in the buffer: passed on (or let go) and true, or counted as bad
    // and its bytes searched again (rescanFailedFrame) and false.
    virtual bool testFrame() = 0;

    // The steps the families' state machines share. State 0 is the search in every family.

    // In state 0: the position of the next byte equal to first at or after pos, or n when the
    // rest holds none. Bytes between frames are passed over in one search.
    static int seekSyncByte(const char *data, int n, int pos, quint8 first);
    // States 0 .. length-1 match the family's sync bytes, one a state (see acceptSyncByte);
    // false, and nothing done, in any later state.
    bool syncStep(const quint8 *sync, int length, quint8 byte);

    // Keeps a byte of a little-endian 16-bit header field in the frame and in bytes; true once
    // both bytes are in, the field then in word.
    bool collectWord(quint8 byte, QByteArray &bytes, quint16 &word);
    // The header, up to position lastHeaderIndex, told the frame's size: the frame is laid out
    // and the machine goes on to its next state. A size that cannot be counted is no frame: the
    // search goes on from the byte after its first sync byte, and the result is false.
    bool openFrame(int frameSize, quint16 lastHeaderIndex);
    enum class Fill { More, Last, Overrun };
    // Copies the next bytes of a frame laid out at its size from data[pos ..), as many as the
    // frame lacks and the data holds, and moves pos past them: Last when the frame is complete;
    // Overrun, with one byte consumed, when the frame has no room left, the search then
    // resuming.
    Fill fillFrame(const char *data, int n, int &pos);
    // The frame in the buffer is good: passed on through the signal.
    void passOn();
    // The end of a frame of a family that passes on every good frame: passed on when valid,
    // else counted as a checksum error and searched again; the result is valid.
    bool acceptFrame(bool valid);
    // The frame in the buffer failed its check. A false sync inside another frame's bytes, or a
    // frame cut short, must not take the good frames behind it along: the search resumes at
    // the byte after this frame's first sync byte. The caller returns false next, which ends
    // the span.
    void rescanFailedFrame();

    quint8 state = 0;
    quint16 index = 0;
    quint32 checksumErrors = 0;
    QByteArray message;
    QByteArray buffer;

private:
    // Runs the family's state machine over data[0 .. n), n > 0, chunks coming in their order,
    // one at a time. Returns the bytes consumed: all n, or fewer when a frame failed its check
    // and asked for its bytes to be searched again (rescanFailedFrame); never 0.
    int parseSpan(const char *data, int n);
    void parseChunk(const QByteArray &chunk);
    // Runs the bytes of failed frames through the machine, before the rest of the chunk.
    void parseRescanned();

    const quint8 *syncBytes;
    const int syncLength;
    const quint8 frameState;
    bool isParsing = false;
    QList<QByteArray> pendingChunks;
    bool rescanPending = false;
};

} // namespace fixwatch
