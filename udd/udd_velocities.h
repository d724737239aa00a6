#ifndef UDD_VELOCITIES_H
#define UDD_VELOCITIES_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// East, north and up velocity in cm/s.
class Velocities : public UddTableItem
{
public:
    Velocities(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_VELOCITIES_H
