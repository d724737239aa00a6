/*
 * Decodes the time stamp of the GNSS velocity for display.
 */
#include "udd/gnss_velocitytimestamp.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The value is kept whole, without scaling, and has no record field to go to.
const UddFieldDef kFields[] = {
    {"GNSS_VelTimestamp", 0, UddRaw::U32, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

GNSS_VelocityTimestamp::GNSS_VelocityTimestamp(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
