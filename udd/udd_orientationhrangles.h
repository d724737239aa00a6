#ifndef UDD_ORIENTATIONHRANGLES_H
#define UDD_ORIENTATIONHRANGLES_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Heading, pitch and roll in thousandths of a degree; the heading is unsigned.
class OrientationHRAngles : public UddTableItem
{
public:
    OrientationHRAngles(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ORIENTATIONHRANGLES_H
