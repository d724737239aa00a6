/*
 * Describes five dilutions of precision as rows of a table, which the base class uses to decode
 * the bytes during construction.
 */
#include "udd/dilutionofprecision.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The 16-bit values sit two bytes apart, the last ending at 10, which equals kSize. A raw 1250
// scaled by 0.001 gives 1.25.
const UddFieldDef kFields[] = {
    {"GDOP", 0, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(gdop)},
    {"PDOP", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(pdop)},
    {"HDOP", 4, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(hdop)},
    {"VDOP", 6, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(vdop)},
    {"TDOP", 8, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(tdop)},
};

} // namespace

DilutionOfPrecision::DilutionOfPrecision(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
