#include "udd/udd_gps_imu_time.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U64, UddItemField::Factor, 1e-9, 9, "GPS_IMU_Time", false,
     UddItemField::Double, offsetof(P_Data, gpsImuTime)},
};

} // namespace

namespace UDD_Variables {

GPS_IMU_Time::GPS_IMU_Time(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 3, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
