#ifndef UDD_SUPPLYVOLTAGE_H
#define UDD_SUPPLYVOLTAGE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Input supply voltage in hundredths of a volt.
class SupplyVoltage : public UddTableItem
{
public:
    SupplyVoltage(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SUPPLYVOLTAGE_H
