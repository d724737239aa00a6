#ifndef UDD_GPS_INS_TIMEROUND_H
#define UDD_GPS_INS_TIMEROUND_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// GPS time of the navigation solution as a whole count; the record keeps its
// 32 bits in a signed field.
class GPS_INS_TimeRound : public UddTableItem
{
public:
    GPS_INS_TimeRound(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GPS_INS_TIMEROUND_H
