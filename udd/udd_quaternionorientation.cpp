#include "udd/udd_quaternionorientation.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.0001, 4, "Lk0", false,
     UddItemField::Double, UDD_RECORD_AT(quaternion, 0)},
    {2, UddItemField::I16, UddItemField::Factor, 0.0001, 4, "Lk1", false,
     UddItemField::Double, UDD_RECORD_AT(quaternion, 1)},
    {4, UddItemField::I16, UddItemField::Factor, 0.0001, 4, "Lk2", false,
     UddItemField::Double, UDD_RECORD_AT(quaternion, 2)},
    {6, UddItemField::I16, UddItemField::Factor, 0.0001, 4, "Lk3", false,
     UddItemField::Double, UDD_RECORD_AT(quaternion, 3)},
};

} // namespace

namespace UDD_Variables {

QuaternionOrientation::QuaternionOrientation(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 9, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
