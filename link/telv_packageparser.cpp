#include "link/telv_packageparser.h"

#include "protocol/telvframe.h"

#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const char kTelvLineEnd[] = "\r\n";
const char kTelvMotionLinePrefix[] = ":";

namespace {

const TelvSentenceKind kSentenceKinds[] = {
    {1, "$PAPR", 5, 95},
    {2, "$PAPS", 5, 143},
    {3, ":", 1, 27},
    {4, "$PGAM", 5, 115},
    {5, "$HEHDT", 6, 20},
    {6, "$PSXN", 5, 63},
    {7, "$GPHDT", 6, 20},
    {8, "$GPHDM", 6, 20},
    {9, "$GPVTG", 6, 47},
    {10, "$GPVBW", 6, 31},
    {11, "$GPVHW", 6, 35},
    {12, "$PAHR", 5, 48},
    {13, "$PSMCC", 6, 99},
    {14, "AT_PROVX=", 9, 128},
    {15, "$PRDID", 6, 32},
};
constexpr int kSentenceKindCount = int(sizeof(kSentenceKinds) / sizeof(kSentenceKinds[0]));
// The motion line opened by ":" has no prefix to read: its kind is known from its first byte.
constexpr int kMotionLineKind = 3;

// The lists in the order the device's documentation gives them.
const char *const kPrefixes5[] = {"$PAPR", "$PAHR", "$PAPS", "$PGAM", "$PSXN"};
const char *const kPrefixes6[] = {"$HEHDT", "$GPHDT", "$GPHDM", "$GPVTG", "$GPVBW", "$GPVHW", "$PSMCC", "$PRDID"};
const char *const kPrefixes9[] = {"AT_PROVX="};

// First position from `from` on whose byte starts a frame or a sentence, or n.
int findStart(const char *p, int from, int n)
{
    int i = from;
#ifdef __SSE2__
    const __m128i sync = _mm_set1_epi8(char(kTelvSync1));
    const __m128i dollar = _mm_set1_epi8('$');
    const __m128i letterA = _mm_set1_epi8('A');
    const __m128i colon = _mm_set1_epi8(':');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sync), _mm_cmpeq_epi8(v, dollar)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, letterA), _mm_cmpeq_epi8(v, colon)));
        if (const int mask = _mm_movemask_epi8(hits))
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    for (; i < n; ++i) {
        const quint8 b = quint8(p[i]);
        if (b == kTelvSync1 || b == '$' || b == 'A' || b == ':')
            break;
    }
    return i;
}

// Kind of the sentence whose first `length` characters (5, 6 or 9) are at text, 0 when they
// open none. A zero byte can never match: no prefix holds one.
int prefixKind(const char *text, int length)
{
    auto find = [&](const char *const *list, int count) {
        for (int i = 0; i < count; ++i) {
            if (std::memcmp(list[i], text, size_t(length)) == 0)
                return TELV_PackageParser::sentenceKindOf(QByteArray::fromRawData(list[i], length));
        }
        return 0;
    };
    if (length == 5)
        return find(kPrefixes5, int(std::size(kPrefixes5)));
    if (length == 6)
        return find(kPrefixes6, int(std::size(kPrefixes6)));
    return find(kPrefixes9, int(std::size(kPrefixes9)));
}

// Kind and prefix length of a "$" or "A" start whose nine characters are at hand, tried in
// the order the byte-wise reading tries them; 0 when none matches.
int knownPrefix(const char *p, int *prefixLength)
{
    for (const int length : {5, 6, 9}) {
        if (const int kind = prefixKind(p, length)) {
            *prefixLength = length;
            return kind;
        }
    }
    return 0;
}

