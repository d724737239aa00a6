/*
 * Describes the wind item, id 138, as three scaled 16-bit integers and decodes its bytes during
 * construction.
 */
#include "udd/udd_windspeed.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Steps of two bytes fill the 6 bytes of the item; the values go to indexes 0, 1 and 2 of
// windSpeed.
const UddFieldDef kFields[] = {
    {"EastWind", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(windSpeed, 0)},
    {"NorthWind", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(windSpeed, 1)},
    {"VerticalWind", 4, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(windSpeed, 2)},
};

} // namespace

namespace UDD_Variables {

WindSpeed::WindSpeed(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(138), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
