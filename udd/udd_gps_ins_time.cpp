#include "udd/udd_gps_ins_time.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U64, UddItemField::Factor, 1e-9, 9,
     QT_TRANSLATE_NOOP("UDD_Variable", "GPS_INS_Time"), true,
     UddItemField::Double, offsetof(P_Data, gpsTime)},
};

} // namespace

namespace UDD_Variables {

GPS_INS_Time::GPS_INS_Time(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 2, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
