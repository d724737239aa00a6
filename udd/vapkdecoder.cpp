/*
 * Turns a packet code and its payload into a list of items, each of which writes its values to the
 * record as it is constructed. The set bits of the code decide which items are present, and the
 * kinds are walked from 3 down to 0 to match the payload order. Reading from a device peeks at the
 * code, then at the whole record, and runs the same decoding.
 */
#include "udd/vapkdecoder.h"

#include "udd/vapk_accelhr_data.h"
#include "udd/vapk_gyrohr_data.h"
#include "udd/vapk_temperaturedata.h"
#include "udd/vapk_usw_vinp_data.h"
#include "udd/vapkcodes.h"
#include "udd/vapkitemlist.h"

#include <QtCore/QIODevice>

namespace {

int kindSize(int kind)
{
    switch (kind) {
    case vapkGyroHR:
        return VAPK_GyroHR_Data::kSize;
    case vapkAccelHR:
        return VAPK_AccelHR_Data::kSize;
    case vapkUswVinp:
        return VAPK_USW_VINP_Data::kSize;
    case vapkTemperature:
        return VAPK_TemperatureData::kSize;
    default:
        return 0;
    }
}

VAPK_Variable *makeItem(int kind, P_Data *record, const QByteArray &bytes)
{
    switch (kind) {
    case vapkGyroHR:
        return new VAPK_GyroHR_Data(record, bytes);
    case vapkAccelHR:
        return new VAPK_AccelHR_Data(record, bytes);
    case vapkUswVinp:
        return new VAPK_USW_VINP_Data(record, bytes);
    // Temperature shares the default branch, so callers must pass only kinds 0 to 3.
    default:
        return new VAPK_TemperatureData(record, bytes);
    }
}

} // namespace

VapkDecoder::VapkDecoder(P_Data *record, quint8 programType)
    : m_record(record), m_programType(programType)
{
}

int VapkDecoder::itemBytes(quint8 code)
{
    int sum = 0;
    for (int kind = vapkGyroHR; kind >= vapkTemperature; --kind) {
        // The kind is the bit number: 0xA5 has bits 2 and 0, giving 12 + 2 = 14 bytes.
        if (code & (1u << kind))
            sum += kindSize(kind);
    }
    return sum;
}

bool VapkDecoder::accepts(quint8 code, const QByteArray &payload)
{
    m_valid = isVapkCode(code) && payload.size() >= itemBytes(code);
    return m_valid;
}

VapkItemList *VapkDecoder::decode(quint8 code, const QByteArray &payload)
{
    m_code = code;
    m_itemKinds.clear();
    // Must come before any item is built, because building one already changes the record.
    if (!accepts(code, payload))
        return nullptr;

    auto *list = new VapkItemList;
    int offset = 0;
    for (int kind = vapkGyroHR; kind >= vapkTemperature; --kind) {
        if (!(code & (1u << kind)))
            continue;
        const int size = kindSize(kind);
        // The slice has exactly the item's size, which its decode() insists on; the list takes
        // ownership.
        list->append(makeItem(kind, m_record, payload.mid(offset, size)));
        m_itemKinds.append(kind);
        offset += size;
    }
    return list;
}

int VapkDecoder::recordLength() const
{
    return m_valid ? 1 + itemBytes(m_code) : 0;
}

bool VapkDecoder::readHeader(QIODevice *device)
{
    if (!device) {
        m_code = 0;
        m_valid = false;
        return false;
    }
    return readHeader(*device);
}

bool VapkDecoder::readHeader(QIODevice &device)
{
    m_code = 0;
    m_valid = false;
    if (!device.isReadable())
        return false;

    // peek leaves the device where it stands, whatever the outcome.
    const QByteArray head = device.peek(1);
    if (head.size() != 1 || !isVapkCode(quint8(head.at(0))))
        return false;
    m_code = quint8(head.at(0));

    // The code byte counts too: 0xAF needs 1 + 12 + 12 + 4 + 2 = 31 bytes.
    const int length = 1 + itemBytes(m_code);
    const QByteArray record = device.peek(length);
    if (record.size() != length)
        return false;

    VapkItemList *list = decode(m_code, record.mid(1));
    if (!list)
        return false;
    // Only the items go; the record keeps their values and m_itemKinds their kinds.
    delete list;
    m_valid = true;
    return true;
}
