#include "udd/udd_outsideairtemperature.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "AirTemperature", false,
     UddItemField::Double, offsetof(P_Data, outsideAirTemperature)},
};

} // namespace

namespace UDD_Variables {

OutsideAirTemperature::OutsideAirTemperature(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 140, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
