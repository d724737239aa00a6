/*
 * Decodes eight one-byte satellite and status values into separate record fields, with no scaling.
 */
#include "udd/fullsatellitesinfo.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// With one byte per row, the offset equals the row number, and the last row at 7 completes kSize.
// GNSS_InfoShort also writes gnssTimeStatus, so when both items are stored in one record, the
// later store decides its value.
const UddFieldDef kFields[] = {
    {"#SVs", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gnssSVs)},
    {"#SolnSVs", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gnssSolnSVs)},
    {"#SolnL1SVs", 2, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gnssL1SVs)},
    {"#SolnMultiSVs", 3, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(gnssMulti)},
    {"Gal_Bei", 4, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gnssGalBei)},
    {"GPS_GLO", 5, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gnssGpsGlo)},
    {"TimeStatus", 6, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(gnssTimeStatus)},
    {"ExtendedSolStat", 7, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(gnssExtSol)},
};

} // namespace

FullSatellitesInfo::FullSatellitesInfo(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
