/*
 * Sets up the one-field table for the pressure altitude and decodes it into the record on
 * construction.
 */
#include "udd/udd_pressurealtitude.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The sign allows altitudes below the reference level: a raw -12500 gives -12.500.
const UddFieldDef kFields[] = {
    {"PressureAltitude", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(pressureAltitude)},
};

} // namespace

namespace UDD_Variables {

PressureAltitude::PressureAltitude(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(131), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
