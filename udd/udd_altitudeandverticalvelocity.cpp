#include "udd/udd_altitudeandverticalvelocity.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.01, 2, "Altitude", false,
     UddItemField::Double, offsetof(P_Data, height)},
    {4, UddItemField::I16, UddItemField::Factor, 0.01, 2, "V_Up", false,
     UddItemField::Double, offsetof(P_Data, velUp)},
};

} // namespace

namespace UDD_Variables {

AltitudeAndVerticalVelocity::AltitudeAndVerticalVelocity(P_Data *record, int id,
                                                         const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 26, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
