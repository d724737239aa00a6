#ifndef UDD_SURGESWAY_H
#define UDD_SURGESWAY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Surge and sway in centimetres.
class SurgeSway : public UddTableItem
{
public:
    SurgeSway(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SURGESWAY_H
