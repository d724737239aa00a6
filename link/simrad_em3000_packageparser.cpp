#include "link/simrad_em3000_packageparser.h"

#include <cstring>

bool toSimrad_EM3000_Packet(const QByteArray &packet, void *image)
{
    if (packet.size() != kSimradEM3000PacketSize || quint8(packet.at(1)) != 0x90)
        return false;
    std::memcpy(image, packet.constData(), kSimradEM3000PacketSize);
    return true;
}

Simrad_EM3000_PackageParser::Simrad_EM3000_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

void Simrad_EM3000_PackageParser::reset()
{
    BinaryPackageParser::reset();
    resetSync();
}

inline void Simrad_EM3000_PackageParser::step(quint8 b)
{
    countSyncByte();
    switch (m_state) {
    case 0:
        if (b == 0x90 || b == 0x91 || b == 0xA0) {
            m_buffer.clear();
            m_buffer.append(char(b));
            m_state = 1;
            m_pending = 1;
        } else {
            skipByte();
        }
        break;
    case 1:
        ++m_pending;
        if (b == 0x90) {
            m_buffer.append(char(b));
            m_state = 2;
        } else {
            m_state = 0;
            dropPending();
        }
        break;
    default:
        ++m_pending;
        m_buffer.append(char(b));
        if (m_buffer.size() == kSimradEM3000PacketSize) {
            m_state = 0;
            const QByteArray packet = m_buffer;
            passThroughSync(packet);
        }
        break;
    }
}

void Simrad_EM3000_PackageParser::parse(const QByteArray &chunk)
{
    m_counters.bytesReceived += quint64(chunk.size());
    for (char c : chunk)
        step(quint8(c));
}
