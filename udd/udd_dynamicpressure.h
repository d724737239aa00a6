#ifndef UDD_DYNAMICPRESSURE_H
#define UDD_DYNAMICPRESSURE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Dynamic pressure in hundredths of a pascal.
class DynamicPressure : public UddTableItem
{
public:
    DynamicPressure(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DYNAMICPRESSURE_H
