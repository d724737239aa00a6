#include "link/nav440_packageparser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<quint16, 256> makeCcittTable()
{
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint16 c = quint16(i << 8);
        for (int k = 0; k < 8; ++k)
            c = quint16((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
        t[size_t(i)] = c;
    }
    return t;
}
constexpr std::array<quint16, 256> kCcittTable = makeCcittTable();

const quint8 kHeader[5] = {0x55, 0x55, 0x4E, 0x30, 0x20};

// Turns the big-endian fields of a checked packet little-endian: the type bytes, nine 16-bit
// fields, two 32-bit fields, three 16-bit fields, the CRC.
void reorder(char *d)
{
    std::swap(d[2], d[3]);
    for (int i = 5; i < 23; i += 2)
        std::swap(d[i], d[i + 1]);
    std::reverse(d + 23, d + 27);
    std::reverse(d + 27, d + 31);
    for (int i = 31; i < 39; i += 2)
        std::swap(d[i], d[i + 1]);
}

} // namespace

quint16 nav440Crc16(const char *data, int length)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
        crc = quint16((crc << 8) ^ kCcittTable[size_t(((crc >> 8) ^ quint8(data[i])) & 0xFF)]);
    return crc;
}

bool toNAV440_Packet(const QByteArray &packet, void *image)
{
    static const quint8 reorderedHeader[5] = {0x55, 0x55, 0x30, 0x4E, 0x20};
    if (packet.size() != kNav440PacketSize)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (quint8(packet.at(i)) != reorderedHeader[i])
            return false;
    }
    std::memcpy(image, packet.constData(), kNav440PacketSize);
    return true;
}

NAV440_PackageParser::NAV440_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

inline void NAV440_PackageParser::step(quint8 b)
{
    if (m_state == 0) {
        if (b == kHeader[0])
            startPackage(b);
        else
            skipByte();
        return;
    }
    if (m_state < 5) {
        expectByte(b, kHeader[m_state]);
        return;
    }
    takeByte(b);
    if (m_buffer.size() < kNav440PacketSize)
        return;
    m_state = 0;
    const quint16 crc = nav440Crc16(m_buffer.constData() + 2, 35);
    const quint16 sent = quint16((quint8(m_buffer.at(37)) << 8) | quint8(m_buffer.at(38)));
    if (crc != sent) {
        rejectAndRescan();
        return;
    }
    // Turned round where it lies: the buffer is emptied when the next package starts.
    reorder(m_buffer.data());
    emitPackage(m_buffer);
}

void NAV440_PackageParser::parse(const QByteArray &chunk)
{
    feed(
        chunk, [this](quint8 b) { step(b); },
        [](const char *p, qsizetype n) {
            qsizetype i = 0;
            for (;;) {
                const void *start = std::memchr(p + i, kHeader[0], size_t(n - i));
                if (!start)
                    return n;
                i = static_cast<const char *>(start) - p;
                // A header byte wrong within the bytes at hand gives the start up and the
                // search goes on from the byte after it, as the byte-wise reading does.
                qsizetype k = 1;
                while (k < 5 && i + k < n && quint8(p[i + k]) == kHeader[k])
                    ++k;
                if (k == 5 || i + k == n)
                    return i;
                i += 1;
            }
        },
        [this](const char *p, qsizetype n) {
            const qsizetype missing = kNav440PacketSize - m_buffer.size();
            if (m_state < 5 || missing <= 1)
                return qsizetype(0);
            const qsizetype taken = qMin(missing - 1, n);
            m_buffer.append(p, taken);
            m_pending += quint64(taken);
            return taken;
        });
}
