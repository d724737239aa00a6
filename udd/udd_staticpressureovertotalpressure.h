#ifndef UDD_STATICPRESSUREOVERTOTALPRESSURE_H
#define UDD_STATICPRESSUREOVERTOTALPRESSURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Static over total pressure in millionths.
class StaticPressureOverTotalPressure : public UddTableItem
{
public:
    StaticPressureOverTotalPressure(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_STATICPRESSUREOVERTOTALPRESSURE_H
