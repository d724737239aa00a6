/*
 * Collects bytes into 7-byte packets, checks each one's sum and hands on the good ones with the
 * bytes of their two values swapped; the same sum test serves the separate copy function.
 */
#include "link/triskel_200_packageparser.h"

#include <cstring>

bool checkTRISKEL_200_Sum(const QByteArray &packet)
{
    quint8 sum = 0;
    // Wraps modulo 256: 0x0E and 0xF2 add to 0x100, which leaves 0. An empty packet passes too, so
    // both callers look at the size first.
    for (char c : packet)
        sum = quint8(sum + quint8(c));
    return sum == 0;
}

bool toTRISKEL_200_Packet(const QByteArray &packet, void *image)
{
    if (packet.size() != kTriskel200PacketSize)
        return false;
    const quint8 id = quint8(packet.at(0));
    if ((id != 0x0E && id != 0x0F) || !checkTRISKEL_200_Sum(packet))
        return false;
    std::memcpy(image, packet.constData(), kTriskel200PacketSize);
    return true;
}

TRISKEL_200_PackageParser::TRISKEL_200_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

inline void TRISKEL_200_PackageParser::step(quint8 b)
{
    countSyncByte();
    if (m_state == 0) {
        if (b == 0x0E || b == 0x0F)
            startPackage(b);
        else
            skipByte();
        return;
    }
    takeByte(b);
    if (m_buffer.size() < kTriskel200PacketSize)
        return;
    m_state = 0;
    if (!checkTRISKEL_200_Sum(m_buffer)) {
        m_buffer.clear();
        rejectPackage();
        return;
    }
    // The sum does not depend on byte order, so the swapped packet still passes
    // toTRISKEL_200_Packet().
    QByteArray packet = m_buffer;
    std::swap(packet.data()[2], packet.data()[3]);
    std::swap(packet.data()[4], packet.data()[5]);
    m_buffer.clear();
    passThroughSync(packet);
}

void TRISKEL_200_PackageParser::parse(const QByteArray &chunk)
{
    feed(chunk, [this](quint8 b) { step(b); });
}
