#ifndef UDD_WINDSPEED_H
#define UDD_WINDSPEED_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// East, north and vertical wind in cm/s.
class WindSpeed : public UddTableItem
{
public:
    WindSpeed(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WINDSPEED_H
