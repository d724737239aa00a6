#include "link/telv_packageparser.h"

#include "protocol/sentencesum.h"
#include "protocol/telvframe.h"

#include <algorithm>
#include <cstring>
#include <functional>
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
    : WindowPackageParser(parent)
{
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
    WindowPackageParser::reset();
    m_sentenceKind = 0;
}

void TELV_PackageParser::appended(const char *p, qsizetype n)
{
    m_sums.addSums(p, n);
    m_xors.addXors(p, n);
}

void TELV_PackageParser::trimmed(qsizetype dead)
{
    m_sums.trim(dead);
    m_xors.trim(dead);
    const qint64 base = windowBase() + dead;
    while (!m_lineEnds.empty() && (dead < 0 || m_lineEnds.front() < base))
        m_lineEnds.pop_front();
    while (!m_zeros.empty() && (dead < 0 || m_zeros.front() < base))
        m_zeros.pop_front();
}

bool TELV_PackageParser::packageHolds(qint64 start, int size)
{
    addWork(1);
    // A sentence ahead was checked where it was found.
    if (at(start) != kTelvSync1)
        return true;
    const qint64 sumAt = start + size - 2;
    const quint16 sum = quint16(sumBefore(sumAt) - sumBefore(start + 2));
    return sum == quint16(at(sumAt) | (at(sumAt + 1) << 8));
}

void TELV_PackageParser::findHeaders()
{
    findSentencesAhead();
    // The last start whose header is at hand.
    const qint64 last = windowEnd() - kTelvFrameHeaderSize;
    setHeaderScan(forEachByte(kTelvSync1, qMax(headerScan(), cursor()), last + 1, [this](qint64 at0) {
        if (at(at0 + 1) != kTelvSync2 || at(at0 + 2) != kTelvTypeDevice)
            return;
        const int size = int(at(at0 + 4) | (at(at0 + 5) << 8)) + 2;
        // A length word below 5 leaves no room for a body and its sum: no frame starts here.
        if (size > kTelvFrameHeaderSize)
            addHeader(at0, at0 + size - 1);
    }));
}

void TELV_PackageParser::windowDropped()
{
    m_sentenceAt = -1;
    m_sentenceScan = windowBase();
    m_sentencesAhead.clear();
    m_marksScanned = windowBase();
    m_openSentences.clear();
    m_lineEndsSettled = windowBase() - 1;
}

void TELV_PackageParser::findSentencesAhead()
{
    // Every sentence ahead that a line end at hand closes is settled before the run goes on,
    // so that what the search takes does not hang on how the bytes were cut.
    const qint64 last = windowEnd() - 1;
    scanMarks(last);
    for (auto e = std::upper_bound(m_lineEnds.begin(), m_lineEnds.end(), m_lineEndsSettled); e != m_lineEnds.end(); ++e)
        endOpenSentences(*e);
    m_lineEndsSettled = last;
    // Those that can no longer end in time.
    while (!m_openSentences.empty() && m_openSentences.front().start + m_openSentences.front().longest - 1 < last)
        m_openSentences.pop_front();
    SentenceAhead s;
    while (m_sentencesAhead.popDueBefore(windowEnd(), &s)) {
        addWork(1);
        if (s.start >= cursor())
            followSentence(s);
    }
    m_sentenceScan = forEachByte('$', qMax(m_sentenceScan, cursor()), windowEnd(),
                                 [this](qint64 start) { followSentence({start, start, 0, 0}); });
}

void TELV_PackageParser::endOpenSentences(qint64 end)
{
    while (!m_openSentences.empty() && m_openSentences.front().start + m_openSentences.front().prefix <= end) {
        const SentenceAhead s = m_openSentences.front();
        m_openSentences.pop_front();
        addWork(1);
        if (s.start < cursor() || s.start + s.longest - 1 < end)
            continue;
        bool zero = false;
        lineEnd(s.start + s.prefix, end, &zero);
        if (!zero)
            takeSentenceAhead(s.start, end);
    }
}

void TELV_PackageParser::takeSentenceAhead(qint64 start, qint64 end)
{
    // The checksum's bytes run from the one after "$" to the one four before the line end.
    const size_t from = size_t(start + 1 - windowBase());
    const size_t to = size_t(end - 4 - windowBase());
    if (nmeaChecksumMatches(int(m_xors[to] ^ m_xors[from]), char(at(end - 3)), char(at(end - 2))))
        addHeader(start, end);
}

void TELV_PackageParser::followSentence(SentenceAhead s)
{
    const qint64 limit = windowEnd() - 1;
    auto wait = [this, &s](qint64 readyAt) {
        s.readyAt = readyAt;
        m_sentencesAhead.push(s);
    };
    if (s.prefix == 0) {
        // As the search reads the kind; the "$" kinds have 5 or 6 characters.
        int kind = 0;
        for (const int l : {5, 6}) {
            if (limit < s.start + l - 1)
                return wait(s.start + l - 1);
            addWork(1);
            if ((kind = prefixKind(ptr(s.start), l)) != 0) {
                s.prefix = l;
                break;
            }
        }
        if (kind == 0)
            return;
        s.longest = sentenceMaxLength(kind);
    }
    // The line end the search will find, and the sentence's checksum there.
    const qint64 lastByte = s.start + s.longest - 1;
    bool zero = false;
    const qint64 end = lineEnd(s.start + s.prefix, qMin(limit, lastByte), &zero);
    if (end >= 0) {
        if (!zero)
            takeSentenceAhead(s.start, end);
    } else if (limit < lastByte) {
        m_openSentences.push_back(s);
    }
}

