/*
 * Decodes GNSS speeds and track into the record.
 */
#include "udd/gnss_velocity.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The 2-byte track between the two 4-byte speeds puts the vertical speed at offset 6. Vertical
// speed is signed, so a raw -150 gives -1.5.
const UddFieldDef kFields[] = {
    {"HorizontalSpeed", 0, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssHorSpeed)},
    {"TrackOverGround", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssTrack)},
    {"VerticalSpeed", 6, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssVertSpeed)},
};

} // namespace

GNSS_Velocity::GNSS_Velocity(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
