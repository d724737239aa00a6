#include "link/telv_packageparser.h"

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
    // The bytes held are counted as skipped here (the pending count covers them).
    BinaryPackageParser::reset();
    m_sentenceKind = 0;
    if (m_running) {
        // From inside a receiver: the search drops what had come by the package's moment and
        // searches what came after it afresh.
        m_resetInRun = true;
        return;
    }
    dropWindow(windowEnd());
}

void TELV_PackageParser::dropWindow(qint64 from)
{
    m_window.resize(0);
    m_sums.assign(1, 0);
    m_base = from;
    m_cursor = from;
    m_headerScan = from;
    m_clock = from - 1;
    m_headers.clear();
    m_headersInOrder.clear();
    m_sentenceAt = -1;
    m_pending = 0;
    m_state = Search;
}

void TELV_PackageParser::append(const char *p, qsizetype n)
{
    if (m_sums.empty())
        m_sums.assign(1, 0);
    m_window.append(p, n);
    const size_t first = m_sums.size();
    m_sums.resize(first + size_t(n));
    quint16 sum = m_sums[first - 1];
    for (qsizetype i = 0; i < n; ++i) {
        sum = quint16(sum + quint8(p[i]));
        m_sums[first + size_t(i)] = sum;
    }
    m_work += quint64(n);
}

void TELV_PackageParser::trimWindow()
{
    // Moved down only once the settled part outweighs what is held, so that bytes fed one
    // by one behind a long open start do not move it at each byte.
    const qint64 dead = m_cursor - m_base;
    const qint64 live = windowEnd() - m_cursor;
    if (dead == 0 || (dead < 4096 && live != 0) || dead < live)
        return;
    m_window.remove(0, dead);
    m_sums.erase(m_sums.begin(), m_sums.begin() + dead);
    m_base = m_cursor;
}

bool TELV_PackageParser::frameSumHolds(qint64 start, int size)
{
    ++m_work;
    const qint64 sumAt = start + size - 2;
    const quint16 sum = quint16(sumBefore(sumAt) - sumBefore(start + 2));
    return sum == quint16(at(sumAt) | (at(sumAt + 1) << 8));
}

void TELV_PackageParser::findHeaders()
{
    qint64 h = qMax(m_headerScan, m_cursor);
    const qint64 last = windowEnd() - kTelvFrameHeaderSize; // last start whose header is at hand
    while (h <= last) {
        const void *sync = std::memchr(ptr(h), kTelvSync1, size_t(last - h + 1));
        if (!sync) {
            m_work += quint64(last - h + 1);
            h = last + 1;
            break;
        }
        const qint64 at0 = h + (static_cast<const char *>(sync) - ptr(h));
        m_work += quint64(at0 - h + 1);
        h = at0 + 1;
        if (at(at0 + 1) != kTelvSync2 || at(at0 + 2) != kTelvTypeDevice)
            continue;
        const int size = int(at(at0 + 4) | (at(at0 + 5) << 8)) + 2;
        // A length word below 5 leaves no room for a body and its sum: no frame starts here.
        if (size <= kTelvFrameHeaderSize)
            continue;
        const Header header{at0 + size - 1, at0};
        // Frames of one stream mostly end in the order they start: those go in a plain queue.
        if (m_headersInOrder.empty() || m_headersInOrder.back() < header) {
            m_headersInOrder.push_back(header);
        } else {
            m_headers.push_back(header);
            std::push_heap(m_headers.begin(), m_headers.end(), std::greater<Header>());
        }
    }
    m_headerScan = h;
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
    return frameSumHolds(start, frameSize) ? Verdict::Passes : Verdict::FailsSum;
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
                ++m_work;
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
        m_sentenceSearched = start + length;
        m_sentenceZero = false;
    }
    // The first line feed behind a carriage return ends it, unless a zero byte came before:
    // the text ends there, and no line end can close it.
    const qint64 last = qMin(limit, start + m_sentenceMax - 1);
    while (m_sentenceSearched <= last) {
        const qint64 from = m_sentenceSearched;
        const void *lf = std::memchr(ptr(from), '\n', size_t(last - from + 1));
        const qint64 upto = lf ? from + (static_cast<const char *>(lf) - ptr(from)) : last;
        m_work += quint64(upto - from + 1);
        if (!m_sentenceZero && std::memchr(ptr(from), 0, size_t(upto - from + 1)))
            m_sentenceZero = true;
        m_sentenceSearched = upto + 1;
        if (lf && at(upto - 1) == '\r' && !m_sentenceZero) {
            *decidedAt = upto;
            *size = int(upto - start + 1);
            m_sentenceKind = m_sentenceKindAt;
            return Verdict::Passes;
        }
    }
    if (m_sentenceSearched > start + m_sentenceMax - 1) {
        *decidedAt = start + m_sentenceMax - 1;
        return Verdict::Fails;
    }
    return Verdict::Open;
}

