#include "udd/udd_orientationhrangles.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U32, UddItemField::Factor, 0.001, 3, "Heading_HR", false,
     UddItemField::Double, offsetof(P_Data, heading)},
    {4, UddItemField::I32, UddItemField::Factor, 0.001, 3, "Pitch_HR", false,
     UddItemField::Double, offsetof(P_Data, pitch)},
    {8, UddItemField::I32, UddItemField::Factor, 0.001, 3, "Roll_HR", false,
     UddItemField::Double, offsetof(P_Data, roll)},
};

} // namespace

namespace UDD_Variables {

OrientationHRAngles::OrientationHRAngles(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 8, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
