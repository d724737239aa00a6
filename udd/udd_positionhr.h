#ifndef UDD_POSITIONHR_H
#define UDD_POSITIONHR_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Latitude and longitude in 1e-9 degrees (signed 64-bit), altitude in millimetres.
class PositionHR : public UddTableItem
{
public:
    PositionHR(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_POSITIONHR_H
