/*
 * Decodes three signed 32-bit accelerations with a fixed scale, so no data parameters are needed.
 */
#include "udd/udd_accelerometerhrdata.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 1000000 gives 1.000000. These rows share the acc elements with AccelerometerData, so the two
// items do not have separate storage.
const UddFieldDef kFields[] = {
    {"Acc_X_HR", 0, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 0)},
    {"Acc_Y_HR", 4, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 1)},
    {"Acc_Z_HR", 8, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD_AT(acc, 2)},
};

} // namespace

namespace UDD_Variables {

AccelerometerHRData::AccelerometerHRData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(35), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
