#include "udd/udd_accelerometerhrdata.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "Acc_X_HR", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 0)},
    {4, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "Acc_Y_HR", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 1)},
    {8, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "Acc_Z_HR", false,
     UddItemField::Double, UDD_RECORD_AT(acc, 2)},
};

} // namespace

namespace UDD_Variables {

AccelerometerHRData::AccelerometerHRData(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 35, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
