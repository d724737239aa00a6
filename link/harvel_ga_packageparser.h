#pragma once

#include "link/binarypackageparser.h"

constexpr int kHarvelGAPacketSize = 13;

// Size 13 and last byte a line feed: copies the 13 bytes to image.
bool toHARVEL_GA_Packet(const QByteArray &packet, void *image);

// Harvel GA packets: six big-endian 16-bit values and a line feed, the line feed of one packet
// being the start marker of the next. Emitted with the values turned little-endian.
// The synchronise option is on from construction.
class HARVEL_GA_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit HARVEL_GA_PackageParser(QObject *parent = nullptr);
    void parse(const QByteArray &chunk) override;

private:
    void step(quint8 b);
};
