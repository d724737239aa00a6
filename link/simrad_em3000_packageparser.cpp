/*
 * Cuts a byte stream into fixed-size packets, one byte at a time: a start byte, a fixed second
 * byte, then bytes gathered until the size is reached.
 */
#include "link/simrad_em3000_packageparser.h"

#include <cstring>

bool toSimrad_EM3000_Packet(const QByteArray &packet, void *image)
{
    // The size is tested first, so at(1) is never reached on an empty array.
    if (packet.size() != kSimradEM3000PacketSize || quint8(packet.at(1)) != 0x90)
        return false;
    std::memcpy(image, packet.constData(), kSimradEM3000PacketSize);
    return true;
}

Simrad_EM3000_PackageParser::Simrad_EM3000_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

inline void Simrad_EM3000_PackageParser::step(quint8 b)
{
    countSyncByte();
    switch (m_state) {
    case 0:
        if (b == 0x90 || b == 0x91 || b == 0xA0)
            startPackage(b);
        else
            skipByte();
        break;
    case 1:
        expectByte(b, 0x90);
        break;
    default:
        takeByte(b);
        if (m_buffer.size() == kSimradEM3000PacketSize) {
            m_state = 0;
            // A copy of its own keeps these bytes unchanged even if m_buffer is modified during
            // the call.
            const QByteArray packet = m_buffer;
            passThroughSync(packet);
        }
        break;
    }
}

void Simrad_EM3000_PackageParser::parse(const QByteArray &chunk)
{
    feed(chunk, [this](quint8 b) { step(b); });
}
