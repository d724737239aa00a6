/*
 * Maps a locator's position and the Doppler shift measured from it onto record fields, through a
 * table decoded during construction.
 */
#include "udd/dopplershift.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The shift is signed and its deviation unsigned, so a raw shift of -250 means -2.5. Latitude and
// longitude go to doubles because seven decimals exceed a float's precision.
const UddFieldDef kFields[] = {
    {"Loc_Lat", 0, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20, UddTarget::Double, UDD_FIELD(locLat)},
    {"Loc_Long", 4, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(locLon)},
    {"Loc_Alt", 8, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(locAlt)},
    {"Dopp_Shift", 12, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(dopplerShift)},
    {"Dopp_Shift_STD", 14, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(dopplerShiftStd)},
};

} // namespace

DopplerShift::DopplerShift(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
