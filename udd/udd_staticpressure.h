#ifndef UDD_STATICPRESSURE_H
#define UDD_STATICPRESSURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Static pressure in Pa, kept as the integer sent.
class StaticPressure : public UddTableItem
{
public:
    StaticPressure(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_STATICPRESSURE_H
