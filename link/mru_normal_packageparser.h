#pragma once

#include "link/windowpackageparser.h"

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
// Emitted with every 4-byte group reversed to little-endian. The search is the window's
// (link/windowpackageparser.h), each start judged against a running sum. The variants are 40,
// 52 and 56 bytes long, so a start whose length byte and identifier are no variant's is given
// up at its third byte, and a start of a variant holds the bytes behind it for 56 at most: no
// packet is given up for one its bytes hold.
class MRU_Normal_PackageParser : public WindowPackageParser
{
    Q_OBJECT
public:
    explicit MRU_Normal_PackageParser(QObject *parent = nullptr);

private:
    qint64 findStart(qint64 from, qint64 end) const override;
    Verdict judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size) override;
    quint8 openState(qint64 start) const override;
    void appended(const char *p, qsizetype n) override;
    void trimmed(qsizetype dead) override;
    QByteArray take(qint64 start, int size) override;

    bool sumHolds(qint64 start, int size) const;

    // m_sums[i]: the 8-bit sum of the window's bytes before index i.
    WindowFold<quint8> m_sums;
};
