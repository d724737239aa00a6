/*
 * Decodes one signed 32-bit pressure difference into a double field of the record.
 */
#include "udd/udd_differentialpressure.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The raw type is signed, so a negative difference keeps its sign: -25000 gives -2.5000.
const UddFieldDef kFields[] = {
    {"Diff_P", 0, UddRaw::I32, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD(diffPressure)},
};

} // namespace

namespace UDD_Variables {

DifferentialPressure::DifferentialPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(40), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
