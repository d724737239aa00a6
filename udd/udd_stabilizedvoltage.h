#ifndef UDD_STABILIZEDVOLTAGE_H
#define UDD_STABILIZEDVOLTAGE_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// Stabilized supply voltage in millivolts.
class StabilizedVoltage : public UddFieldItem
{
public:
    StabilizedVoltage(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_STABILIZEDVOLTAGE_H
