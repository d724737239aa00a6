#include "udd/udd_gyrodata.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::GyroDivisor, 1.0, 5, "Gyro_X", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 0)},
    {2, UddItemField::I16, UddItemField::GyroDivisor, 1.0, 5, "Gyro_Y", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 1)},
    {4, UddItemField::I16, UddItemField::GyroDivisor, 1.0, 5, "Gyro_Z", false,
     UddItemField::Double, UDD_RECORD_AT(gyro, 2)},
};

} // namespace

namespace UDD_Variables {

GyroData::GyroData(const PParam *dataParams, P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 32, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode, dataParams)
{
    decode(bytes);
}

} // namespace UDD_Variables
