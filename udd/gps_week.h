#ifndef UDD_GPS_WEEK_H
#define UDD_GPS_WEEK_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3c, 2 bytes. GPS week number.
class GPS_Week : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    GPS_Week(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GPS_WEEK_H
