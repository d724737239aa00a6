#pragma once

#include "link/binarypackageparser.h"

constexpr int kSimradEM3000PacketSize = 10;

// Size 10 and second byte 0x90 (the first is not tested): copies the 10 bytes to image.
bool toSimrad_EM3000_Packet(const QByteArray &packet, void *image);

// Simrad EM3000 attitude packets: 0x90/0x91/0xA0, 0x90, four little-endian 16-bit values.
// There is no checksum; the synchronise option is the only guard against misalignment.
class Simrad_EM3000_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit Simrad_EM3000_PackageParser(QObject *parent = nullptr);
    void parse(const QByteArray &chunk) override;

private:
    void step(quint8 b);
};
