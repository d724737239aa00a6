#ifndef UDD_GPS_INS_TIME_H
#define UDD_GPS_INS_TIME_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// GPS time of the navigation solution, sent in nanoseconds as an unsigned 64-bit count.
class GPS_INS_Time : public UddTableItem
{
public:
    GPS_INS_Time(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GPS_INS_TIME_H
