/*
 * Decodes surge and sway from four bytes into the record through a field table, starting in the
 * constructor.
 */
#include "udd/udd_surgesway.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Both are signed: a raw -150 gives -1.50, and the range ends near 327 metres.
const UddFieldDef kFields[] = {
    {"Surge", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(surge)},
    {"Sway", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(sway)},
};

} // namespace

namespace UDD_Variables {

SurgeSway::SurgeSway(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(22), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
