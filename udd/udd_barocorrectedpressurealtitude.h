#ifndef UDD_BAROCORRECTEDPRESSUREALTITUDE_H
#define UDD_BAROCORRECTEDPRESSUREALTITUDE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Baro-corrected pressure altitude BCHp in millimetres.
class BaroCorrectedPressureAltitude : public UddTableItem
{
public:
    BaroCorrectedPressureAltitude(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_BAROCORRECTEDPRESSUREALTITUDE_H
