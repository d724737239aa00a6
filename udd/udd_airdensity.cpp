/*
 * Decodes one unsigned 16-bit density into a double field of the record.
 */
#include "udd/udd_airdensity.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 12250 gives 1.2250; the largest value the item can carry is 6.5535.
const UddFieldDef kFields[] = {
    {"AirDensity", 0, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD(airDensity)},
};

} // namespace

namespace UDD_Variables {

AirDensity::AirDensity(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(139), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
