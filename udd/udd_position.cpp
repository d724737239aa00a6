#include "udd/udd_position.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-7, 7, "Latitude", false,
     UddItemField::Double, offsetof(P_Data, latitude)},
    {4, UddItemField::I32, UddItemField::Factor, 1e-7, 7, "Longitude", false,
     UddItemField::Double, offsetof(P_Data, longitude)},
    {8, UddItemField::I32, UddItemField::Factor, 0.01, 2, "Altitude", false,
     UddItemField::Double, offsetof(P_Data, height)},
};

} // namespace

namespace UDD_Variables {

Position::Position(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 16, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
