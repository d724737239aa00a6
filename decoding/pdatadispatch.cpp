#include "decoding/pdata.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdataslots.h"

#include <QHash>

#include <cstring>

namespace {

const PDataSlot *findSlot(const char *name)
{
    if (!name)
        return nullptr;
    // Every decoded package looks its slot up: the tables are indexed once, the first entry of
    // a name winning as in a walk through them. Built on first use, read-only afterwards, so
    // conversion threads may share it.
    static const QHash<QByteArray, const PDataSlot *> index = [] {
        QHash<QByteArray, const PDataSlot *> byName;
        for (const PDataSlotTable &table : {sensorSlotTable(), navigationSlotTable()})
            for (int i = 0; i < table.count; ++i)
                if (!byName.contains(QByteArray(table.entries[i].name)))
                    byName.insert(QByteArray(table.entries[i].name), &table.entries[i]);
        return byName;
    }();
    return index.value(QByteArray::fromRawData(name, qstrlen(name)), nullptr);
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
