#include "decoding/pdata.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdataslots.h"

#include <cstring>

namespace {

const PDataSlot *findSlot(const char *name)
{
    if (!name)
        return nullptr;
    for (const PDataSlotTable &table : {sensorSlotTable(), navigationSlotTable()})
        for (int i = 0; i < table.count; ++i)
            if (std::strcmp(table.entries[i].name, name) == 0)
                return &table.entries[i];
    return nullptr;
}

} // namespace

bool PData::decodePayload(int format, const QByteArray &payload)
{
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    if (!info)
        return false;
    // A record of the wrong size is never decoded: reading it would either run past its end
    // or decode another format's bytes as this one's.
    if (info->recordSize > 0 && payload.size() != info->recordSize)
        return false;
    return decodeWithSlot(info->slotName, payload);
}

bool PData::decodeWithSlot(const char *slotName, const QByteArray &payload)
{
    const PDataSlot *slot = findSlot(slotName);
    if (!slot)
        return false;
    // Every slot counts the package it accepts, once; one that counts nothing (a
    // user-defined-data payload that decodes to no item) is not passed on to the output.
    const quint32 before = currentData.packetCount;
    slot->decode(*this, payload.constData(), int(payload.size()));
    return currentData.packetCount != before;
}
