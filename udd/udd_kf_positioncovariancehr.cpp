/*
 * Describes three packed 16-bit deviations as a field table and hands it to the base class, which
 * the constructor then asks to decode. The values are whole numbers with no target in the record.
 */
#include "udd/udd_kf_positioncovariancehr.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Each offset is the previous one plus two bytes, so the rows cover bytes 0 to 5.
const UddFieldDef kFields[] = {
    {"LatitudeSTD_HR", 0, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"LongitudeSTD_HR", 2, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"AltitudeSTD_HR", 4, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_PositionCovarianceHR::KF_PositionCovarianceHR(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(87), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
