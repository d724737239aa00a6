/*
 * Decodes the high-resolution GNSS position into the record's position fields.
 */
#include "udd/gnss_hr_position.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// GNSS_Position targets the same three fields, so the later store wins. Latitude and longitude
// need 64 bits: 55 degrees in 1e-9 steps is 55000000000, beyond 32 bits.
const UddFieldDef kFields[] = {
    {"Latitude_GNSS_HR", 0, UddRaw::I64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(gnssLat)},
    {"Longitude_GNSS_HR", 8, UddRaw::I64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(gnssLon)},
    {"Altitude_GNSS_HR", 16, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(gnssHeight)},
};

} // namespace

GNSS_HR_Position::GNSS_HR_Position(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
