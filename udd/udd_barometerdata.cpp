/*
 * Decodes an unsigned pressure and a signed height into two double fields of the record.
 */
#include "udd/udd_barometerdata.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The pressure factor is above one: raw 50000 gives 100000, and 65535 gives the maximum, 131070.
const UddFieldDef kFields[] = {
    {"P_Bar", 0, UddRaw::U16, UddHold::Scaled, 2.0, 0, 20,
     UddTarget::Double, UDD_FIELD(baroPressure)},
    {"H_Bar", 2, UddRaw::I32, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(baroHeight)},
};

} // namespace

namespace UDD_Variables {

BarometerData::BarometerData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(37), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
