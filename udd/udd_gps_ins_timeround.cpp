/*
 * Decodes an unscaled 32-bit time count into the record's gpsTimeRound field.
 */
#include "udd/udd_gps_ins_timeround.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// I32Bits keeps the bit pattern: a raw count of 4294967295 becomes -1 in the signed field.
const UddFieldDef kFields[] = {
    {QT_TRANSLATE_NOOP("UDD_Variable", "GPS_INS_Time_Round"), 0,
     UddRaw::U32, UddHold::Whole, 1.0, 10, 20,
     UddTarget::I32Bits, UDD_FIELD(gpsTimeRound), true},
};

} // namespace

namespace UDD_Variables {

GPS_INS_TimeRound::GPS_INS_TimeRound(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(1), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
