/*
 * Decodes the age of the differential corrections from one scaled 16-bit value.
 */
#include "udd/gnss_diffage.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// A raw 25 gives 2.5, and the largest possible age is 6553.5.
const UddFieldDef kFields[] = {
    {"Diff_age", 0, UddRaw::U16, UddHold::Scaled, 0.1, 1, 20,
     UddTarget::Double, UDD_FIELD(diffAge)},
};

} // namespace

GNSS_DiffAge::GNSS_DiffAge(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
