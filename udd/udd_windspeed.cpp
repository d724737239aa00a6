#include "udd/udd_windspeed.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "EastWind", false,
     UddItemField::Double, UDD_RECORD_AT(windSpeed, 0)},
    {2, UddItemField::I16, UddItemField::Factor, 0.01, 2, "NorthWind", false,
     UddItemField::Double, UDD_RECORD_AT(windSpeed, 1)},
    {4, UddItemField::I16, UddItemField::Factor, 0.01, 2, "VerticalWind", false,
     UddItemField::Double, UDD_RECORD_AT(windSpeed, 2)},
};

} // namespace

namespace UDD_Variables {

WindSpeed::WindSpeed(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 138, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
