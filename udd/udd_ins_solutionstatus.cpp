/*
 * Decodes a one-byte status code for display, with no target field in the record.
 */
#include "udd/udd_ins_solutionstatus.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The code stays an unscaled number, written in base 10.
const UddFieldDef kFields[] = {
    {"INS_Sol_Status", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

INS_SolutionStatus::INS_SolutionStatus(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(84), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
