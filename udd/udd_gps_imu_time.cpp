/*
 * Decodes an unsigned 64-bit nanosecond count into the record's gpsImuTime field, separate from
 * gpsTime.
 */
#include "udd/udd_gps_imu_time.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 1500000000 gives 1.500000000, with nine decimals for single nanoseconds.
const UddFieldDef kFields[] = {
    {"GPS_IMU_Time", 0, UddRaw::U64, UddHold::Scaled, 1e-9, 9, 20,
     UddTarget::Double, UDD_FIELD(gpsImuTime)},
};

} // namespace

namespace UDD_Variables {

GPS_IMU_Time::GPS_IMU_Time(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(3), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
