/*
 * Sets up the one-field table for the unit temperature and decodes it into the record on
 * construction.
 */
#include "udd/udd_temperature.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Signed, in tenths: 253 gives 25.3 and -105 gives -10.5.
const UddFieldDef kFields[] = {
    {"Temperature", 0, UddRaw::I16, UddHold::Scaled, 0.1, 1, 20,
     UddTarget::Double, UDD_FIELD(temperature)},
};

} // namespace

namespace UDD_Variables {

Temperature::Temperature(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(82), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
