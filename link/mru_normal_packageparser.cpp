#include "link/mru_normal_packageparser.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const MRU_NormalVariant kVariants[] = {
    {"MRU Normal", 40, 0x25, 0x85, 56},
    {"MRU Normal 10", 52, 0x31, 0x10, 65},
    {"MRU Normal 37", 56, 0x35, 0x37, 68},
    {"MRU Normal 0E", 40, 0x25, 0x0E, 69},
};

bool checkMruSum(const QByteArray &packet)
{
    const int size = packet.size();
    if (size < 3)
        return false;
    quint8 sum = 0;
    for (int i = 2; i <= size - 2; ++i)
        sum = quint8(sum + quint8(packet.at(i)));
    return sum == quint8(packet.at(size - 1));
}

bool copyVariant(const QByteArray &packet, void *image, int index)
{
    const MRU_NormalVariant &v = kVariants[index];
    if (!isMRU_NormalPacket(packet, v.size, v.lengthByte, v.identifier))
        return false;
    std::memcpy(image, packet.constData(), size_t(v.size));
    return true;
}

} // namespace

const MRU_NormalVariant *mruNormalVariants(int *count)
{
    if (count)
        *count = int(std::size(kVariants));
    return kVariants;
}

bool isMRU_NormalPacket(const QByteArray &packet, int size, quint8 lengthByte, quint8 identifier)
{
    return size >= 3 && packet.size() == size && checkMruSum(packet)
           && quint8(packet.at(1)) == lengthByte && quint8(packet.at(2)) == identifier;
}

bool toMRU_Normal_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 0); }
bool toMRU_Normal_10_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 1); }
bool toMRU_Normal_37_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 2); }
bool toMRU_Normal_0E_Packet(const QByteArray &packet, void *image) { return copyVariant(packet, image, 3); }

bool isMRU_Normal_0E_Data(const char *data, int size)
{
    return data && size >= 3 && (quint8(data[0]) & ~0x20) == 0x51 && quint8(data[1]) == 0x25
           && quint8(data[2]) == 0x0E;
}

MRU_Normal_PackageParser::MRU_Normal_PackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

void MRU_Normal_PackageParser::complete()
{
    m_state = 0;
    if (!checkMruSum(m_buffer)) {
        rejectAndRescan();
        return;
    }
    for (const MRU_NormalVariant &v : kVariants) {
        if (!isMRU_NormalPacket(m_buffer, v.size, v.lengthByte, v.identifier))
            continue;
        QByteArray packet = m_buffer;
        char *d = packet.data();
        for (int i = 3; i + 4 <= v.size - 1; i += 4)
            std::reverse(d + i, d + i + 4);
        emitPackage(packet);
        return;
    }
    // A sum that holds by chance on a false start is no packet either.
    giveBackPackage();
}

inline void MRU_Normal_PackageParser::step(quint8 b)
{
    switch (m_state) {
    case 0:
        if (b == 'Q' || b == 'q')
            startPackage(b);
        else
            skipByte();
        break;
    case 1:
        takeByte(b);
        m_expectedSize = int(b) + 3;
        m_state = 2;
        break;
    default:
        takeByte(b);
        if (m_buffer.size() >= m_expectedSize)
            complete();
        break;
    }
}

void MRU_Normal_PackageParser::parse(const QByteArray &chunk)
{
    feed(
        chunk, [this](quint8 b) { step(b); },
        [](const char *p, qsizetype n) {
            qsizetype i = 0;
            while (i < n && (quint8(p[i]) | 0x20) != 'q') // "Q" or "q"
                ++i;
            return i;
        },
        [this](const char *p, qsizetype n) {
            const qsizetype missing = m_expectedSize - m_buffer.size();
            if (m_state < 2 || missing <= 1)
                return qsizetype(0);
            const qsizetype taken = qMin(missing - 1, n);
            m_buffer.append(p, taken);
            m_pending += quint64(taken);
            return taken;
        });
}
