/*
 * Sets up the one-field table for the ratio of static to total pressure and decodes it into the
 * record on construction.
 */
#include "udd/udd_staticpressureovertotalpressure.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 950000 gives 0.950000; six decimals show every step of the raw value.
const UddFieldDef kFields[] = {
    {"RatioOfPressures", 0, UddRaw::I32, UddHold::Scaled, 1e-6, 6, 20,
     UddTarget::Double, UDD_FIELD(staticToTotalPressure)},
};

} // namespace

namespace UDD_Variables {

StaticPressureOverTotalPressure::StaticPressureOverTotalPressure(P_Data *record, int id,
                                                                 const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(130), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
