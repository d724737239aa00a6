/*
 * Decodes three signed 32-bit filtered rates into an array of their own in the record.
 */
#include "udd/udd_gyrodatafiltered.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw -150000 gives -1.50000. Pointing these rows at gyro instead would mix filtered rates with
// those of GyroData and GyroHRData.
const UddFieldDef kFields[] = {
    {"Gyro_X_Filter", 0, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyroFiltered, 0)},
    {"Gyro_Y_Filter", 4, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyroFiltered, 1)},
    {"Gyro_Z_Filter", 8, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20,
     UddTarget::Double, UDD_FIELD_AT(gyroFiltered, 2)},
};

} // namespace

namespace UDD_Variables {

GyroDataFiltered::GyroDataFiltered(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(41), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
