/*
 * Decodes one signed 32-bit altitude into a double field kept apart from the barometric height.
 */
#include "udd/udd_barocorrectedpressurealtitude.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 1234567 gives 1234.567; a negative count stays negative, as for an altitude below the
// reference.
const UddFieldDef kFields[] = {
    {"BaroCorrPressAlt", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(baroCorrectedAltitude)},
};

} // namespace

namespace UDD_Variables {

BaroCorrectedPressureAltitude::BaroCorrectedPressureAltitude(P_Data *record, int id,
                                                             const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(132), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
