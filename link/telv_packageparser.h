#pragma once

#include "link/binarypackageparser.h"

#include <QHash>
#include <QStringList>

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

private:
    void step(quint8 b);
    // The frame's header is in the buffer: the frame is laid out for its body, or given up
    // when its length word is 0.
    void openFrame();
    void startSentence(quint8 b);
    // A frame or sentence whose start is at p and whose end lies within the n bytes at hand
    // is taken as one piece, checked and emitted as the byte-wise reading would, and *pos
    // moved past it; a frame that fails its sum moves *pos past its start byte alone and
    // *rescanEnd to its end at least. False, with nothing done, when the bytes at hand do not
    // settle it.
    bool takeWhole(const char *p, int n, int *pos, int *rescanEnd);
    int matchPrefix(int length) const;

    quint16 m_charCount = 0;
    quint16 m_lengthBytes = 0;
    int m_sentenceKind = 0;
    int m_sentenceMax = 0;
    int m_prefixPhase = 0;
    bool m_sentenceHasZero = false;
    QStringList m_prefixes5;
    QStringList m_prefixes6;
    QStringList m_prefixes9;
    QHash<QString, int> m_prefixTable;
};