TELV_PackageParser::Verdict TELV_PackageParser::judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size)
{
    ++m_work;
    return at(start) == kTelvSync1 ? judgeFrame(start, limit, decidedAt, size)
                                   : judgeSentence(start, limit, decidedAt, size);
}

bool TELV_PackageParser::walk(qint64 limit, qint64 openBefore)
{
    const qint64 end = qMin(windowEnd(), limit + 1);
    while (m_cursor < end) {
        // Bytes that start neither a frame nor a sentence are passed over in one run.
        const qint64 from = m_cursor;
        const qint64 found = from + findStart(ptr(from), 0, int(end - from));
        if (found != from) {
            m_counters.bytesSkipped += quint64(found - from);
            m_work += quint64(found - from);
            m_clock = qMax(m_clock, found - 1);
            m_cursor = found;
            continue;
        }
        qint64 decidedAt = 0;
        int size = 0;
        Verdict verdict = judge(from, limit, &decidedAt, &size);
        if (verdict == Verdict::Open) {
            if (from >= openBefore)
                return true;
            // A frame passing its sum ended inside it: it is no package.
            verdict = Verdict::Fails;
            decidedAt = limit;
        }
        m_clock = qMax(m_clock, decidedAt);
        if (verdict != Verdict::Passes) {
            if (verdict == Verdict::FailsSum)
                ++m_counters.sumErrors;
            ++m_counters.bytesSkipped;
            m_cursor = from + 1;
            continue;
        }
        m_cursor = from + size;
        // Held, byte by byte, at the package's moment: the package and what came behind it.
        m_pending = quint64(m_clock + 1 - from);
        emitPackage(QByteArray(ptr(from), size));
        if (m_resetInRun)
            return false;
    }
    return true;
}

void TELV_PackageParser::run(bool ending)
{
    m_running = true;
    for (;;) {
        findHeaders();
        bool settled = true;
        // Frames passing their sum, in the order their last bytes came: each one that lies
        // inside a start still open takes the place of that start.
        while (settled) {
            const bool fromQueue = !m_headersInOrder.empty()
                                   && (m_headers.empty() || m_headersInOrder.front() < m_headers.front());
            if (fromQueue ? m_headersInOrder.front().end >= windowEnd()
                          : m_headers.empty() || m_headers.front().end >= windowEnd())
                break;
            Header h;
            if (fromQueue) {
                h = m_headersInOrder.front();
                m_headersInOrder.pop_front();
            } else {
                std::pop_heap(m_headers.begin(), m_headers.end(), std::greater<Header>());
                h = m_headers.back();
                m_headers.pop_back();
            }
            ++m_work;
            if (h.start < m_cursor || !frameSumHolds(h.start, int(h.end - h.start + 1)))
                continue;
            settled = walk(h.end, -1) && (m_cursor > h.start ? true : walk(h.end, h.start));
        }
        if (settled)
            settled = walk(windowEnd() - 1, ending ? windowEnd() : -1);
        if (settled)
            break;
        // A receiver reset the parser: what came after the package's moment comes afresh.
        m_resetInRun = false;
        const qint64 from = qMax(m_clock + 1, m_cursor);
        const QByteArray rest = m_window.mid(from - m_base);
        dropWindow(from);
        append(rest.constData(), rest.size());
    }
    m_running = false;
    if (ending) {
        m_headers.clear();
        m_headersInOrder.clear();
    }
    m_pending = quint64(windowEnd() - m_cursor);
    trimWindow();
    if (m_cursor == windowEnd())
        m_state = Search;
    else
        m_state = at(m_cursor) == kTelvSync1 ? ReadingFrame : at(m_cursor) == ':' ? ReadingSentence : ReadingPrefix;
}

void TELV_PackageParser::parse(const QByteArray &chunk)
{
    m_counters.bytesReceived += quint64(chunk.size());
    // A receiver that feeds us from inside the signal: its bytes come behind the ones being
    // searched.
    if (m_running) {
        m_later += chunk;
        return;
    }
    // Fed in slices, so that what is held beside a large chunk stays near the largest frame.
    constexpr qsizetype kSlice = 64 * 1024;
    QByteArray bytes = chunk;
    while (!bytes.isEmpty()) {
        for (qsizetype i = 0; i < bytes.size(); i += kSlice) {
            append(bytes.constData() + i, qMin(kSlice, bytes.size() - i));
            run(false);
        }
        bytes.clear();
        bytes.swap(m_later);
    }
}

void TELV_PackageParser::finish()
{
    if (m_running)
        return;
    run(true);
}
