/*
 * Lays four 16-bit fields end to end, at offsets 0, 2, 4 and 6, to fill the eight-byte item
 * decoded on construction.
 */
#include "udd/winddata.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The components are signed because the wind may blow either way; a deviation cannot be negative.
const UddFieldDef kFields[] = {
    {"N_Wind", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(windNorth)},
    {"E_Wind", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Float, UDD_FIELD(windEast)},
    {"N_Wind_STD", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(windNorthStd)},
    {"E_Wind_STD", 6, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(windEastStd)},
};

} // namespace

WindData::WindData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
