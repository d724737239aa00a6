/*
 * Decodes latitude, longitude and altitude from twelve bytes into the record through a field
 * table, starting in the constructor.
 */
#include "udd/udd_position.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw latitude of 488566000 gives 48.8566000 degrees. Signed 32 bits reach about 214.7 degrees,
// enough for longitudes up to 180.
const UddFieldDef kFields[] = {
    {"Latitude", 0, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(latitude)},
    {"Longitude", 4, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(longitude)},
    {"Altitude", 8, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(height)},
};

} // namespace

namespace UDD_Variables {

Position::Position(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(16), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
