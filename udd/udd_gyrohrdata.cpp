/*
 * Decodes three signed 32-bit angular rates with a fixed scale, so no data parameters are needed.
 */
#include "udd/udd_gyrohrdata.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 250000 gives 2.50000. The rows name the same gyro elements as GyroData, so both items share
// one place.
const UddFieldDef kFields[] = {
    {"Gyro_X_HR", 0, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 0)},
    {"Gyro_Y_HR", 4, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 1)},
    {"Gyro_Z_HR", 8, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyro, 2)},
};

} // namespace

namespace UDD_Variables {

GyroHRData::GyroHRData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(33), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
