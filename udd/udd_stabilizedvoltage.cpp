/*
 * Sets up the one-field table for the stabilized voltage and decodes it into the record's vdd on
 * construction.
 */
#include "udd/udd_stabilizedvoltage.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// A raw 3300 gives 3.300; signed 16 bits end at 32.767.
const UddFieldDef kFields[] = {
    {"Vdd", 0, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20, UddTarget::Double, UDD_FIELD(vdd)},
};

} // namespace

namespace UDD_Variables {

StabilizedVoltage::StabilizedVoltage(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(81), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
