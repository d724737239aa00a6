#ifndef UDD_OUTSIDEAIRTEMPERATURE_H
#define UDD_OUTSIDEAIRTEMPERATURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Outside air temperature in hundredths of a degree Celsius.
class OutsideAirTemperature : public UddTableItem
{
public:
    OutsideAirTemperature(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_OUTSIDEAIRTEMPERATURE_H
