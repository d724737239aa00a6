#ifndef UDD_GNSS_POSITIONANDSPEEDACCURACY_H
#define UDD_GNSS_POSITIONANDSPEEDACCURACY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x43, 4 bytes. Accuracy of the GNSS position and speed.
class GNSS_PositionAndSpeedAccuracy : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_PositionAndSpeedAccuracy(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_POSITIONANDSPEEDACCURACY_H
