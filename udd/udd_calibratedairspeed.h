#ifndef UDD_CALIBRATEDAIRSPEED_H
#define UDD_CALIBRATEDAIRSPEED_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Calibrated airspeed in cm/s.
class CalibratedAirspeed : public UddTableItem
{
public:
    CalibratedAirspeed(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_CALIBRATEDAIRSPEED_H
