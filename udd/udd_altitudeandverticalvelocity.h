#ifndef UDD_ALTITUDEANDVERTICALVELOCITY_H
#define UDD_ALTITUDEANDVERTICALVELOCITY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Altitude in centimetres and vertical velocity (positive up) in cm/s.
class AltitudeAndVerticalVelocity : public UddTableItem
{
public:
    AltitudeAndVerticalVelocity(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ALTITUDEANDVERTICALVELOCITY_H
