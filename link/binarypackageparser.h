#pragma once

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <cstring>

// Base of the stream parsers: bytes go in in chunks of any size, whole packages come out
// through parsed(), one signal each, while the chunk is consumed. State and a partial
// package carry over from one chunk to the next.
class BinaryPackageParser : public QObject
{
    Q_OBJECT
public:
    // What happened to the bytes fed since construction or resetCounters(), so that a person
    // can see why data is missing. Every byte received ends up in exactly one of: an emitted
    // package, the skipped bytes, or the package still being assembled (pendingBytes()).
    struct Counters
    {
        quint64 bytesReceived = 0;
        quint64 packagesEmitted = 0;
        quint64 sumErrors = 0;    // complete packages dropped for a bad checksum or CRC
        quint64 bytesSkipped = 0; // bytes searched past, or dropped with a rejected package
    };

    explicit BinaryPackageParser(QObject *parent = nullptr);

    // Drops a partial package, and packets held back for pairing, and searches from the next
    // byte.
    virtual void reset();
    // No more bytes will come (a stop, a closed link, the end of a file): what is held is
    // searched as if the stream ended here, and every package that came whole goes out.
    // Parsers that hold nothing a later byte could still complete need do nothing.
    virtual void finish() {}

    void setSynchronise(bool flag) { m_synchronise = flag; }
    bool synchronise() const { return m_synchronise; }
    quint8 state() const { return m_state; }

    const Counters &counters() const { return m_counters; }
    void resetCounters() { m_counters = Counters(); }
    // Bytes consumed by the package under assembly (and packets held back for pairing).
    quint64 pendingBytes() const { return m_pending + m_held; }

    // For a receiver that has connected parsed() to a signal of its own (the connection
    // given): while that connection is parsed()'s only one and would be called directly, a
    // package goes straight to forward(target, package), which emits that signal, instead of
    // through a second signal. A null target ends it.
    using Forward = void (*)(QObject *target, const QByteArray &package);
    void setForward(QObject *target, Forward forward, const QMetaObject::Connection &connection);

public slots:
    virtual void parse(const QByteArray &chunk) = 0;

signals:
    void parsed(const QByteArray &package);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

    // A search byte that starts nothing.
    void skipByte() { ++m_counters.bytesSkipped; }
    // The package under assembly is given up: its bytes count as skipped.
    void dropPending()
    {
        m_counters.bytesSkipped += m_pending;
        m_pending = 0;
    }
    // Settles the package's bytes out of the pending count, then emits it. Callers finish
    // their own state first: a receiver may reset the parser from inside the signal.
    void emitPackage(const QByteArray &package);

    // The steps the makers' state machines share. State 0 is the search in every parser.

