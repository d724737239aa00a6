#ifndef UDD_TEMPERATURE_H
#define UDD_TEMPERATURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Unit temperature in tenths of a degree Celsius.
class Temperature : public UddTableItem
{
public:
    Temperature(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_TEMPERATURE_H
