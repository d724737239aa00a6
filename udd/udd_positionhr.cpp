#include "udd/udd_positionhr.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I64, UddItemField::Factor, 1e-9, 9, "Latitude_HR", false,
     UddItemField::Double, offsetof(P_Data, latitude)},
    {8, UddItemField::I64, UddItemField::Factor, 1e-9, 9, "Longitude_HR", false,
     UddItemField::Double, offsetof(P_Data, longitude)},
    {16, UddItemField::I32, UddItemField::Factor, 0.001, 3, "Altitude_HR", false,
     UddItemField::Double, offsetof(P_Data, height)},
};

} // namespace

namespace UDD_Variables {

PositionHR::PositionHR(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 17, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
