/*
 * Decodes the accuracy estimates for GNSS position and speed into two record fields.
 */
#include "udd/gnss_positionandspeedaccuracy.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Both rows use the same 0.01 scale, so a raw 125 gives 1.25, and neither value can exceed 655.35.
const UddFieldDef kFields[] = {
    {"GNSS_PACC", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssPosAccuracy)},
    {"GNSS_SACC", 2, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssSpeedAccuracy)},
};

} // namespace

GNSS_PositionAndSpeedAccuracy::GNSS_PositionAndSpeedAccuracy(P_Data *record, int id,
                                                             const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
