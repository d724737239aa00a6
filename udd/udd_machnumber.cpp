/*
 * Sets up the one-field table for the Mach number and decodes it into the record's machNumber on
 * construction.
 */
#include "udd/udd_machnumber.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 8500 times 0.0001 gives 0.8500; the unsigned 16 bits reach 6.5535.
const UddFieldDef kFields[] = {
    {"MachNumber", 0, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD(machNumber)},
};

} // namespace

namespace UDD_Variables {

MachNumber::MachNumber(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(135), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
