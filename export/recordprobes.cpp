/*
 * Tells apart recordings that share a format code by testing two records read ahead from the
 * device, then gives the record size and slot name for a format. The probes share one helper that
 * seeks back, so recordedFormat can call them without using up records. recordFileLayout needs
 * only the code.
 */
#include "export/recordprobes.h"

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "decoding/payloadrecords.h"
#include "udd/vapkdecoder.h"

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
        // The size is compared first, so a test never indexes past a short read.
        ok = r.size() == size && test(reinterpret_cast<const quint8 *>(r.constData()));
    }
    // Reached after a failed test too, since failure ends the loop instead of returning.
    device.seek(start);
    return ok;
}

bool firstWordIs10Or11(const quint8 *r)
{
    // Low byte first: 0x0B 0x00 gives 11.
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
    // The mask drops bit 5, so 0x51 and 0x71 both pass as the first byte.
    return probeTwo(device, 39, [](const quint8 *r) { return (r[0] & 0xDF) == 0x51 && r[1] == 0x25 && r[2] == 0x0E; });
}

int recordedFormat(QIODevice &device, int format, quint8 programType)
{
    if (format == odfSolvane_MRU_CalibrHRData && probe20ByteRecords(device))
        return odfSeatexPR;
    if (format == odfSeatex010 && !probe84ByteRecords(device))
        return odfIMUQuaternionData;
    // A failed probe alone changes nothing: a VAPK header must also be read, else the code stands.
    if (format == odf_MRU_Normal_0E_Data && !probeMRU_Normal_0E_Records(device)) {
        P_Data scratch = zeroPData();
        VapkDecoder probe(&scratch, programType);
        if (probe.readHeader(device))
            return odfVAPK;
    }
    return format;
}

RecordFileLayout recordFileLayout(int format)
{
    // The Seatex recordings keep the combined record, not the sentence record of the live stream.
    if (format == odfSeatexCombined || format == odfSeatex010)
        return {int(sizeof(P_SeatexCombined_PL)), "setSeatexCombinedData"};
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    if (!info || info->recordSize <= 0 || !info->slotName || format == odfUDD || format == odfVAPK)
        return {};
    return {info->recordSize, info->slotName};
}
