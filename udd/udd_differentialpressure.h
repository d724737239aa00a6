#ifndef UDD_DIFFERENTIALPRESSURE_H
#define UDD_DIFFERENTIALPRESSURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Differential pressure in 1e-4 units.
class DifferentialPressure : public UddTableItem
{
public:
    DifferentialPressure(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DIFFERENTIALPRESSURE_H
