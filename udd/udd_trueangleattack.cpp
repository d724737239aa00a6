#include "udd/udd_trueangleattack.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "TrueAngleAttack", false,
     UddItemField::Double, offsetof(P_Data, trueAngleOfAttack)},
};

} // namespace

namespace UDD_Variables {

TrueAngleAttack::TrueAngleAttack(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 136, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
