/*
 * Decodes the finer surge and sway into the same record members that the centimetre item uses; the
 * item stored last determines them.
 */
#include "udd/udd_surgeswayhr.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Still 16 bits, so the finer step cuts the range to about 32.7 metres.
const UddFieldDef kFields[] = {
    {"Surge_HR", 0, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(surge)},
    {"Sway_HR", 2, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(sway)},
};

} // namespace

namespace UDD_Variables {

SurgeSwayHR::SurgeSwayHR(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(23), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
