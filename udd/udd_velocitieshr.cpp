/*
 * Describes item 27 as three 32-bit integers with a factor of 1e-6 and decodes its bytes during
 * construction.
 */
#include "udd/udd_velocitieshr.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The targets carry the same names as in the table for id 18, but the raw units differ by a factor
// of 10,000.
const UddFieldDef kFields[] = {
    {"V_East_HR", 0, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD(velEast)},
    {"V_North_HR", 4, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD(velNorth)},
    {"V_Up_HR", 8, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20, UddTarget::Double, UDD_FIELD(velUp)},
};

} // namespace

namespace UDD_Variables {

VelocitiesHR::VelocitiesHR(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(27), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
