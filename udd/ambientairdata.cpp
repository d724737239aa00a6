/*
 * Describes an eight-byte item by three rows at offsets 0, 2 and 6, decoded through the base
 * class; the first two fill neighbouring entries of ambientAir, the last goes to ambientAirWord.
 */
#include "udd/ambientairdata.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"AAD_Temperature", 0, UddRaw::I16, UddHold::Single, 0.1, 1, 20,
     UddTarget::Float, UDD_FIELD_AT(ambientAir, 0)},
    {"AAD_Altitude", 2, UddRaw::I32, UddHold::Single, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD_AT(ambientAir, 1)},
    {"AAD_Pressure", 6, UddRaw::U16, UddHold::Whole, 2.0, 10, 20,
     UddTarget::I32Bits, UDD_FIELD(ambientAirWord)},
};

} // namespace

AmbientAirData::AmbientAirData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
