/*
 * Decodes the four quaternion components from eight bytes into consecutive elements of the
 * record's quaternion array, starting in the constructor.
 */
#include "udd/udd_quaternionorientation.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Row order, byte order and array index agree, so Lk0 goes to element 0. A raw 7071 gives 0.7071,
// and a component of 1 is sent as 10000, well inside 16 bits.
const UddFieldDef kFields[] = {
    {"Lk0", 0, UddRaw::I16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD_AT(quaternion, 0)},
    {"Lk1", 2, UddRaw::I16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD_AT(quaternion, 1)},
    {"Lk2", 4, UddRaw::I16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD_AT(quaternion, 2)},
    {"Lk3", 6, UddRaw::I16, UddHold::Scaled, 0.0001, 4, 20,
     UddTarget::Double, UDD_FIELD_AT(quaternion, 3)},
};

} // namespace

namespace UDD_Variables {

QuaternionOrientation::QuaternionOrientation(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(9), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
