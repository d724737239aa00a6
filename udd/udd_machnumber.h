#ifndef UDD_MACHNUMBER_H
#define UDD_MACHNUMBER_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Mach number in ten-thousandths, unsigned.
class MachNumber : public UddTableItem
{
public:
    MachNumber(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_MACHNUMBER_H
