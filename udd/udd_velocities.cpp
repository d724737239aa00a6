#include "udd/udd_velocities.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.01, 2, "V_East", false,
     UddItemField::Double, offsetof(P_Data, velEast)},
    {4, UddItemField::I32, UddItemField::Factor, 0.01, 2, "V_North", false,
     UddItemField::Double, offsetof(P_Data, velNorth)},
    {8, UddItemField::I32, UddItemField::Factor, 0.01, 2, "V_Up", false,
     UddItemField::Double, offsetof(P_Data, velUp)},
};

} // namespace

namespace UDD_Variables {

Velocities::Velocities(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 18, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
