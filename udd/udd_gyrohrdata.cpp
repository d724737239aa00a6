#include "udd/udd_gyrohrdata.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_X_HR", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 0)},
    {4, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_Y_HR", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 1)},
    {8, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_Z_HR", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 2)},
};

} // namespace

namespace UDD_Variables {

GyroHRData::GyroHRData(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 33, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
