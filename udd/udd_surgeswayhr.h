#ifndef UDD_SURGESWAYHR_H
#define UDD_SURGESWAYHR_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Surge and sway in millimetres.
class SurgeSwayHR : public UddTableItem
{
public:
    SurgeSwayHR(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SURGESWAYHR_H
