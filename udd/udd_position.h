#ifndef UDD_POSITION_H
#define UDD_POSITION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Latitude and longitude in 1e-7 degrees, altitude in centimetres.
class Position : public UddTableItem
{
public:
    Position(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_POSITION_H
