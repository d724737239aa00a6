/*
 * Sets up the one-field table for the static pressure and decodes it into the record on
 * construction.
 */
#include "udd/udd_staticpressure.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// No scaling applies, so 101325 stays 101325.
const UddFieldDef kFields[] = {
    {"StaticPressure", 0, UddRaw::I32, UddHold::Whole, 1.0, 10, 20,
     UddTarget::I32Bits, UDD_FIELD(staticPressure)},
};

} // namespace

namespace UDD_Variables {

StaticPressure::StaticPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(128), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
