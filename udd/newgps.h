#ifndef UDD_NEWGPS_H
#define UDD_NEWGPS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x41, 1 bytes. Flag of new GNSS data as sent.
class NewGPS : public UddTableItem
{
public:
    static constexpr int kSize = 1;

    NewGPS(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_NEWGPS_H
