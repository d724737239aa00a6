#include "udd/udd_machnumber.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 0.0001, 4, "MachNumber", false,
     UddItemField::Double, offsetof(P_Data, machNumber)},
};

} // namespace

namespace UDD_Variables {

MachNumber::MachNumber(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 135, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
