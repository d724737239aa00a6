/*
 * Builds frames, checks received ones and picks an awaited one out of incoming bytes. Building and
 * checking share one byte sum that leaves out the sync bytes and the sum itself. An
 * acknowledgement is matched by the checksum that building handed back, so the caller keeps it
 * until the reply comes. The sieve works across reads: the caller reads up to room(), appends,
 * sifts and repeats until whole() holds. Between sifts it remembers how much of a passed-over
 * frame is still to come, which await() resets.
 */
#include "protocol/telvframe.h"

#include "protocol/outputformatcodes.h"
#include "support/numeric.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

void appendWord(QByteArray &out, quint16 w)
{
    out.append(char(w & 0xFF));
    out.append(char(w >> 8));
}

} // namespace

quint16 telvSum(const void *bytes, int first, int last)
{
    if (!bytes || last < first)
        return 0;
    return quint16(sumBytes(static_cast<const char *>(bytes), first, last - first + 1) & 0xFFFF);
}

quint16 telvFrameChecksum(const char *frame, int size)
{
    return telvSum(frame, 2, size - 3);
}

QByteArray buildTelvFrame(const QByteArray &payload, quint16 *checksum, quint8 type, quint8 identifier)
{
    if (payload.size() > kTelvMaxPayload)
        return QByteArray();
    QByteArray frame;
    frame.reserve(payload.size() + kTelvFrameOverhead);
    frame.append(char(kTelvSync1));
    frame.append(char(kTelvSync2));
    frame.append(char(type));
    frame.append(char(identifier));
    // Payload + 6 is the frame size less 2: a one-byte payload gives 7 in a frame of 9 bytes.
    appendWord(frame, quint16(payload.size() + 6));
    frame.append(payload);
    // Has to be taken before the sum is appended, while the last byte is still the end of the
    // payload.
    const quint16 sum = telvSum(frame.constData(), 2, int(frame.size()) - 1);
    appendWord(frame, sum);
    if (checksum)
        *checksum = sum;
    return frame;
}

QByteArray buildTelvCommandFrame(quint8 command, quint16 *checksum)
{
    const QByteArray frame = buildTelvFrame(QByteArray(1, char(command)), checksum);
    Q_ASSERT(frame.size() == kTelvCommandFrameSize);
    return frame;
}

bool checkTelvFrameSum(const QByteArray &frame)
{
    return checkTelvFrameSum(frame.constData(), int(frame.size()));
}

bool checkTelvFrameSum(const void *frame, int size)
{
    if (!frame || size < kTelvFrameHeaderSize)
        return false;
    const char *bytes = static_cast<const char *>(frame);
    return telvFrameChecksum(bytes, size) == qFromLittleEndian<quint16>(bytes + size - 2);
}

bool isValidTelvFrame(const QByteArray &frame)
{
    const int size = frame.size();
    // More than 5 bytes are needed before the length word at offsets 4 and 5 can be read.
    if (size <= 5)
        return false;
    const quint16 length = telvWordAt(frame, 4);
    if (length == 0)
        return false;
    if (((length + 2) & 0xFFFF) != size)
        return false;
    if (quint8(frame.at(0)) != kTelvSync1 || quint8(frame.at(1)) != kTelvSync2
        || quint8(frame.at(2)) != kTelvTypeDevice)
        return false;
    return checkTelvFrameSum(frame);
}

QByteArray telvFramePayload(const QByteArray &frame)
{
    if (frame.size() <= kTelvFrameOverhead)
        return QByteArray();
    return frame.mid(kTelvFrameHeaderSize, frame.size() - kTelvFrameOverhead);
}

bool isTelvAcknowledgement(const QByteArray &reply, quint16 checksum)
{
    return isValidTelvFrame(reply) && reply.size() == kTelvAckFrameSize
           && telvWordAt(reply, 6) == checksum;
}

bool isTelvListAcknowledgement(const QByteArray &reply, quint16 checksum)
{
    // The size is tested first, which keeps offsets 6 to 8 in range. Of byte 8 the upper five bits
    // are ignored: 0x08 passes, 0x01 does not.
    return reply.size() == kTelvListAckFrameSize && isValidTelvFrame(reply)
           && telvWordAt(reply, 6) == checksum && (quint8(reply.at(8)) & 0x07) == 0;
}

