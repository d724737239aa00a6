/*
 * Describes three one-byte deviations as a field table for the base class and decodes them on
 * construction. No row names a record member, so the record gets none of them.
 */
#include "udd/udd_kf_velocitycovariance.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// One byte per row allows whole values from 0 to 255, and the offsets follow without gaps.
const UddFieldDef kFields[] = {
    {"EastSpeedSTD", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"NorthSpeedSTD", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"VerticalSpeedSTD", 2, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_VelocityCovariance::KF_VelocityCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(88), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
