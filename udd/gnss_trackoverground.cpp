/*
 * Decodes a lone track over ground value into the record.
 */
#include "udd/gnss_trackoverground.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// GNSS_Velocity writes gnssTrack too, with the same scale: a raw 9050 gives 90.5.
const UddFieldDef kFields[] = {
    {"TrackOverGround", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssTrack)},
};

} // namespace

GNSS_TrackOverGround::GNSS_TrackOverGround(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
