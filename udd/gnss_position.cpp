/*
 * Decodes the standard-resolution GNSS position into the record.
 */
#include "udd/gnss_position.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Altitude is scaled by 0.01 here but by 0.001 in GNSS_HR_Position, so the tables are not
// interchangeable: a raw 12345 is 123.45 here and 12.345 there.
const UddFieldDef kFields[] = {
    {"Latitude_GNSS", 0, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(gnssLat)},
    {"Longitude_GNSS", 4, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(gnssLon)},
    {"Altitude_GNSS", 8, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(gnssHeight)},
};

} // namespace

GNSS_Position::GNSS_Position(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
