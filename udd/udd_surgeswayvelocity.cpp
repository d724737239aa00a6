/*
 * Decodes surge and sway velocity from four bytes into the record through a field table, starting
 * in the constructor.
 */
#include "udd/udd_surgeswayvelocity.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The factor is 0.01 although three decimals are shown, so the last digit is 0: 123 gives 1.230.
const UddFieldDef kFields[] = {
    {"V_Surge", 0, UddRaw::I16, UddHold::Scaled, 0.01, 3, 20,
     UddTarget::Double, UDD_FIELD(surgeVelocity)},
    {"V_Sway", 2, UddRaw::I16, UddHold::Scaled, 0.01, 3, 20,
     UddTarget::Double, UDD_FIELD(swayVelocity)},
};

} // namespace

namespace UDD_Variables {

SurgeSwayVelocity::SurgeSwayVelocity(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(24), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
