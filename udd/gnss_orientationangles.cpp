/*
 * Decodes the heading and pitch of the GNSS antenna pair into the record.
 */
#include "udd/gnss_orientationangles.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Heading is unsigned and pitch signed: a raw 35999 gives 359.99, while a raw -250 gives a pitch
// of -2.5.
const UddFieldDef kFields[] = {
    {"Heading_GNSS", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssHeading)},
    {"Pitch_GNSS", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssPitch)},
};

} // namespace

GNSS_OrientationAngles::GNSS_OrientationAngles(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
