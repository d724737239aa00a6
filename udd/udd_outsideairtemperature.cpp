/*
 * Sets up the one-field table for the outside air temperature and decodes it into the record on
 * construction.
 */
#include "udd/udd_outsideairtemperature.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The raw value is signed for temperatures below zero: -5650 times 0.01 gives -56.50.
const UddFieldDef kFields[] = {
    {"AirTemperature", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(outsideAirTemperature)},
};

} // namespace

namespace UDD_Variables {

OutsideAirTemperature::OutsideAirTemperature(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(140), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
