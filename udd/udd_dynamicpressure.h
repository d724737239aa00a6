#ifndef UDD_DYNAMICPRESSURE_H
#define UDD_DYNAMICPRESSURE_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// Dynamic pressure in hundredths of a pascal.
class DynamicPressure : public UddFieldItem
{
public:
    DynamicPressure(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DYNAMICPRESSURE_H
