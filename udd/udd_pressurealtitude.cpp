#include "udd/udd_pressurealtitude.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.001, 3, "PressureAltitude", false,
     UddItemField::Double, offsetof(P_Data, pressureAltitude)},
};

} // namespace

namespace UDD_Variables {

PressureAltitude::PressureAltitude(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 131, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
