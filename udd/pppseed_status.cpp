/*
 * Splits a two-byte item into two whole numbers that have no target field in the record.
 */
#include "udd/pppseed_status.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The 16 is the number base, so a byte of 18 reads as 12.
const UddFieldDef kFields[] = {
    {"ApplicationStatus", 0, UddRaw::U8, UddHold::Whole, 1.0, 16, 20, UddTarget::None, 0},
    {"StoreStatus", 1, UddRaw::U8, UddHold::Whole, 1.0, 16, 20, UddTarget::None, 0},
};

} // namespace

PPPSEED_Status::PPPSEED_Status(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
