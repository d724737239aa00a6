#ifndef UDD_VELOCITIES_H
#define UDD_VELOCITIES_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// East, north and up velocity in cm/s.
class Velocities : public UddFieldItem
{
public:
    Velocities(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_VELOCITIES_H