// How many bytes, from a start byte at p, the reading takes in before it gives the start up,
// when the n bytes at p tell it: a frame's sync or type byte wrong (it takes the wrong byte
// too), or nine characters that open no known sentence. 0 when they do not tell. The bytes
// after the start byte are searched again all the same.
int falseStartLength(const char *p, int n)
{
    const quint8 b = quint8(p[0]);
    if (b == kTelvSync1) {
        if (n < 2)
            return 0;
        if (quint8(p[1]) != kTelvSync2)
            return 2;
        if (n < 3)
            return 0;
        return quint8(p[2]) != kTelvTypeDevice ? 3 : 0;
    }
    if ((b != '$' && b != 'A') || n < 9)
        return 0;
    int prefixLength = 0;
    return knownPrefix(p, &prefixLength) ? 0 : 9;
}

// Size of the sentence at p, its prefix of prefixLength characters known, when the n bytes
// at hand hold its end: the first line feed behind a carriage return within its longest
// size, with no zero byte before it. 0 when they do not, or when no line end can close it
// (a zero byte came first): the byte-wise reading settles those.
int wholeSentenceSize(const char *p, int prefixLength, int maxLength, int n)
{
    const int limit = qMin(n, maxLength);
    for (int k = prefixLength; k < limit; ++k) {
        const void *lf = std::memchr(p + k, '\n', size_t(limit - k));
        if (!lf)
            return 0;
        k = int(static_cast<const char *>(lf) - p);
        if (p[k - 1] == '\r')
            return std::memchr(p, 0, size_t(k)) ? 0 : k + 1;
    }
    return 0;
}

} // namespace

const TelvSentenceKind *TELV_PackageParser::sentenceKinds(int *count)
{
    if (count)
        *count = kSentenceKindCount;
    return kSentenceKinds;
}

int TELV_PackageParser::sentenceKindOf(const QByteArray &prefix)
{
    for (const TelvSentenceKind &k : kSentenceKinds) {
        if (prefix == k.prefix)
            return k.kind;
    }
    return 0;
}

int TELV_PackageParser::sentenceMaxLength(int kind)
{
    return kind >= 1 && kind <= kSentenceKindCount ? kSentenceKinds[kind - 1].maxLength : 0;
}

TELV_PackageParser::TELV_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
    reset();
    for (const char *p : kPrefixes5)
        m_prefixes5.append(QString::fromLatin1(p));
    for (const char *p : kPrefixes6)
        m_prefixes6.append(QString::fromLatin1(p));
    for (const char *p : kPrefixes9)
        m_prefixes9.append(QString::fromLatin1(p));
    for (const QStringList *list : {&m_prefixes5, &m_prefixes6, &m_prefixes9}) {
        for (const QString &p : *list)
            m_prefixTable.insert(p, sentenceKindOf(p.toLatin1()));
    }
}

void TELV_PackageParser::reset()
{
    BinaryPackageParser::reset();
    m_sentenceKind = 0;
}

void TELV_PackageParser::startSentence(quint8 b)
{
    if (b == '$' || b == 'A') {
        startPackage(b, ReadingPrefix);
        m_charCount = 1;
        m_prefixPhase = 0;
        m_sentenceHasZero = false;
    } else if (b == ':') {
        startPackage(b, ReadingSentence);
        m_charCount = 1;
        m_sentenceKind = kMotionLineKind;
        m_sentenceMax = sentenceMaxLength(kMotionLineKind);
        m_sentenceHasZero = false;
    }
}

// The buffer holds exactly `length` characters here.
int TELV_PackageParser::matchPrefix(int length) const
{
    return prefixKind(m_buffer.constData(), length);
}

void TELV_PackageParser::openFrame()
{
    const int length = telvWordAt(m_buffer, 4);
    // A length word below 5 leaves no room for a body and its sum: no frame starts here.
    if (length + 2 <= kTelvFrameHeaderSize) {
        giveBackPackage();
        return;
    }
    m_buffer.resize(length + 2);
    m_writePos = 5;
    m_state = ReadingFrame;
}

