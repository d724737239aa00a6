#include "udd/udd_orientationangles.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 0.01, 2, "Heading", false,
     UddItemField::Double, offsetof(P_Data, heading)},
    {2, UddItemField::I16, UddItemField::Factor, 0.01, 2, "Pitch", false,
     UddItemField::Double, offsetof(P_Data, pitch)},
    {4, UddItemField::I16, UddItemField::Factor, 0.01, 2, "Roll", false,
     UddItemField::Double, offsetof(P_Data, roll)},
};

} // namespace

namespace UDD_Variables {

OrientationAngles::OrientationAngles(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 7, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
