/*
 * Decodes the deviations of GNSS heading and pitch for display, naming no record field for them.
 */
#include "udd/gnss_orientationangles_std.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Both are unsigned, unlike the pitch itself, since a deviation cannot be negative. A raw 35 gives
// 0.35.
const UddFieldDef kFields[] = {
    {"Heading_GNSS_STD", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20, UddTarget::None, 0},
    {"Pitch_GNSS_STD", 2, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20, UddTarget::None, 0},
};

} // namespace

GNSS_OrientationAngles_STD::GNSS_OrientationAngles_STD(P_Data *record, int id,
                                                       const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
