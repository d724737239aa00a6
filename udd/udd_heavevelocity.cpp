/*
 * Decodes one signed 16-bit velocity into the record's heaveVelocity field as a double.
 */
#include "udd/udd_heavevelocity.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw -50 gives -0.50; the limits are -327.68 and 327.67.
const UddFieldDef kFields[] = {
    {"V_Heave", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(heaveVelocity)},
};

} // namespace

namespace UDD_Variables {

HeaveVelocity::HeaveVelocity(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(21), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
