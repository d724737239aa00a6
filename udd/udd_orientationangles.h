#ifndef UDD_ORIENTATIONANGLES_H
#define UDD_ORIENTATIONANGLES_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Heading, pitch and roll in hundredths of a degree; the heading is unsigned.
class OrientationAngles : public UddTableItem
{
public:
    OrientationAngles(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ORIENTATIONANGLES_H
