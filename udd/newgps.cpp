/*
 * Decodes a one-byte item into the record's newGps field without scaling.
 */
#include "udd/newgps.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// For a whole value the 10 is the number base, not a count of decimals.
const UddFieldDef kFields[] = {
    {"NewGPS", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::U8, UDD_FIELD(newGps)},
};

} // namespace

NewGPS::NewGPS(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
