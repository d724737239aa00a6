#pragma once

#include "link/binarypackageparser.h"
#include "support/frameendqueue.h"
#include "support/parserwindow.h"

#include <cstring>

// The search of the parsers whose packages announce their own length in a header: it keeps the
// bytes not settled yet in a window and settles each start by what the bytes at hand say of it.
// A start that turns out to be none (a header byte wrong, a package failing its check, cut short)
// gives up its first byte only: the search goes on from the byte after it, so that line noise or
// a package cut short does not take the good packages behind it along. A package that passes is
// taken whole.
//
// A start whose length was damaged would hold everything behind it until that many bytes had
// come. So a parser whose lengths run far (a length word) follows every package header behind
// the search's start as the bytes come, each judged once, with a running check over the window:
// a package found whole and passing its check inside a start that has not settled yet is taken
// at its own last byte, and that start (with every other one still open before it) is given up.
// A package passes as before wherever no other package passing its check ends inside it; the
// work is a few steps a byte, whatever the bytes. A parser whose starts all settle within a few
// dozen bytes needs no such rule, and follows no headers: a good package of its own would be
// given up for a false one its bytes hold by chance.
class WindowPackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit WindowPackageParser(QObject *parent = nullptr);

    void reset() override;
    void parse(const QByteArray &chunk) override;
    void finish() override;

    // Steps of the search since construction: bytes checked, scanned or passed over, and
    // starts and headers judged. Bounded by a few a byte received, whatever the bytes.
    quint64 searchWork() const { return m_work; }

protected:
    // What the bytes at hand say of a start.
    enum class Verdict { Open, Fails, FailsSum, Passes };

    qint64 windowEnd() const { return m_base + qint64(m_window.size()); }
    qint64 windowBase() const { return m_base; }
    qint64 cursor() const { return m_cursor; }
    quint8 at(qint64 pos) const { return quint8(m_window.constData()[pos - m_base]); }
    const char *ptr(qint64 pos) const { return m_window.constData() + (pos - m_base); }
    void addWork(quint64 steps) { m_work += steps; }

    // First position in [from, end) whose byte may start a package, or end.
    virtual qint64 findStart(qint64 from, qint64 end) const = 0;
    // What the bytes up to `limit` say of the start: where that was decided and, for a package
    // that passes, its size.
    virtual Verdict judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size) = 0;
    // Looks for package headers from headerScan() on and tells each with addHeader(); by
    // default there are none to follow.
    virtual void findHeaders() {}
    // The running check of the package of `size` bytes at `start`, lying whole in the window
    // (asked only of headers told with addHeader()).
    virtual bool packageHolds(qint64, int) { return false; }
    // The parser's state for the open start at the search's position.
    virtual quint8 openState(qint64 start) const = 0;
    // Bytes came at the window's end, already in it; the running check takes them in.
    virtual void appended(const char *p, qsizetype n) = 0;
    // The window lost its first `dead` bytes, or all of them.
    virtual void trimmed(qsizetype dead) = 0;
    virtual void windowDropped() {}
    // The bytes of a package that passed, as handed on.
    virtual QByteArray take(qint64 start, int size) { return QByteArray(ptr(start), size); }
    // A package of `size` bytes at `start`, lying whole in the window, failed its check; it is
    // given up after this. A receiver told of it from here may reset the parser.
    virtual void failedCheck(qint64, int) {}

    // Calls each(pos) for every byte equal to `byte` from `from` to before `end`, in order;
    // returns where a later scan goes on.
    template<typename Each>
    qint64 forEachByte(quint8 byte, qint64 from, qint64 end, Each each)
    {
        while (from < end) {
            const void *hit = std::memchr(ptr(from), byte, size_t(end - from));
            if (!hit) {
                addWork(quint64(end - from));
                return end;
            }
            const qint64 pos = from + (static_cast<const char *>(hit) - ptr(from));
            addWork(quint64(pos - from + 1));
            from = pos + 1;
            each(pos);
        }
        return from;
    }

    qint64 headerScan() const { return m_headerScan; }
    void setHeaderScan(qint64 pos) { m_headerScan = pos; }
    // A header at `start` announcing a package whose last byte is at `end`.
    void addHeader(qint64 start, qint64 end);

private:
    void append(const char *p, qsizetype n);
    // Settles what the bytes at hand settle; with `ending`, as if no more bytes would come.
    void run(bool ending);
    // Settles starts from the search's position on while the bytes up to `limit` decide them.
    // Starts before `openBefore` that those bytes leave open are given up. False when a
    // receiver reset the parser.
    bool walk(qint64 limit, qint64 openBefore);
    void dropWindow(qint64 from);
    void trimWindow();

    // The bytes not settled yet, from stream position m_base on.
    QByteArray m_window;
    qint64 m_base = 0;
    // Stream position of the search: every byte before it is emitted or skipped.
    qint64 m_cursor = 0;
    // Headers are looked for from here on.
    qint64 m_headerScan = 0;
    // Stream position of the byte whose arrival settled the last start: the moment a package
    // is handed on, byte by byte. A receiver that resets the parser then drops what had come
    // by that byte; what came after it is searched afresh.
    qint64 m_clock = -1;
    // Headers ahead, by the end of their packages (and their start).
    FrameEndQueue m_headers;
    quint64 m_work = 0;
    // Bytes handed in by a receiver while the search runs.
    QByteArray m_later;
    bool m_running = false;
    bool m_resetInRun = false;
};
