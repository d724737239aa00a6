/*
 * Sets up the one-field table for the true airspeed and decodes it into the record on
 * construction.
 */
#include "udd/udd_trueairspeed.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 25000 gives 250.00 m/s; signed 16 bits end at 327.67.
const UddFieldDef kFields[] = {
    {"TrueAirspeed", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(trueAirspeed)},
};

} // namespace

namespace UDD_Variables {

TrueAirspeed::TrueAirspeed(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(134), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
