#include "udd/udd_heavevelocity.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "V_Heave", false,
     UddItemField::Double, offsetof(P_Data, heaveVelocity)},
};

} // namespace

namespace UDD_Variables {

HeaveVelocity::HeaveVelocity(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 21, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
