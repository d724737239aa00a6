/*
 * Sets up the one-field table for the true angle of attack and decodes it into the record on
 * construction.
 */
#include "udd/udd_trueangleattack.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Signed, so a raw -350 gives -3.50 degrees.
const UddFieldDef kFields[] = {
    {"TrueAngleAttack", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(trueAngleOfAttack)},
};

} // namespace

namespace UDD_Variables {

TrueAngleAttack::TrueAngleAttack(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(136), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
