#include "udd/udd_gyrodatafiltered.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_X_Filter", false,
     UddItemField::Double, UDD_RECORD_AT(gyroFiltered, 0)},
    {4, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_Y_Filter", false,
     UddItemField::Double, UDD_RECORD_AT(gyroFiltered, 1)},
    {8, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Gyro_Z_Filter", false,
     UddItemField::Double, UDD_RECORD_AT(gyroFiltered, 2)},
};

} // namespace

namespace UDD_Variables {

GyroDataFiltered::GyroDataFiltered(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 41, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