inline void TELV_PackageParser::step(quint8 b)
{
    switch (m_state) {
    case Search:
        if (b == kTelvSync1) {
            startPackage(b, SawSync1);
        } else if (b == '$' || b == 'A' || b == ':') {
            startSentence(b);
        } else {
            skipByte();
        }
        break;
    case SawSync1:
    case SawSync2:
        takeByte(b);
        if (b == (m_state == SawSync1 ? kTelvSync2 : kTelvTypeDevice))
            ++m_state;
        else
            giveBackPackage();
        break;
    case SawType:
        takeByte(b);
        m_state = ReadingLength;
        m_lengthBytes = 0;
        break;
    case ReadingLength:
        takeByte(b);
        if (++m_lengthBytes == 2)
            openFrame();
        break;
    case ReadingFrame:
        if (!storeByte(b))
            break;
        if (m_writePos == m_buffer.size() - 1) {
            m_state = Search;
            if (checkTelvFrameSum(m_buffer))
                emitPackage(m_buffer);
            else
                rejectAndRescan();
        }
        break;
    case ReadingPrefix: {
        takeByte(b);
        m_sentenceHasZero |= (b == 0);
        ++m_charCount;
        int checkAt = m_prefixPhase == 0 ? 5 : m_prefixPhase == 1 ? 6 : 9;
        if (m_charCount != checkAt)
            break;
        const int kind = matchPrefix(checkAt);
        if (kind != 0) {
            m_sentenceKind = kind;
            m_sentenceMax = sentenceMaxLength(kind);
            m_state = ReadingSentence;
        } else if (m_prefixPhase < 2) {
            ++m_prefixPhase;
        } else {
            giveBackPackage();
        }
        break;
    }
    case ReadingSentence: {
        takeByte(b);
        m_sentenceHasZero |= (b == 0);
        ++m_charCount;
        // The text ends at its first zero byte; once one is in, no line end can close it.
        const int n = m_buffer.size();
        if (!m_sentenceHasZero && b == '\n' && n >= 2 && m_buffer.at(n - 2) == '\r') {
            m_state = Search;
            emitPackage(m_buffer);
        } else if (m_charCount >= m_sentenceMax) {
            giveBackPackage();
        }
        break;
    }
    default:
        abandonPackage();
        break;
    }
}

bool TELV_PackageParser::takeWhole(const char *p, int n, int *pos, int *rescanEnd)
{
    const quint8 b = quint8(p[0]);
    int size = 0;
    if (b == kTelvSync1) {
        if (n < kTelvFrameHeaderSize)
            return false;
        size = int(quint8(p[4]) | (quint8(p[5]) << 8)) + 2;
        // A length word below 5 leaves no room for a body: the byte-wise reading gives such
        // a header up.
        if (size <= kTelvFrameHeaderSize || size > n)
            return false;
        m_state = Search;
        if (!checkTelvFrameSum(p, size)) {
            // Judged where it lies: its start byte is passed over and the bytes behind it are
            // searched again, as the byte-wise reading gives them back.
            ++m_counters.sumErrors;
            ++m_counters.bytesSkipped;
            *rescanEnd = qMax(*rescanEnd, *pos + size);
            *pos += 1;
            return true;
        }
        *pos += size;
    } else {
        int prefixLength = 1;
        const int kind = b == ':' ? kMotionLineKind : n >= 9 ? knownPrefix(p, &prefixLength) : 0;
        if (kind == 0)
            return false;
        const int maxLength = sentenceMaxLength(kind);
        size = wholeSentenceSize(p, prefixLength, maxLength, n);
        if (size == 0)
            return false;
        *pos += size;
        m_state = Search;
        m_sentenceKind = kind;
        m_sentenceMax = maxLength;
        m_charCount = quint16(size);
        m_sentenceHasZero = false;
    }
    // Copied into the buffer kept for packages, whose memory serves again.
    m_buffer.resize(size);
    std::memcpy(m_buffer.data(), p, size_t(size));
    m_pending = quint64(size);
    emitPackage(m_buffer);
    return true;
}

