/*
 * Decodes the GPS week number into the record.
 */
#include "udd/gps_week.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Sixteen bits are both read and written, so no week number is cut short.
const UddFieldDef kFields[] = {
    {"GPS_Week", 0, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::U16, UDD_FIELD(gpsWeek)},
};

} // namespace

GPS_Week::GPS_Week(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
