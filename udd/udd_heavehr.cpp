/*
 * Decodes a finer heave count into the same record field as Heave.
 */
#include "udd/udd_heavehr.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 12500 gives 1.2500 here, where Heave would make 125.00 of it.
const UddFieldDef kFields[] = {
    {"Heave_HR", 0, UddRaw::I32, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD(heave)},
};

} // namespace

namespace UDD_Variables {

HeaveHR::HeaveHR(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(20), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
