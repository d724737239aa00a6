/*
 * Decodes one signed 32-bit pressure into the record's dynamicPressure field as a double.
 */
#include "udd/udd_dynamicpressure.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 612500 gives 6125.00; two decimals show every step of the count.
const UddFieldDef kFields[] = {
    {"DynamicPressure", 0, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(dynamicPressure)},
};

} // namespace

namespace UDD_Variables {

DynamicPressure::DynamicPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(129), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
