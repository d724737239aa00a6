#pragma once

#include "link/binarypackageparser.h"

constexpr int kTriskel200PacketSize = 7;

// 8-bit sum of all bytes of the packet is 0.
bool checkTRISKEL_200_Sum(const QByteArray &packet);
// Size 7, first byte 0x0E or 0x0F, good sum: copies the 7 bytes to image and returns true.
bool toTRISKEL_200_Packet(const QByteArray &packet, void *image);

// Triskel-200 rate packets: 0x0E/0x0F, a byte, two big-endian 16-bit values, sum byte.
// Emitted with the two values turned little-endian.
class TRISKEL_200_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit TRISKEL_200_PackageParser(QObject *parent = nullptr);
    void parse(const QByteArray &chunk) override;

private:
    void step(quint8 b);
};
