#ifndef UDD_VELOCITIESHR_H
#define UDD_VELOCITIESHR_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// East, north and up velocity in um/s.
class VelocitiesHR : public UddTableItem
{
public:
    VelocitiesHR(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_VELOCITIESHR_H
