#pragma once

#include "link/binarypackageparser.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <vector>

// Sentence kinds of the device's text output: prefix and the longest sentence accepted,
// in characters including the line end. The kernel's routing and the sentence tests use
// the same prefixes.
struct TelvSentenceKind
{
    int kind;
    const char *prefix;
    int prefixLength;
    int maxLength;
};

extern const char kTelvLineEnd[];        // "\r\n"
extern const char kTelvMotionLinePrefix[]; // ":"

// Cuts the device's own output out of the byte stream: TelvFrames of type 0x01 with a good
// checksum, and "$", ":" and "AT_PROVX=" sentences up to and including their CR LF. A start
// that turns out to be none (a header byte wrong, a frame failing its sum, a sentence of no
// known kind or without its line end in time) gives up its first byte only: the search goes
// on from the byte after it, so that line noise or a frame cut short does not take the good
// packages behind it along. A package that passes is taken whole.
//
// A start whose length word was damaged would hold everything behind it until that many
// bytes (up to 65,537) had come. So every frame header behind the search's start is followed
// as the bytes come, with running sums: a frame found whole and passing its sum inside a
// start that has not settled yet is taken at once, and that start (with every other one
// still open before the frame) is given up. A frame passes as before wherever no other
// frame passing its sum ends inside it; the work is a few steps a byte, whatever the bytes.
class TELV_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    enum State : quint8 {
        Search = 0,
        SawSync1 = 1,
        SawSync2 = 2,
        SawType = 3,
        ReadingLength = 4,
        ReadingFrame = 5,
        ReadingPrefix = 6,
        ReadingSentence = 7,
    };

    explicit TELV_PackageParser(QObject *parent = nullptr);

    void reset() override;
    void parse(const QByteArray &chunk) override;
    void finish() override;

    // The kinds, in kind order (1 to 15).
    static const TelvSentenceKind *sentenceKinds(int *count);
    // Kind of a prefix text, 0 when it is none of them.
    static int sentenceKindOf(const QByteArray &prefix);
    // Longest accepted sentence of a kind, 0 for an unknown kind.
    static int sentenceMaxLength(int kind);

    int sentenceKind() const { return m_sentenceKind; }
    const QStringList &prefixes5() const { return m_prefixes5; }
    const QStringList &prefixes6() const { return m_prefixes6; }
    const QStringList &prefixes9() const { return m_prefixes9; }

    // Steps of the search since construction: bytes summed, scanned or passed over, and
    // starts and frame headers judged. Bounded by a few a byte received, whatever the bytes.
    quint64 searchWork() const { return m_work; }

private:
    // What the bytes at hand say of a start.
    enum class Verdict { Open, Fails, FailsSum, Passes };
    // A frame header seen behind the search's start: where the frame it announces ends.
    struct Header
    {
        qint64 end;
        qint64 start;
        bool operator>(const Header &o) const { return end != o.end ? end > o.end : start > o.start; }
        bool operator<(const Header &o) const { return o > *this; }
    };

    qint64 windowEnd() const { return m_base + qint64(m_window.size()); }
    quint8 at(qint64 pos) const { return quint8(m_window.constData()[pos - m_base]); }
    const char *ptr(qint64 pos) const { return m_window.constData() + (pos - m_base); }
    quint16 sumBefore(qint64 pos) const { return m_sums[size_t(pos - m_base)]; }

    void append(const char *p, qsizetype n);
    // Settles what the bytes at hand settle; with `ending`, as if no more bytes would come.
    void run(bool ending);
    void findHeaders();
    // Settles starts from the search's position on while the bytes up to `limit` decide them.
    // Starts before `openBefore` that those bytes leave open are given up. False when a
    // receiver reset the parser.
    bool walk(qint64 limit, qint64 openBefore);
    Verdict judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size);
    Verdict judgeFrame(qint64 start, qint64 limit, qint64 *decidedAt, int *size);
    Verdict judgeSentence(qint64 start, qint64 limit, qint64 *decidedAt, int *size);
    bool frameSumHolds(qint64 start, int size);
    void dropWindow(qint64 from);
    void trimWindow();

    int m_sentenceKind = 0;
    QStringList m_prefixes5;
    QStringList m_prefixes6;
    QStringList m_prefixes9;
    QHash<QString, int> m_prefixTable;

    // The bytes not settled yet, from stream position m_base on, and the running sum of
    // them: m_sums[i] is the low 16 bits of the sum of the window's bytes before index i.
    QByteArray m_window;
    std::vector<quint16> m_sums;
    qint64 m_base = 0;
    // Stream position of the search: every byte before it is emitted or skipped.
    qint64 m_cursor = 0;
    // Headers are looked for from here on.
    qint64 m_headerScan = 0;
    // Stream position of the byte whose arrival settled the last start: the moment a package
    // is handed on, byte by byte. A receiver that resets the parser then drops what had come
    // by that byte; what came after it is searched afresh.
    qint64 m_clock = -1;
    // Frame headers ahead, by the end of their frames (and their start): those found in that
    // order queued, the others in a heap.
    std::deque<Header> m_headersInOrder;
    std::vector<Header> m_headers;
    // The sentence start judged last and how far its line end was looked for.
    qint64 m_sentenceAt = -1;
    int m_sentencePrefix = 0;
    int m_sentenceMax = 0;
    int m_sentenceKindAt = 0;
    qint64 m_sentenceSearched = 0;
    bool m_sentenceZero = false;
    quint64 m_work = 0;
    // Bytes handed in by a receiver while the search runs.
    QByteArray m_later;
    bool m_running = false;
    bool m_resetInRun = false;
};
