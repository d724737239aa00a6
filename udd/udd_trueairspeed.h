#ifndef UDD_TRUEAIRSPEED_H
#define UDD_TRUEAIRSPEED_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// True airspeed in cm/s.
class TrueAirspeed : public UddTableItem
{
public:
    TrueAirspeed(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_TRUEAIRSPEED_H