QString telvWrongWordText(const QString &endpoint, quint16 word, quint16 expected)
{
    const auto hex = [](quint16 w) {
        return QStringLiteral("0x") + QString::number(w, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    };
    return QCoreApplication::translate("TelvFrame", "Acknowledgement from %1 carries the word %2, %3 expected")
        .arg(endpoint, hex(word), hex(expected));
}

bool isTelvDataIdentifier(quint8 identifier)
{
    // These codes have no row in the format table, so the search below would miss them.
    if (identifier >= kTelvFirstPacketCode && identifier <= kTelvLastPacketCode)
        return true;
    return std::any_of(std::begin(kTelvFormatStartCodes), std::end(kTelvFormatStartCodes),
                       [identifier](const TelvFormatStartCode &c) { return c.code == identifier; });
}

int telvFrameStart(const void *bytes, int from, int n)
{
    const auto *b = static_cast<const quint8 *>(bytes);
    // In AA AA 55 01 the first AA is refused because no 55 follows it, and the result is 1.
    for (int p = std::max(from, 0); p < n; ++p) {
        if (b[p] == kTelvSync1 && (p + 1 >= n || b[p + 1] == kTelvSync2)
            && (p + 2 >= n || b[p + 2] == kTelvTypeDevice || b[p + 2] == kTelvTypeHost))
            return p;
    }
    return n;
}

TelvFrameSieve::TelvFrameSieve(std::initializer_list<TelvAwaitedFrame> awaited)
{
    await(awaited);
}

void TelvFrameSieve::await(std::initializer_list<TelvAwaitedFrame> awaited)
{
    m_awaited.clear();
    for (const TelvAwaitedFrame &a : awaited)
        m_awaited.append(a);
    m_front = 0;
    m_skipLeft = 0;
}

quint32 TelvFrameSieve::room() const
{
    if (m_front > 0)
        return m_front;
    // 0 marks that no size was taken yet: awaited sizes 10 and 16 give 10, an empty list gives 0.
    quint32 least = 0;
    for (const TelvAwaitedFrame &a : m_awaited)
        least = least == 0 ? a.size : std::min(least, a.size);
    return least;
}

int TelvFrameSieve::awaitedAt(const quint8 *b, quint32 p, quint32 held) const
{
    const quint8 lead[] = {kTelvSync1, kTelvSync2, kTelvTypeDevice};
    // Compares byte by byte, so a wrong byte gives 0 at once and -1 is left for held bytes that
    // have matched so far.
    for (quint32 i = 0; i < sizeof lead; ++i) {
        if (p + i >= held)
            return -1;
        if (b[p + i] != lead[i])
            return 0;
    }
    if (p + quint32(kTelvFrameHeaderSize) > held)
        return -1;
    const quint16 length = quint16(b[p + 4] | (b[p + 5] << 8));
    for (const TelvAwaitedFrame &a : m_awaited)
        if (length == quint16(a.size - 2) && !(a.notDataPackage && isTelvDataIdentifier(b[p + 3])))
            return 1;
    return 0;
}

quint32 TelvFrameSieve::sift(char *bytes, quint32 held)
{
    m_front = 0;
    const auto *b = reinterpret_cast<const quint8 *>(bytes);
    // Removes up to n bytes from the front and lowers held. The count returned is what was really
    // removed, which is less than n when the frame reaches beyond the held bytes.
    const auto drop = [&](qint64 n) {
        const quint32 k = quint32(std::min<qint64>(n, held));
        held -= k;
        std::memmove(bytes, bytes + k, held);
        return k;
    };
    while (held > 0) {
        if (m_skipLeft > 0) {
            // A frame passed over is known by its header alone, and a length word damaged on
            // the line (an echo that lost a byte claims thousands) would pass over the answer
            // behind it: an awaited frame's header inside what it claims ends the passing over.
            const quint32 span = quint32(std::min<qint64>(m_skipLeft, held));
            quint32 p = 0;
            int at = 0;
            // Stops at the first offset that is an awaited header or may still become one; without
            // either, p reaches span.
            while (p < span && (at = awaitedAt(b, p, held)) == 0)
                ++p;
            if (at > 0) {
                // The header now stands at offset 0, and the next round finds it there and sets
                // m_front.
                drop(p);
                m_skipLeft = 0;
                continue;
            }
            // With 100 bytes to skip and 30 held, 70 stay for later reads. Undecided bytes are
            // neither dropped nor subtracted, so they are still skipped if they turn out to be no
            // header.
            m_skipLeft -= drop(p);
            // The held bytes end inside what may be an awaited header: the next read tells.
            if (at < 0)
                break;
            continue;
        }
        // Bytes that cannot begin a frame: line noise, or what is left of one cut short.
        const int start = telvFrameStart(bytes, 0, int(held));
        if (start > 0) {
            drop(start);
            continue;
        }
        // The start fits so far, but the length is not in yet: the bytes are kept for the next
        // read.
        if (held < quint32(kTelvFrameHeaderSize))
            break;
        const quint16 length = quint16(b[4] | (b[5] << 8));
        // Too short to hold a sum: no frame begins here.
        if (length < kTelvFrameOverhead - 2) {
            // Just one byte goes, since a real frame may begin right behind this false start.
            drop(1);
            continue;
        }
        // The length word holds the size less 2 in 16 bits: a frame larger than that (the
        // calibration's raw points) is known by its low 16 bits.
        if (awaitedAt(b, 0, held) > 0) {
            // The first match in the order given to await() sets the size. An awaited 70000 bytes
            // matches the length word 4462, and m_front still gets the full 70000.
            for (const TelvAwaitedFrame &a : std::as_const(m_awaited)) {
                if (length == quint16(a.size - 2)) {
                    m_front = a.size;
                    return held;
                }
            }
        }
        // Counts the whole frame with the header still held; the next round starts dropping it.
        // The sum is made in 64 bits, as 65535 + 2 would wrap in 16.
        m_skipLeft = qint64(length) + 2;
    }
    return held;
}