TELV_PackageParser::Verdict TELV_PackageParser::judgeFrame(qint64 start, qint64 limit, qint64 *decidedAt, int *size)
{
    // A wrong header byte rules the start out at that byte.
    if (limit < start + 1)
        return Verdict::Open;
    if (at(start + 1) != kTelvSync2) {
        *decidedAt = start + 1;
        return Verdict::Fails;
    }
    if (limit < start + 2)
        return Verdict::Open;
    if (at(start + 2) != kTelvTypeDevice) {
        *decidedAt = start + 2;
        return Verdict::Fails;
    }
    if (limit < start + kTelvFrameHeaderSize - 1)
        return Verdict::Open;
    const int frameSize = int(at(start + 4) | (at(start + 5) << 8)) + 2;
    if (frameSize <= kTelvFrameHeaderSize) {
        *decidedAt = start + kTelvFrameHeaderSize - 1;
        return Verdict::Fails;
    }
    if (limit < start + frameSize - 1)
        return Verdict::Open;
    *decidedAt = start + frameSize - 1;
    *size = frameSize;
    return packageHolds(start, frameSize) ? Verdict::Passes : Verdict::FailsSum;
}

void TELV_PackageParser::failedCheck(qint64 start, int size)
{
    // A sentence failing its checksum is line noise of another kind: only frames are told.
    if (at(start) == kTelvSync1)
        emit frameFailedSum(size);
}

bool TELV_PackageParser::isDamagedFrame(const QByteArray &package)
{
    const int size = int(package.size());
    if (size <= kTelvFrameHeaderSize || quint8(package.at(0)) != kTelvSync1 || quint8(package.at(1)) != kTelvSync2
        || quint8(package.at(2)) != kTelvTypeDevice)
        return false;
    const int length = telvWordAt(package, 4);
    return length != 0 && length + 2 == size && !checkTelvFrameSum(package);
}

TELV_PackageParser::Verdict TELV_PackageParser::judgeSentence(qint64 start, qint64 limit, qint64 *decidedAt, int *size)
{
    if (m_sentenceAt != start) {
        m_sentenceAt = start;
        m_sentencePrefix = 0;
    }
    if (m_sentencePrefix == 0) {
        // The kind is read at 5, 6 and 9 characters, in that order; until it is known no
        // line end is looked for.
        int kind = 0;
        int length = 1;
        if (at(start) == ':') {
            kind = kMotionLineKind;
        } else {
            for (const int l : {5, 6, 9}) {
                if (limit < start + l - 1)
                    return Verdict::Open;
                addWork(1);
                if ((kind = prefixKind(ptr(start), l)) != 0) {
                    length = l;
                    break;
                }
            }
            if (kind == 0) {
                *decidedAt = start + 8;
                return Verdict::Fails;
            }
        }
        m_sentencePrefix = length;
        m_sentenceKindAt = kind;
        m_sentenceMax = sentenceMaxLength(kind);
    }
    // The first line feed behind a carriage return ends it, unless a zero byte came before:
    // the text ends there, and no line end can close it.
    const qint64 lastByte = start + m_sentenceMax - 1;
    bool zero = false;
    const qint64 end = lineEnd(start + m_sentencePrefix, qMin(limit, lastByte), &zero);
    if (end >= 0 && !zero) {
        *decidedAt = end;
        *size = int(end - start + 1);
        m_sentenceKind = m_sentenceKindAt;
        return Verdict::Passes;
    }
    if (limit >= lastByte) {
        *decidedAt = lastByte;
        return Verdict::Fails;
    }
    return Verdict::Open;
}

void TELV_PackageParser::scanMarks(qint64 last)
{
    // Each byte of the window is looked at once for line ends and zero bytes, however many
    // starts ask about it.
    if (m_marksScanned > last)
        return;
    const qint64 scan = qMax(m_marksScanned, windowBase());
    forEachByte('\n', scan, last + 1, [this](qint64 pos) {
        if (pos > windowBase() && at(pos - 1) == '\r')
            m_lineEnds.push_back(pos);
    });
    forEachByte(0, scan, last + 1, [this](qint64 pos) { m_zeros.push_back(pos); });
    m_marksScanned = last + 1;
}

qint64 TELV_PackageParser::lineEnd(qint64 from, qint64 last, bool *zero)
{
    scanMarks(last);
    const auto end = std::lower_bound(m_lineEnds.begin(), m_lineEnds.end(), from);
    const qint64 found = end != m_lineEnds.end() && *end <= last ? *end : -1;
    const auto z = std::lower_bound(m_zeros.begin(), m_zeros.end(), from);
    *zero = z != m_zeros.end() && *z <= (found >= 0 ? found : last);
    return found;
}

TELV_PackageParser::Verdict TELV_PackageParser::judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size)
{
    return at(start) == kTelvSync1 ? judgeFrame(start, limit, decidedAt, size)
                                   : judgeSentence(start, limit, decidedAt, size);
}

qint64 TELV_PackageParser::findStart(qint64 from, qint64 end) const
{
    return from + ::findStart(ptr(from), 0, int(end - from));
}

quint8 TELV_PackageParser::openState(qint64 start) const
{
    return at(start) == kTelvSync1 ? ReadingFrame : at(start) == ':' ? ReadingSentence : ReadingPrefix;
}
