#ifndef UDD_RATECLIMB_H
#define UDD_RATECLIMB_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Rate of climb in cm/s.
class RateClimb : public UddTableItem
{
public:
    RateClimb(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_RATECLIMB_H
