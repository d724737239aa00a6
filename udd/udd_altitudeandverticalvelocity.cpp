/*
 * Decodes a 32-bit altitude and a 16-bit vertical velocity into two double fields of the record.
 */
#include "udd/udd_altitudeandverticalvelocity.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The velocity starts at byte 4, after the wider altitude. Raw -150 gives -1.50, and its range
// ends at 327.67.
const UddFieldDef kFields[] = {
    {"Altitude", 0, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(height)},
    {"V_Up", 4, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(velUp)},
};

} // namespace

namespace UDD_Variables {

AltitudeAndVerticalVelocity::AltitudeAndVerticalVelocity(P_Data *record, int id,
                                                         const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(26), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
