#ifndef UDD_GNSS_ORIENTATIONANGLES_H
#define UDD_GNSS_ORIENTATIONANGLES_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x33, 4 bytes. Heading and pitch of the GNSS antenna pair.
class GNSS_OrientationAngles : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_OrientationAngles(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_ORIENTATIONANGLES_H
