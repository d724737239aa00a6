#ifndef UDD_CALCULATIONTIME_H
#define UDD_CALCULATIONTIME_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Calculation time of the navigation cycle in thousandths; texts only.
class CalculationTime : public UddTableItem
{
public:
    CalculationTime(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_CALCULATIONTIME_H
