#pragma once

#include "link/windowpackageparser.h"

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
// checksum, and "$", ":" and "AT_PROVX=" sentences up to and including their CR LF. The
// search is the window's (link/windowpackageparser.h): a start that turns out to be none (a
// header byte wrong, a frame failing its sum, a sentence of no known kind or without its line
// end in time) gives up its first byte only, and a frame passing its sum inside a start still
// open (a damaged length word claims up to 65,537 bytes) is taken at its own last byte, found
// by running sums. So is a "$" sentence ending whole and passing its checksum inside such a
// start: it is seen at its line end, or at the latest 32 bytes after it.
class TELV_PackageParser : public WindowPackageParser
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

    // A device frame damaged on its way: its header (sync bytes, device type, a length word
    // that fits its size) came right and its checksum is wrong. Another maker's packet never
    // is one.
    static bool isDamagedFrame(const QByteArray &package);

signals:
    // A device frame of `size` bytes came whole and failed its checksum (it is dropped, as
    // ever): the answer a command waits for may have come damaged. Its size is all a waiting
    // command asks of it; its bytes stay where they are, so that a line of false headers, each
    // claiming 64 KiB, costs no copy of what each would have held.
    void frameFailedSum(int size);

private:
    void failedCheck(qint64 start, int size) override;
    quint16 sumBefore(qint64 pos) const { return m_sums[size_t(pos - windowBase())]; }

    qint64 findStart(qint64 from, qint64 end) const override;
    Verdict judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size) override;
    void findHeaders() override;
    bool packageHolds(qint64 start, int size) override;
    quint8 openState(qint64 start) const override;
    void appended(const char *p, qsizetype n) override;
    void trimmed(qsizetype dead) override;
    void windowDropped() override;

    // A "$" sentence behind the search's start, followed until its line end or its longest
    // length: where it is looked at next, its prefix's length (0 while its kind is not known)
    // and its longest length.
    struct SentenceAhead
    {
        qint64 readyAt;
        qint64 start;
        int prefix;
        int longest;
    };
    void findSentencesAhead();
    // Settles the sentences ahead still open that the line end at `end` closes.
    void endOpenSentences(qint64 end);
    // A sentence ahead from `start` to its line end at `end`: a package where its checksum holds.
    void takeSentenceAhead(qint64 start, qint64 end);
    // Looks for line ends and zero bytes up to `last`.
    void scanMarks(qint64 last);
    // The first line end (the LF of a CR LF) from `from` to `last`, -1 for none; *zero: a zero
    // byte lies between `from` and it (or `last`).
    qint64 lineEnd(qint64 from, qint64 last, bool *zero);
    void followSentence(SentenceAhead s);

    Verdict judgeFrame(qint64 start, qint64 limit, qint64 *decidedAt, int *size);
    Verdict judgeSentence(qint64 start, qint64 limit, qint64 *decidedAt, int *size);

    int m_sentenceKind = 0;
    QStringList m_prefixes5;
    QStringList m_prefixes6;
    QStringList m_prefixes9;
    QHash<QString, int> m_prefixTable;

    // The running sum of the window's bytes: m_sums[i] is the low 16 bits of the sum of the
    // window's bytes before index i.
    WindowFold<quint16> m_sums;
    // The sentence start judged last and what its prefix told.
    qint64 m_sentenceAt = -1;
    int m_sentencePrefix = 0;
    int m_sentenceMax = 0;
    int m_sentenceKindAt = 0;
    // The window's line ends and zero bytes, in order, looked for up to m_marksScanned.
    std::deque<qint64> m_lineEnds;
    std::deque<qint64> m_zeros;
    qint64 m_marksScanned = 0;
    // The running exclusive or of the window's bytes, for the checksums of sentences ahead.
    WindowFold<quint8> m_xors;
    // "$" sentences ahead of known kind waiting for their line end, in the order they start,
    // and the line end up to which they were settled.
    std::deque<SentenceAhead> m_openSentences;
    qint64 m_lineEndsSettled = -1;
    // "$" starts are looked for from here on; those not settled yet wait by readyAt.
    qint64 m_sentenceScan = 0;
    DueQueue<SentenceAhead, &SentenceAhead::readyAt> m_sentencesAhead;
};
