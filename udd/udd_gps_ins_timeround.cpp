#include "udd/udd_gps_ins_timeround.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U32, UddItemField::Factor, 1.0, -1,
     QT_TRANSLATE_NOOP("UDD_Variable", "GPS_INS_Time_Round"), true,
     UddItemField::Int32, offsetof(P_Data, gpsTimeRound)},
};

} // namespace

namespace UDD_Variables {

GPS_INS_TimeRound::GPS_INS_TimeRound(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 1, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
