#include "udd/udd_surgeswayvelocity.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 3, "V_Surge", false,
     UddItemField::Double, offsetof(P_Data, surgeVelocity)},
    {2, UddItemField::I16, UddItemField::Factor, 0.01, 3, "V_Sway", false,
     UddItemField::Double, offsetof(P_Data, swayVelocity)},
};

} // namespace

namespace UDD_Variables {

SurgeSwayVelocity::SurgeSwayVelocity(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 24, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
