/*
 * Turns the four bytes of a calendar date into day, month and year by handing a field table to the
 * base class and decoding at once.
 */
#include "udd/date.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Offsets and widths must tile kSize: 1 + 1 + 2 = 4.
const UddFieldDef kFields[] = {
    {"Day", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(dateDay)},
    {"Month", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(dateMonth)},
    {"Year", 2, UddRaw::U16, UddHold::Whole, 1.0, 10, 20, UddTarget::U16, UDD_FIELD(dateYear)},
};

} // namespace

Date::Date(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
