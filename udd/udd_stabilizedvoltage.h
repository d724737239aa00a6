#ifndef UDD_STABILIZEDVOLTAGE_H
#define UDD_STABILIZEDVOLTAGE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Stabilized supply voltage in millivolts.
class StabilizedVoltage : public UddTableItem
{
public:
    StabilizedVoltage(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_STABILIZEDVOLTAGE_H
