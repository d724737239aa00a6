/*
 * Describes the time and date as a table of seven whole-number fields and decodes them into the
 * record's gps members on construction. The parts stay separate; nothing is combined into one
 * timestamp.
 */
#include "udd/udd_utc.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The fields are packed without padding, so both 16-bit values start at odd offsets, 3 and 7. Year
// bytes E8 07, low byte first, give 2024.
const UddFieldDef kFields[] = {
    {"UTC_Hours", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gpsHours)},
    {"UTC_Minutes", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(gpsMinutes)},
    {"UTC_Seconds", 2, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(gpsSeconds)},
    {"UTC_DSeconds", 3, UddRaw::U16, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U16, UDD_FIELD(gpsDSeconds)},
    {"UTC_Month", 5, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gpsMonth)},
    {"UTC_Day", 6, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(gpsDay)},
    {"UTC_Year", 7, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::U16, UDD_FIELD(gpsYear)},
};

} // namespace

namespace UDD_Variables {

UTC::UTC(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(4), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
