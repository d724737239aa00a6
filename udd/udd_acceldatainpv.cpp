/*
 * Decodes three signed 32-bit accelerations for display, with no target field in the record.
 */
#include "udd/udd_acceldatainpv.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw -981000 gives -9.81000. The rows span 12 bytes, which the catalogue size for 39 has to
// cover.
const UddFieldDef kFields[] = {
    {"Acc_X_PV", 0, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20, UddTarget::None, 0},
    {"Acc_Y_PV", 4, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20, UddTarget::None, 0},
    {"Acc_Z_PV", 8, UddRaw::I32, UddHold::Scaled, 1e-5, 5, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

AccelDataInPV::AccelDataInPV(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(39), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
