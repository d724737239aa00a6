#ifndef UDD_AIRDENSITY_H
#define UDD_AIRDENSITY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Air density in 1e-4 kg/m3, unsigned.
class AirDensity : public UddTableItem
{
public:
    AirDensity(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_AIRDENSITY_H
