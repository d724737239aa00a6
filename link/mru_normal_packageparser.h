#pragma once

#include "link/binarypackageparser.h"

// Accepted MRU Normal variants, tested in this order.
struct MRU_NormalVariant
{
    const char *name;
    int size;
    quint8 lengthByte;
    quint8 identifier;
    int outputDataFormat;
};

const MRU_NormalVariant *mruNormalVariants(int *count);

// Exactly `size` bytes, 8-bit sum of offsets 2 .. size-2 equal to the last byte, offset 1 the
// length byte and offset 2 the identifier. Offset 0 is not tested.
bool isMRU_NormalPacket(const QByteArray &packet, int size, quint8 lengthByte, quint8 identifier);
// Each tests its variant and copies the whole packet (40, 52, 56, 40 bytes) to image.
bool toMRU_Normal_Packet(const QByteArray &packet, void *image);
bool toMRU_Normal_10_Packet(const QByteArray &packet, void *image);
bool toMRU_Normal_37_Packet(const QByteArray &packet, void *image);
bool toMRU_Normal_0E_Packet(const QByteArray &packet, void *image);
// "Q" or "q", 0x25, 0x0E at the start of a stored record; needs at least three bytes.
bool isMRU_Normal_0E_Data(const char *data, int size);

// MRU Normal packets: "Q"/"q", length L, identifier, big-endian 32-bit fields, sum byte.
// Emitted with every 4-byte group reversed to little-endian.
class MRU_Normal_PackageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    explicit MRU_Normal_PackageParser(QObject *parent = nullptr);
    void parse(const QByteArray &chunk) override;

private:
    void step(quint8 b);
    void complete();

    int m_expectedSize = 0; // L + 3, up to 258: kept wide so that L = 255 cannot wrap
};
