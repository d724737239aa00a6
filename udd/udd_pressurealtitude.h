#ifndef UDD_PRESSUREALTITUDE_H
#define UDD_PRESSUREALTITUDE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Pressure altitude Hp in millimetres.
class PressureAltitude : public UddTableItem
{
public:
    PressureAltitude(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_PRESSUREALTITUDE_H
