/*
 * Decodes the finer position into the same latitude, longitude and height members that the 32-bit
 * position uses; the item stored last determines them.
 */
#include "udd/udd_positionhr.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// At 1e-9 degrees, 180 degrees is 180000000000, which needs 64 bits. The altitude therefore starts
// at byte 16.
const UddFieldDef kFields[] = {
    {"Latitude_HR", 0, UddRaw::I64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(latitude)},
    {"Longitude_HR", 8, UddRaw::I64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(longitude)},
    {"Altitude_HR", 16, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(height)},
};

} // namespace

namespace UDD_Variables {

PositionHR::PositionHR(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(17), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
