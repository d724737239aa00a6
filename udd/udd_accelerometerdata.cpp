/*
 * Decodes three signed 16-bit accelerations whose scale comes from the data parameters, not from
 * the table.
 */
#include "udd/udd_accelerometerdata.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The targets are the same acc elements that AccelerometerHRData names.
const UddFieldDef kFields[] = {
    {"Acc_X", 0, UddRaw::I16, UddHold::AccelDivided, 1.0, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 0)},
    {"Acc_Y", 2, UddRaw::I16, UddHold::AccelDivided, 1.0, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 1)},
    {"Acc_Z", 4, UddRaw::I16, UddHold::AccelDivided, 1.0, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 2)},
};

} // namespace

namespace UDD_Variables {

AccelerometerData::AccelerometerData(const PParam *dataParams, P_Data *record, int id,
                                     const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(34), kFields, int(std::size(kFields)),
                   Storing::InDecode, dataParams)
{
    // The base must already hold dataParams here, because this first decode needs the divisor.
    decode(bytes);
}

} // namespace UDD_Variables
