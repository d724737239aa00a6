/*
 * Decodes three signed 16-bit angular rates whose scale comes from the data parameters, not from
 * the table.
 */
#include "udd/udd_gyrodata.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The targets are the same gyro elements that GyroHRData names.
const UddFieldDef kFields[] = {
    {"Gyro_X", 0, UddRaw::I16, UddHold::GyroDivided, 1.0, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 0)},
    {"Gyro_Y", 2, UddRaw::I16, UddHold::GyroDivided, 1.0, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 1)},
    {"Gyro_Z", 4, UddRaw::I16, UddHold::GyroDivided, 1.0, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 2)},
};

} // namespace

namespace UDD_Variables {

GyroData::GyroData(const PParam *dataParams, P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(32), kFields, int(std::size(kFields)),
                   Storing::InDecode, dataParams)
{
    // The base must have dataParams before this call, which needs the divisor.
    decode(bytes);
}

} // namespace UDD_Variables
