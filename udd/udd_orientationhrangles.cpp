/*
 * Decodes the finer heading, pitch and roll into the same record members that the 16-bit angles
 * use, so whichever item is stored last determines them.
 */
#include "udd/udd_orientationhrangles.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A heading of 359.999 degrees is sent as 359999, too large for 16 bits, so each angle takes four
// bytes.
const UddFieldDef kFields[] = {
    {"Heading_HR", 0, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(heading)},
    {"Pitch_HR", 4, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(pitch)},
    {"Roll_HR", 8, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(roll)},
};

} // namespace

namespace UDD_Variables {

OrientationHRAngles::OrientationHRAngles(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(8), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
