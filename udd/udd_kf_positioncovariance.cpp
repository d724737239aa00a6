/*
 * Decodes three one-byte deviations for display, with no target field in the record.
 */
#include "udd/udd_kf_positioncovariance.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Unlike HeadingSTD these values are not scaled: raw 150 stays 150, and the 10 is the number base.
const UddFieldDef kFields[] = {
    {"LatitudeSTD", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"LongitudeSTD", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"AltitudeSTD", 2, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_PositionCovariance::KF_PositionCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(85), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
