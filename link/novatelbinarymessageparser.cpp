#include "link/novatelbinarymessageparser.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr int kShortHeaderLength = 12;
// The largest frame taken, as the GNSS reader's parsers count their frames.
constexpr int kMaxFrameSize = 65536;

} // namespace

bool checkNovatelCrc(const QByteArray &message)
{
    const int n = message.size();
    if (n < 4)
        return false;
    const uchar *d = reinterpret_cast<const uchar *>(message.constData());
    const quint32 sent = quint32(d[n - 4]) | (quint32(d[n - 3]) << 8) | (quint32(d[n - 2]) << 16)
                         | (quint32(d[n - 1]) << 24);
    return novatelCrc32(n - 4, message.constData()) == sent;
}

int novatelMessageLength(const QByteArray &message)
{
    if (message.size() < 3)
        return 0;
    const quint8 kind = quint8(message.at(2));
    if (kind == 0x12)
        return message.size() > 9 ? int(quint8(message.at(8))) | (int(quint8(message.at(9))) << 8) : 0;
    if (kind == 0x13)
        return message.size() > 3 ? int(quint8(message.at(3))) : 0;
    return 0;
}

bool isNovatelLongHeaderMessage(const QByteArray &message)
{
    return message.size() >= 3 && quint8(message.at(0)) == 0xAA && quint8(message.at(1)) == 0x44
           && quint8(message.at(2)) == 0x12;
}

NovatelBinaryMessageParser::NovatelBinaryMessageParser(QObject *parent)
    : NovatelBinaryMessageParser(LongHeaders, parent)
{
}

NovatelBinaryMessageParser::NovatelBinaryMessageParser(int headerMode, QObject *parent)
    : WindowPackageParser(parent)
    , m_headerMode(headerMode)
{
}

bool NovatelBinaryMessageParser::parseByte(quint8 b)
{
    const char c = char(b);
    const quint64 before = m_counters.packagesEmitted;
    parse(QByteArray::fromRawData(&c, 1));
    // Every message passing its CRC goes out at its own last byte: one handed on now ends here.
    return m_counters.packagesEmitted != before;
}

qint64 NovatelBinaryMessageParser::findStart(qint64 from, qint64 end) const
{
    const void *sync = std::memchr(ptr(from), 0xAA, size_t(end - from));
    return sync ? from + (static_cast<const char *>(sync) - ptr(from)) : end;
}

int NovatelBinaryMessageParser::announcedSize(qint64 start, qint64 limit, qint64 *decidedAt) const
{
    auto need = [&](qint64 pos) {
        *decidedAt = pos;
        return limit >= pos;
    };
    if (!need(start + 1))
        return 0;
    if (at(start + 1) != 0x44)
        return -1;
    if (!need(start + 2))
        return 0;
    const quint8 kind = at(start + 2);
    const bool isLong = kind == 0x12 && (m_headerMode == LongHeaders || m_headerMode == AnyHeaders);
    const bool isShort = kind == 0x13 && (m_headerMode == ShortHeaders || m_headerMode == AnyHeaders);
    if (!isLong && !isShort)
        return -1;
    if (!need(start + 3))
        return 0;
    int header = kShortHeaderLength;
    int body = at(start + 3);
    if (isLong) {
        header = at(start + 3);
        // A long header too short to hold its own length byte and one more is none.
        if (header < 5)
            return -1;
        body = 0;
        // The body length stands at 8-9 only in a header that reaches them.
        if (header > 9) {
            if (!need(start + 9))
                return 0;
            body = int(at(start + 8)) | (int(at(start + 9)) << 8);
        }
    }
    // Header, body and CRC. A declared size beyond what a receiver sends is no message; cut to
    // 16 bits it would make a short frame of the bytes that follow.
    const int size = header + body + 4;
    return size > kMaxFrameSize ? -1 : size;
}

NovatelBinaryMessageParser::Verdict NovatelBinaryMessageParser::judge(qint64 start, qint64 limit, qint64 *decidedAt,
                                                                      int *size)
{
    qint64 decided = 0;
    const int n = announcedSize(start, limit, &decided);
    if (n < 0) {
        *decidedAt = decided;
        return Verdict::Fails;
    }
    if (n == 0 || limit < start + n - 1)
        return Verdict::Open;
    *decidedAt = start + n - 1;
    *size = n;
    return packageHolds(start, n) ? Verdict::Passes : Verdict::FailsSum;
}

void NovatelBinaryMessageParser::consider(qint64 start)
{
    qint64 decided = 0;
    const int n = announcedSize(start, windowEnd() - 1, &decided);
    if (n > 0) {
        addHeader(start, start + n - 1);
    } else if (n == 0) {
        m_waiting.push({decided, start});
    }
}

void NovatelBinaryMessageParser::findHeaders()
{
    // Starts whose header has come since: each waits at most for its tenth byte.
    Waiting w;
    while (m_waiting.popDueBefore(windowEnd(), &w)) {
        addWork(1);
        if (w.start >= cursor())
            consider(w.start);
    }
    setHeaderScan(forEachByte(0xAA, qMax(headerScan(), cursor()), windowEnd(), [this](qint64 start) { consider(start); }));
}

bool NovatelBinaryMessageParser::packageHolds(qint64 start, int size)
{
    addWork(1);
    const qint64 crcAt = start + size - 4;
    const size_t from = size_t(start - windowBase());
    const size_t to = size_t(crcAt - windowBase());
    const quint32 crc = m_crcs[to] ^ novatelCrc32Zeros(m_crcs[from], qint64(to - from));
    const quint32 sent = quint32(at(crcAt)) | (quint32(at(crcAt + 1)) << 8) | (quint32(at(crcAt + 2)) << 16)
                         | (quint32(at(crcAt + 3)) << 24);
    return crc == sent;
}

quint8 NovatelBinaryMessageParser::openState(qint64 start) const
{
    // The states the byte-wise reading passes: sync bytes, header kind, header, body.
    const qint64 held = windowEnd() - start;
    if (held < 3)
        return quint8(held);
    qint64 decided = 0;
    if (announcedSize(start, windowEnd() - 1, &decided) > 0)
        return 5;
    return held == 3 && at(start + 2) == 0x12 ? 3 : 4;
}

void NovatelBinaryMessageParser::appended(const char *p, qsizetype n)
{
    quint32 *out = m_crcs.grow(n);
    novatelCrc32Running(out[-1], p, n, out);
}

void NovatelBinaryMessageParser::trimmed(qsizetype dead)
{
    m_crcs.trim(dead);
}

QByteArray NovatelBinaryMessageParser::take(qint64 start, int size)
{
    lastMessage = QByteArray(ptr(start), size);
    return lastMessage;
}
