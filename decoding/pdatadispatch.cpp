#include "decoding/pdata.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdataslots.h"

#include <QHash>

#include <array>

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

// A format's record size and slot, looked up once for every format code a byte can hold: a
// run decodes thousands of packages a second through the same entry.
struct FormatEntry
{
    const OutputDataFormatInfo *info = nullptr;
    const PDataSlot *slot = nullptr;
};

FormatEntry formatEntry(int format)
{
    static const std::array<FormatEntry, 256> entries = [] {
        std::array<FormatEntry, 256> byCode{};
        for (int id = 0; id < int(byCode.size()); ++id)
            if (const OutputDataFormatInfo *info = findOutputDataFormat(id))
                byCode[size_t(id)] = FormatEntry{info, findSlot(info->slotName)};
        return byCode;
    }();
    if (format >= 0 && format < int(entries.size()))
        return entries[size_t(format)];
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    return FormatEntry{info, info ? findSlot(info->slotName) : nullptr};
}

bool decodeThrough(PData &data, const PDataSlot *slot, const QByteArray &payload)
{
    if (!slot)
        return false;
    // Every slot counts the package it accepts, once; one that counts nothing (a
    // user-defined-data payload that decodes to no item) is not passed on to the output.
    const quint32 before = data.currentData.packetCount;
    slot->decode(data, payload.constData(), int(payload.size()));
    return data.currentData.packetCount != before;
}

} // namespace

bool PData::decodePayload(int format, const QByteArray &payload)
{
    const FormatEntry entry = formatEntry(format);
    if (!entry.info)
        return false;
    // A record of the wrong size is never decoded: reading it would either run past its end
    // or decode another format's bytes as this one's.
    if (entry.info->recordSize > 0 && payload.size() != entry.info->recordSize)
        return false;
    return decodeThrough(*this, entry.slot, payload);
}

bool PData::decodeWithSlot(const char *slotName, const QByteArray &payload)
{
    return decodeThrough(*this, findSlot(slotName), payload);
}
