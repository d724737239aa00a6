#pragma once

#include "support/frameendqueue.h"
#include "support/parserwindow.h"

#include <QByteArray>
#include <QList>
#include <QObject>

namespace fixwatch {

// Common base of the receiver-frame parsers. Chunks are queued so that a chunk handed in from
// inside a receiver of a parser's signal is parsed after the current one, by the outer call,
// instead of running the search re-entrantly while it is half way through a frame.
//
// Every position whose bytes read as the family's sync bytes starts a frame, a byte that
// breaks a sync sequence being tried as the first byte of the next. A start whose header
// cannot be a frame, or whose frame fails its check, gives up its first byte only: the search
// goes on from the byte after it, so that line noise or a frame cut short does not take the
// good frames behind it along. A frame that passes is taken whole.
//
// A start whose length field was damaged would hold everything behind it until that many
// bytes (up to 64 KiB) had come. So every frame header behind the search's start is followed
// as the bytes come, its check judged from checks kept running over the bytes held: a frame
// found whole and passing its check inside a start still open is taken at its own last byte,
// and that start (with every other one still open before the frame) is given up. A frame
// passes as before wherever no other frame passing its check ends inside it; each header is
// judged once, so the work is a few steps a byte, whatever the bytes.
class BinaryMessageParser : public QObject
{
    Q_OBJECT
public:
    // Positions in a frame are counted in 16 bits, so no frame may be longer than this.
    static constexpr int maxFrameSize = 65536;

    // The last validated frame, whole; valid while the parser's signal is being delivered.
    const QByteArray &lastMessage() const { return message; }
    quint32 checksumErrorCount() const { return checksumErrors; }
    // Bytes received and not yet settled (part of a frame that may still come whole).
    qint64 heldBytes() const { return windowEnd() - cursor; }
    // Steps of the search since construction: bytes taken in, scanned or passed over, and
    // starts and headers judged. Bounded by a few a byte received, whatever the bytes.
    quint64 searchWork() const { return work; }

public slots:
    virtual void parseBinaryMessage(QByteArray chunk);
    // No more bytes will come (the port closed): what is held is searched as if the stream
    // ended here, every frame that came whole is passed on, and the bytes that come next are a
    // new stream. From inside a receiver of the signal it takes
    // effect after the chunks handed in before it.
    void finish();

signals:
    void parsingProcessIsFinished();

protected:
    // sync and length: the family's sync bytes (static data, not copied).
    BinaryMessageParser(const quint8 *sync, int length, QObject *parent = nullptr);

    // What frameSize answers besides a size.
    static constexpr int kSizeOpen = 0; // the header lacks bytes yet
    static constexpr int kNoFrame = -1; // the header cannot start a frame

    // The size of the frame whose first `have` bytes are at p, its sync bytes matched: read
    // from its header alone, never from bytes past `have`.
    virtual int frameSize(const uchar *p, qint64 have) const = 0;
    // The family's running check over bytes p[0 .. n), the first at stream position at:
    // out[i] is the check of every byte up to p[i], going on from `before`.
    virtual void runChecks(const uchar *p, qsizetype n, qint64 at, quint32 before, quint32 *out) const = 0;
    // Whether the frame of `size` bytes at stream position start passes its check; its bytes
    // are all held.
    virtual bool checkHolds(qint64 start, int size) const = 0;
    // A frame passed its check where the search stands: passed on by default.
    virtual void takeFrame(const char *frame, int size);
    // A frame failed its check where the search stands: counted by default.
    virtual void countFailure(const char *frame, int size);

    void passOn(const char *frame, int size);
    // The running check of the bytes before stream position pos, and a byte held.
    quint32 checkBefore(qint64 pos) const { return checks[size_t(pos - base)]; }
    quint8 byteAt(qint64 pos) const { return quint8(window.constData()[pos - base]); }

    quint32 checksumErrors = 0;
    QByteArray message;

private:
    // What the bytes up to a limit say of a start.
    enum class Verdict { Open, Fails, FailsCheck, Passes };
    struct Pending
    {
        QByteArray chunk;
        bool finish = false;
    };

    qint64 windowEnd() const { return base + qint64(window.size()); }
    const char *ptr(qint64 pos) const { return window.constData() + (pos - base); }

    void append(const char *p, qsizetype n);
    // Settles what the bytes at hand settle; with `ending`, as if no more bytes would come.
    void run(bool ending);
    void findHeaders();
    // Size of the frame a start announces with the bytes up to limit, kSizeOpen or kNoFrame.
    int headerAt(qint64 start, qint64 limit) const;
    Verdict judge(qint64 start, qint64 limit, int *size);
    // Settles starts from the search's position on while the bytes up to limit decide them;
    // starts before openBefore that those bytes leave open are given up.
    void walk(qint64 limit, qint64 openBefore);
    void trimWindow();

    const quint8 *syncBytes;
    const int syncLength;
    bool isParsing = false;
    QList<Pending> pendingChunks;

    // The bytes not settled yet, from stream position base on, and the family's running
    // check: checks[i] is the check of every byte before window index i.
    QByteArray window;
    WindowFold<quint32> checks;
    qint64 base = 0;
    // Stream position of the search: every byte before it is passed on or passed over.
    qint64 cursor = 0;
    // Headers are looked for from here on.
    qint64 headerScan = 0;
    // The frames of the headers found ahead, by the end of their frames.
    FrameEndQueue headers;
    quint64 work = 0;
};

} // namespace fixwatch
