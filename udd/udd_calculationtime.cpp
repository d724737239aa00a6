/*
 * Decodes one signed 32-bit time for display, with no target field in the record.
 */
#include "udd/udd_calculationtime.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 2500 gives 2.500; the three decimals show the full resolution.
const UddFieldDef kFields[] = {
    {"CalcTime", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

CalculationTime::CalculationTime(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(89), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
