#include "udd/udd_accelerometerdata.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::AccelDivisor, 1.0, 6, "Acc_X", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 0)},
    {2, UddItemField::I16, UddItemField::AccelDivisor, 1.0, 6, "Acc_Y", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 1)},
    {4, UddItemField::I16, UddItemField::AccelDivisor, 1.0, 6, "Acc_Z", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 2)},
};

} // namespace

namespace UDD_Variables {

AccelerometerData::AccelerometerData(const PParam *dataParams, P_Data *record, int id,
                                     const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 34, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode, dataParams)
{
    decode(bytes);
}

} // namespace UDD_Variables
