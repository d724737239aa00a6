#pragma once

#include "link/binarypackageparser.h"

constexpr int kNav440PacketSize = 39;

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
quint16 nav440Crc16(const char *data, int length);
// Size 39 and the reordered header 55 55 30 4E 20: copies the 39 bytes to image.
bool toNAV440_Packet(const QByteArray &packet, void *image);

// NAV440 "N0" packets: 55 55 "N0" 0x20, big-endian fields, big-endian CRC over offsets 2..36.
// Emitted with the type bytes, every field and the CRC turned little-endian.
class NAV440_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit NAV440_PackageParser(QObject *parent = nullptr);
    void parse(const QByteArray &chunk) override;

private:
    void step(quint8 b);
};
