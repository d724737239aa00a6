#include "udd/udd_temperature.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.1, 1, "Temperature", false,
     UddItemField::Double, offsetof(P_Data, temperature)},
};

} // namespace

namespace UDD_Variables {

Temperature::Temperature(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 82, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
