/*
 * Turns a signed 32-bit count into a double in the record's odometer field.
 */
#include "udd/odometer.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Raw -12345 times 0.001 gives -12.345, shown with three decimals.
const UddFieldDef kFields[] = {
    {"Odometer", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(odometer)},
};

} // namespace

Odometer::Odometer(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
