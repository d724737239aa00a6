/*
 * Sets up the one-field table for the input voltage and decodes it into the record's vinp on
 * construction.
 */
#include "udd/udd_supplyvoltage.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 2400 gives 24.00; signed 16 bits end at 327.67.
const UddFieldDef kFields[] = {
    {"Vinp", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(vinp)},
};

} // namespace

namespace UDD_Variables {

SupplyVoltage::SupplyVoltage(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(80), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
