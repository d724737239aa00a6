/*
 * Recognises a record layout by its leading bytes: each public probe hands a record size and a
 * test to one template, which accepts only if two consecutive records pass.
 */
#include "convert/recordprobes.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

namespace {

template <typename Test>
bool probeTwo(QIODevice &device, int size, Test test)
{
    const qint64 start = device.pos();
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        const QByteArray r = device.read(size);
        ok = r.size() == size && test(reinterpret_cast<const quint8 *>(r.constData()));
    }
    // Reached after a failed test too, so another probe can start from the same record.
    device.seek(start);
    return ok;
}

bool firstWordIs10Or11(const quint8 *r)
{
    // Little-endian: bytes 0A 00 give 10.
    const int w = r[0] | (r[1] << 8);
    return w == 10 || w == 11;
}

} // namespace

bool probe20ByteRecords(QIODevice &device)
{
    return probeTwo(device, 20, firstWordIs10Or11);
}

bool probe84ByteRecords(QIODevice &device)
{
    return probeTwo(device, 84, firstWordIs10Or11);
}

bool probeMRU_Normal_0E_Records(QIODevice &device)
{
    // The mask ignores bit 5, so a first byte of 0x51 or 0x71 passes.
    return probeTwo(device, 39, [](const quint8 *r) { return (r[0] & 0xDF) == 0x51 && r[1] == 0x25 && r[2] == 0x0E; });
}
