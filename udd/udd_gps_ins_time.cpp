/*
 * Decodes an unsigned 64-bit nanosecond count into the record's gpsTime field.
 */
#include "udd/udd_gps_ins_time.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// QT_TRANSLATE_NOOP marks the name for translation but leaves the literal unchanged, so it can
// stand in a constant table.
const UddFieldDef kFields[] = {
    {QT_TRANSLATE_NOOP("UDD_Variable", "GPS_INS_Time"), 0,
     UddRaw::U64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(gpsTime), true},
};

} // namespace

namespace UDD_Variables {

GPS_INS_Time::GPS_INS_Time(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(2), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
