#ifndef UDD_AIRSPEED_H
#define UDD_AIRSPEED_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x61, 2 bytes. Air speed of an air-data aiding source, in knots.
class AirSpeed : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    AirSpeed(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_AIRSPEED_H
