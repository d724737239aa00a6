#ifndef UDD_SURGESWAYVELOCITY_H
#define UDD_SURGESWAYVELOCITY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Surge and sway velocity in cm/s, shown with three decimals.
class SurgeSwayVelocity : public UddTableItem
{
public:
    SurgeSwayVelocity(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SURGESWAYVELOCITY_H
