#include "udd/udd_utc.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 1.0, -1, "UTC_Hours", false,
     UddItemField::Byte, offsetof(P_Data, gpsHours)},
    {1, UddItemField::U8, UddItemField::Factor, 1.0, -1, "UTC_Minutes", false,
     UddItemField::Byte, offsetof(P_Data, gpsMinutes)},
    {2, UddItemField::U8, UddItemField::Factor, 1.0, -1, "UTC_Seconds", false,
     UddItemField::Byte, offsetof(P_Data, gpsSeconds)},
    {3, UddItemField::U16, UddItemField::Factor, 1.0, -1, "UTC_DSeconds", false,
     UddItemField::Word, offsetof(P_Data, gpsDSeconds)},
    {5, UddItemField::U8, UddItemField::Factor, 1.0, -1, "UTC_Month", false,
     UddItemField::Byte, offsetof(P_Data, gpsMonth)},
    {6, UddItemField::U8, UddItemField::Factor, 1.0, -1, "UTC_Day", false,
     UddItemField::Byte, offsetof(P_Data, gpsDay)},
    {7, UddItemField::U16, UddItemField::Factor, 1.0, -1, "UTC_Year", false,
     UddItemField::Word, offsetof(P_Data, gpsYear)},
};

} // namespace

namespace UDD_Variables {

UTC::UTC(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 4, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
