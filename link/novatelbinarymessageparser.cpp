#include "link/novatelbinarymessageparser.h"

#include <cstring>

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
    : BinaryPackageParser(parent)
    , m_headerMode(headerMode)
{
}

bool NovatelBinaryMessageParser::parseByte(quint8 b)
{
    ++m_counters.bytesReceived;
    const bool completed = step(b);
    collectGivenBack();
    // The bytes of a failed message are searched again at once; messages found among them are
    // emitted (and left in lastMessage) before this call returns, whose result still speaks
    // for this byte's own message.
    if (!m_givenBack.isEmpty())
        feedGivenBack([this](quint8 c) { step(c); });
    return completed;
}

bool NovatelBinaryMessageParser::step(quint8 b)
{
    switch (m_state) {
    case 0:
        if (b == 0xAA)
            startPackage(b);
        else
            skipByte();
        return false;
    case 1:
        // A sync byte repeated (noise ending in 0xAA) may be the start of the real message.
        if (b == 0xAA) {
            dropPending();
            startPackage(b);
        } else {
            expectByte(b, 0x44);
        }
        return false;
    case 2:
        // Waits here for a header byte the mode accepts; everything else is passed over.
        if (b == 0x12 && (m_headerMode == LongHeaders || m_headerMode == AnyHeaders)) {
            takeByte(b);
            m_state = 3;
        } else if (b == 0x13 && (m_headerMode == ShortHeaders || m_headerMode == AnyHeaders)) {
            takeByte(b);
            m_buffer.resize(kShortHeaderLength);
            m_headerLength = kShortHeaderLength;
            m_writePos = 2;
            m_state = 4;
        } else {
            skipByte();
        }
        return false;
    case 3:
        takeByte(b);
        m_headerLength = b;
        m_writePos = 3;
        m_buffer.resize(m_headerLength);
        m_state = 4;
        return false;
    case 4:
        if (!storeByte(b))
            return false;
        if (m_writePos == m_headerLength - 1) {
            // Header, body and CRC. A declared size beyond what a receiver sends is dropped at
            // the length field; cut to 16 bits it would make a short frame of the bytes that follow.
            const int size = novatelMessageLength(m_buffer) + m_headerLength + 4;
            if (size > kMaxFrameSize) {
                giveBackPackage();
                return false;
            }
            m_buffer.resize(size);
            m_state = 5;
        }
        return false;
    default:
        if (!storeByte(b) || m_writePos < m_buffer.size() - 1)
            return false;
        m_state = 0;
        if (!checkNovatelCrc(m_buffer)) {
            rejectAndRescan();
            return false;
        }
        // Handed over rather than shared: a buffer shared with lastMessage would be copied
        // afresh, and grown again byte by byte, at the next message's start. The buffer takes
        // the previous message's memory in return.
        lastMessage.swap(m_buffer);
        emitPackage(lastMessage);
        return true;
    }
}

void NovatelBinaryMessageParser::parse(const QByteArray &chunk)
{
    feed(
        chunk, [this](quint8 b) { step(b); },
        [](const char *p, qsizetype n) {
            qsizetype i = 0;
            for (;;) {
                const void *start = std::memchr(p + i, 0xAA, size_t(n - i));
                if (!start)
                    return n;
                i = static_cast<const char *>(start) - p;
                // As the byte-wise reading does: a second sync byte starts afresh from itself,
                // any other byte but the second sync byte is taken with the start and dropped.
                if (i + 1 == n || quint8(p[i + 1]) == 0x44)
                    return i;
                i += quint8(p[i + 1]) == 0xAA ? 1 : 2;
            }
        },
        [this](const char *p, qsizetype n) {
            // The rest of the header, and the body and CRC once the size is known: all but the
            // last byte in one copy.
            const qsizetype last = m_state == 4 ? m_headerLength - 1 : m_buffer.size() - 1;
            const qsizetype room = last - m_writePos;
            if (m_state < 4 || room <= 1 || last >= m_buffer.size())
                return qsizetype(0);
            const qsizetype taken = qMin(room - 1, n);
            std::memcpy(m_buffer.data() + m_writePos + 1, p, size_t(taken));
            m_writePos += int(taken);
            m_pending += quint64(taken);
            return taken;
        });
}
