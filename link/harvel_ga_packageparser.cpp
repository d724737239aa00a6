/*
 * Cuts packets out of the stream with a three-state machine and swaps the bytes of each value;
 * whole packets leave through passThroughSync().
 */
#include "link/harvel_ga_packageparser.h"

#include <cstring>

bool toHARVEL_GA_Packet(const QByteArray &packet, void *image)
{
    if (packet.size() != kHarvelGAPacketSize || packet.at(kHarvelGAPacketSize - 1) != '\n')
        return false;
    std::memcpy(image, packet.constData(), kHarvelGAPacketSize);
    return true;
}

HARVEL_GA_PackageParser::HARVEL_GA_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
    m_synchronise = true;
}

inline void HARVEL_GA_PackageParser::step(quint8 b)
{
    // Skipped bytes count too, so the count is 13 at the second packet only when it follows the
    // first without a gap.
    countSyncByte();
    switch (m_state) {
    case 0:
        if (b == '\n') {
            m_buffer.clear();
            m_state = 1;
            m_pending = 1;
        } else {
            skipByte();
        }
        break;
    case 1:
        takeByte(b);
        // A line feed among these 12 bytes is data, not an end.
        if (m_buffer.size() == kHarvelGAPacketSize - 1)
            m_state = 2;
        break;
    default:
        ++m_pending;
        if (b != '\n') {
            m_buffer.clear();
            abandonPackage();
            break;
        }
        {
            QByteArray packet(kHarvelGAPacketSize, '\n');
            for (int i = 0; i < kHarvelGAPacketSize - 1; i += 2) {
                packet[i] = m_buffer.at(i + 1);
                packet[i + 1] = m_buffer.at(i);
            }
            // This line feed also starts the next packet.
            m_buffer.clear();
            // Set before the packet is passed on, since a receiver may reset the parser. Settling
            // takes 13 of the 14 pending bytes; the one left is this line feed.
            m_state = 1;
            passThroughSync(packet);
        }
        break;
    }
}

void HARVEL_GA_PackageParser::parse(const QByteArray &chunk)
{
    feed(chunk, [this](quint8 b) { step(b); });
}
