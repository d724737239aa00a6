/*
 * Decodes a one-byte deviation for display, with no target field in the record.
 */
#include "udd/udd_kf_headingcovariance.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 150 gives 1.50; a single unsigned byte ends at 2.55.
const UddFieldDef kFields[] = {
    {"HeadingSTD", 0, UddRaw::U8, UddHold::Scaled, 0.01, 2, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_HeadingCovariance::KF_HeadingCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(86), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
