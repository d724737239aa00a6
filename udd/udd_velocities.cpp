/*
 * Describes the velocity item, id 18, as three scaled 32-bit integers and decodes its bytes during
 * construction.
 */
#include "udd/udd_velocities.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Offsets 0, 4 and 8 with four bytes each cover the 12 bytes the catalogue lists for id 18.
const UddFieldDef kFields[] = {
    {"V_East", 0, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(velEast)},
    {"V_North", 4, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(velNorth)},
    {"V_Up", 8, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(velUp)},
};

} // namespace

namespace UDD_Variables {

Velocities::Velocities(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(18), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
