#include "udd/udditemmakers.h"

#include "udd/udd_gps_imu_time.h"
#include "udd/udd_gps_ins_time.h"
#include "udd/udd_gps_ins_timeround.h"
#include "udd/udd_utc.h"
#include "udd/udditemfactory.h"

// The item classes of the time ids; an id without a class is left to the factory.
UDD_Variable *makeUddTimeItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    switch (id) {
    case 1:
        return new UDD_Variables::GPS_INS_TimeRound(context.record, id, bytes);
    case 2:
        return new UDD_Variables::GPS_INS_Time(context.record, id, bytes);
    case 3:
        return new UDD_Variables::GPS_IMU_Time(context.record, id, bytes);
    case 4:
        return new UDD_Variables::UTC(context.record, id, bytes);
    default:
        return nullptr;
    }
}
