#ifndef UDD_HEAVEVELOCITY_H
#define UDD_HEAVEVELOCITY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Heave velocity in cm/s.
class HeaveVelocity : public UddTableItem
{
public:
    HeaveVelocity(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_HEAVEVELOCITY_H
