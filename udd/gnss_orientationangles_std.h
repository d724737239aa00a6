#ifndef UDD_GNSS_ORIENTATIONANGLES_STD_H
#define UDD_GNSS_ORIENTATIONANGLES_STD_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x35, 4 bytes. Deviations of the GNSS heading and pitch; shown only.
class GNSS_OrientationAngles_STD : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_OrientationAngles_STD(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_ORIENTATIONANGLES_STD_H
