/*
 * Decodes one signed 32-bit heave into a double field that HeaveHR also targets.
 */
#include "udd/udd_heave.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw -125 gives -1.25; the sign of the count is kept.
const UddFieldDef kFields[] = {
    {"Heave", 0, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(heave)},
};

} // namespace

namespace UDD_Variables {

Heave::Heave(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(19), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
