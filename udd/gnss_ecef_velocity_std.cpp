/*
 * Decodes three velocity deviations for display, without a place for them in the record.
 */
#include "udd/gnss_ecef_velocity_std.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// UddTarget::None names no record field, so the last column is just 0. A raw 45 gives 0.045.
const UddFieldDef kFields[] = {
    {"GNSS_VX_STD", 0, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"GNSS_VY_STD", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"GNSS_VZ_STD", 4, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
};

} // namespace

GNSS_ECEF_Velocity_STD::GNSS_ECEF_Velocity_STD(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