void TELV_PackageParser::parse(const QByteArray &chunk)
{
    m_counters.bytesReceived += quint64(chunk.size());
    // The bytes searched: the chunk, or, once a package begun in an earlier chunk is given up,
    // its bytes after its start byte followed by the rest of the chunk.
    QByteArray work;
    const char *p = chunk.constData();
    int n = chunk.size();
    int i = 0;
    // Bytes before this position are given back by failed packages: a receiver that resets the
    // parser drops those not searched yet, as it drops a package under assembly.
    int rescanEnd = 0;
    quint64 seenResets = m_resets;
    auto afterReset = [&] {
        if (m_resets == seenResets)
            return;
        seenResets = m_resets;
        if (i < rescanEnd) {
            m_counters.bytesSkipped += quint64(rescanEnd - i);
            i = rescanEnd;
        }
    };
    // A package given up by the step or the header just taken: the search goes back to the
    // byte after its start.
    auto rewind = [&] {
        if (m_rescanLength == 0)
            return;
        const int length = int(m_rescanLength);
        m_rescanLength = 0;
        if (length <= i) {
            // Every byte after its start came from the bytes at hand, right behind us.
            rescanEnd = qMax(rescanEnd, i);
            i -= length;
            return;
        }
        QByteArray next = m_buffer.mid(1, length);
        next.append(p + i, n - i);
        work.swap(next);
        p = work.constData();
        n = int(work.size());
        i = 0;
        rescanEnd = length;
    };
    while (i < n) {
        // Bytes that start neither a frame nor a sentence are passed over in one run.
        if (m_state == Search) {
            const int from = i;
            i = findStart(p, i, n);
            // A start that the bytes right behind it already rule out is given up here as the
            // byte-wise reading would: the start byte alone is passed over.
            while (i < n) {
                const int falseStart = falseStartLength(p + i, n - i);
                if (falseStart == 0)
                    break;
                rescanEnd = qMax(rescanEnd, i + falseStart);
                i = findStart(p, i + 1, n);
            }
            m_counters.bytesSkipped += quint64(i - from);
            if (i == n)
                break;
            if (takeWhole(p + i, n - i, &i, &rescanEnd)) {
                afterReset();
                continue;
            }
            // A frame's whole header at hand (its sync and type bytes right, as found above):
            // taken in one go, as the byte-wise reading would take it.
            if (quint8(p[i]) == kTelvSync1 && n - i >= kTelvFrameHeaderSize) {
                m_buffer.resize(0);
                m_buffer.append(p + i, kTelvFrameHeaderSize);
                m_pending = kTelvFrameHeaderSize;
                m_lengthBytes = 2;
                i += kTelvFrameHeaderSize;
                openFrame();
                rewind();
                continue;
            }
        }
        // The text of a sentence up to its next line feed, or to the byte that makes it too
        // long, in one go: no other byte of it can end it.
        if (m_state == ReadingSentence) {
            const int room = m_sentenceMax - m_charCount - 1;
            if (room > 0) {
                int take = qMin(room, n - i);
                if (!m_sentenceHasZero) {
                    if (const void *lf = std::memchr(p + i, '\n', size_t(take)))
                        take = int(static_cast<const char *>(lf) - (p + i));
                }
                if (take > 0) {
                    m_sentenceHasZero = m_sentenceHasZero || std::memchr(p + i, 0, size_t(take)) != nullptr;
                    m_buffer.append(p + i, take);
                    m_charCount = quint16(m_charCount + take);
                    m_pending += quint64(take);
                    i += take;
                    continue;
                }
            }
        }
        // The body of a long frame is copied in one go: no byte of it is examined.
        if (m_state == ReadingFrame) {
            const int room = m_buffer.size() - 1 - m_writePos; // bytes still missing
            if (room > 1) {
                const int take = qMin(room - 1, n - i); // leave the last byte to step()
                std::memcpy(m_buffer.data() + m_writePos + 1, p + i, size_t(take));
                m_writePos += take;
                m_pending += quint64(take);
                i += take;
                continue;
            }
        }
        step(quint8(p[i]));
        ++i;
        rewind();
        afterReset();
    }
}
