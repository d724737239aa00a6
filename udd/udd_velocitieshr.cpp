#include "udd/udd_velocitieshr.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "V_East_HR", false,
     UddItemField::Double, offsetof(P_Data, velEast)},
    {4, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "V_North_HR", false,
     UddItemField::Double, offsetof(P_Data, velNorth)},
    {8, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "V_Up_HR", false,
     UddItemField::Double, offsetof(P_Data, velUp)},
};

} // namespace

namespace UDD_Variables {

VelocitiesHR::VelocitiesHR(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 27, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
