/*
 * Sets up the one-field table for the rate of climb and decodes it into the record on
 * construction.
 */
#include "udd/udd_rateclimb.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Signed, so a descent of -250 gives -2.50.
const UddFieldDef kFields[] = {
    {"RateOfClimb", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(rateOfClimb)},
};

} // namespace

namespace UDD_Variables {

RateClimb::RateClimb(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(137), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