    // Counts the chunk in, then hands its bytes to step one by one; bytes a failed package
    // gives back (giveBackPackage) go through step before the rest of the chunk.
    template<typename Step>
    void feed(const QByteArray &chunk, Step step)
    {
        feed(chunk, step, noRun, noRun);
    }
    // The same, in runs where a parser can tell them: while searching (state 0), seek(p, n)
    // gives how many of the n bytes at p cannot start a package, and they are passed over as
    // skipped in one go; in a package, take(p, n) may store a run of its body at once and
    // gives how many bytes it took (never the package's last byte, which step finishes).
    template<typename Step, typename Seek, typename Take>
    void feed(const QByteArray &chunk, Step step, Seek seek, Take take)
    {
        m_counters.bytesReceived += quint64(chunk.size());
        const char *p = chunk.constData();
        const qsizetype n = chunk.size();
        qsizetype i = 0;
        while (i < n) {
            i += runBytes(p + i, n - i, step, seek, take);
            if (!m_givenBack.isEmpty())
                feedGivenBack(step, seek, take);
        }
    }
    // Runs the bytes given back by failed packages through step. A package failing among them
    // puts its own bytes in front of the rest; the work stays one flat array, so a long run of
    // failures cannot deepen the stack. A receiver that resets the parser meanwhile drops what
    // is left of them with the rest of the parser's state.
    template<typename Step>
    void feedGivenBack(Step step)
    {
        auto none = noRun;
        feedGivenBack(step, none, none);
    }
    template<typename Step, typename Seek, typename Take>
    void feedGivenBack(Step &step, Seek &seek, Take &take)
    {
        const quint64 resets = m_resets;
        QByteArray work;
        qsizetype pos = 0;
        while (!m_givenBack.isEmpty()) {
            QByteArray next;
            next.swap(m_givenBack);
            next.append(work.constData() + pos, work.size() - pos);
            work.swap(next);
            pos = 0;
            while (pos < work.size() && m_givenBack.isEmpty()) {
                pos += runBytes(work.constData() + pos, work.size() - pos, step, seek, take);
                if (m_resets != resets) {
                    m_counters.bytesSkipped += quint64(work.size() - pos);
                    m_givenBack.clear();
                    return;
                }
            }
        }
    }
    // A seek or take that passes nothing in a run: every byte goes to step.
    static qsizetype noRun(const char *, qsizetype) { return 0; }
    // Feeds bytes until they are used up, or a step gives bytes back or resets the parser;
    // returns how many were used.
    template<typename Step, typename Seek, typename Take>
    qsizetype runBytes(const char *p, qsizetype n, Step &step, Seek &seek, Take &take)
    {
        const quint64 resets = m_resets;
        // Bytes before this position are given-back ones still being searched again.
        qsizetype rescanEnd = 0;
        qsizetype i = 0;
        while (i < n) {
            if (m_state == 0) {
                const qsizetype skip = seek(p + i, n - i);
                if (m_seekRescanEnd != 0) {
                    rescanEnd = qMax(rescanEnd, i + m_seekRescanEnd);
                    m_seekRescanEnd = 0;
                }
                m_counters.bytesSkipped += quint64(skip);
                i += skip;
                if (i == n)
                    break;
            } else if (const qsizetype taken = take(p + i, n - i)) {
                i += taken;
                continue;
            }
            step(quint8(p[i++]));
            if (m_rescanLength != 0) {
                const qsizetype length = m_rescanLength;
                m_rescanLength = 0;
                if (length <= i && std::memcmp(m_buffer.constData() + 1, p + i - length, size_t(length)) == 0) {
                    // The failed package's bytes are still right behind us: the search goes
                    // back over them where they lie instead of over a copy.
                    rescanEnd = qMax(rescanEnd, i);
                    i -= length;
                } else {
                    // They came (partly) from earlier bytes: a copy goes ahead of the given-back
                    // bytes not searched yet, as feedGivenBack expects them.
                    m_givenBack = m_buffer.mid(1, length);
                    if (i < rescanEnd) {
                        m_givenBack.append(p + i, rescanEnd - i);
                        i = rescanEnd;
                    }
                    break;
                }
            }
            if (m_resets != resets) {
                // A reset drops the given-back bytes not searched yet.
                if (i < rescanEnd) {
                    m_counters.bytesSkipped += quint64(rescanEnd - i);
                    i = rescanEnd;
                }
                break;
            }
        }
        return i;
    }
    // Bytes of a failed package given back by a step called outside runBytes, copied out for
    // feedGivenBack.
    void collectGivenBack()
    {
        if (m_rescanLength != 0) {
            m_givenBack = m_buffer.mid(1, m_rescanLength);
            m_rescanLength = 0;
        }
    }
    // A start byte found: the new package begins with it.
    void startPackage(quint8 b, quint8 nextState = 1)
    {
        // Emptied keeping its memory (clear() would free it): a stream starts packages, true
        // and false, at nearly every sync byte.
        m_buffer.resize(0);
        m_buffer.append(char(b));
        m_state = nextState;
        m_pending = 1;
    }
    // A byte of the package under assembly, kept as it came.
    void takeByte(quint8 b)
    {
        ++m_pending;
        m_buffer.append(char(b));
    }
    // A header byte with one allowed value: on to the next state with it, or the start is no
    // package. Then the bytes after its first one, this byte included, are searched again: a
    // repeated sync byte ("55 55 55 4E ..."), or a package whose start cut the one before it
    // short, begins among them.
    void expectByte(quint8 b, quint8 expected)
    {
        ++m_pending;
        m_buffer.append(char(b));
        if (b == expected)
            ++m_state;
        else
            giveBackPackage();
    }
    // The package under assembly is given up and the search starts again.
    void abandonPackage()
    {
        m_state = 0;
        dropPending();
    }
    // A complete package failed its checksum or CRC.
    void rejectPackage()
    {
        ++m_counters.sumErrors;
        dropPending();
    }
    // The package under assembly is no package (it failed its check, or its header cannot be
    // one): its start byte is passed over and the search goes on from the byte after it, so
    // that a false start inside other bytes, or a package cut short, does not take the good
    // packages behind it along. The bytes after the start are counted again as they are
    // searched.
    void giveBackPackage()
    {
        m_state = 0;
        ++m_counters.bytesSkipped;
        m_pending = 0;
        // Left in the buffer until the step returns: runBytes searches them again in place
        // when the package lies whole in the bytes it is feeding.
        m_rescanLength = m_buffer.size() - 1;
    }
    // A complete package failed its checksum or CRC; its bytes are searched again.
    void rejectAndRescan()
    {
        ++m_counters.sumErrors;
        giveBackPackage();
    }
    // Writes the next byte of a package whose size is already set, at ++m_writePos. False
    // when the package has no room for it: the package is then given up, this byte included.
    bool storeByte(quint8 b)
    {
        ++m_pending;
        ++m_writePos;
        if (m_writePos >= m_buffer.size()) {
            abandonPackage();
            return false;
        }
        m_buffer.data()[m_writePos] = char(b);
        return true;
    }

    // Pairing of fixed-size packets for the parsers with the synchronise option: when the flag
    // is set, output starts only once two packets have arrived back to back.
    void countSyncByte() { ++m_syncByteCount; }
    void passThroughSync(const QByteArray &packet);

    QByteArray m_buffer;
    quint8 m_state = 0;
    bool m_synchronise = false;
    Counters m_counters;
    quint64 m_pending = 0;
    // Position of the last byte written by storeByte(). Wider than a 16-bit length word: a
    // package may be 65,537 bytes long, and a 16-bit position would wrap before its end and
    // never let it go.
    int m_writePos = 0;
    // Bytes of a failed package still to be searched, and resets so far (feedGivenBack stops
    // when a receiver resets the parser).
    QByteArray m_givenBack;
    qsizetype m_rescanLength = 0;
    // Set by a seek that judged failed packages where they lie: the end, counted from the
    // first byte it was given, of the bytes they gave back. A reset drops what is left of them.
    qsizetype m_seekRescanEnd = 0;
    quint64 m_resets = 0;

private:
    void settle(quint64 size) { m_pending -= qMin(m_pending, size); }
    bool forwardsAlone();
    // Emits a copy, so that a receiver that resets the parser still holds its package.
    void announce(const QByteArray &package);

    quint64 m_syncByteCount = 0;
    quint8 m_syncPhase = 0;
    QList<QByteArray> m_heldPackets;
    quint64 m_held = 0;

    QObject *m_forwardTarget = nullptr;
    Forward m_forward = nullptr;
    QMetaObject::Connection m_forwardConnection;
    // Connections to parsed(), counted again after any connect or disconnect (those may come
    // from another thread).
    int m_parsedReceivers = 0;
    std::atomic<bool> m_receiversStale{true};
};
