/*
 * Decodes the deviations of the GNSS latitude, longitude and height for display, leaving the
 * record's fields alone.
 */
#include "udd/gnss_position_std.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Three 2-byte values fill the six bytes of kSize. A raw 1200 gives 1.2.
const UddFieldDef kFields[] = {
    {"LatSigma", 0, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"LongSigma", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"HeightSigma", 4, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
};

} // namespace

GNSS_Position_STD::GNSS_Position_STD(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
