#include "protocol/telvframe.h"

#include "support/numeric.h"

#include <QtEndian>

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
    appendWord(frame, quint16(payload.size() + 6));
    frame.append(payload);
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
    return reply.size() == kTelvListAckFrameSize && isValidTelvFrame(reply)
           && telvWordAt(reply, 6) == checksum && (quint8(reply.at(8)) & 0x07) == 0;
}
