/*
 * Sets up the one-field table for the wave height and decodes it into the record's hsWave on
 * construction.
 */
#include "udd/udd_significantwaveheight.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 250 gives 2.50, and the largest value is 655.35.
const UddFieldDef kFields[] = {
    {"Hs_wave", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(hsWave)},
};

} // namespace

namespace UDD_Variables {

SignificantWaveHeight::SignificantWaveHeight(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(25), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
