#ifndef UDD_GNSS_VELOCITY_H
#define UDD_GNSS_VELOCITY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x32, 10 bytes. GNSS horizontal speed, track over ground and vertical speed.
class GNSS_Velocity : public UddTableItem
{
public:
    static constexpr int kSize = 10;

    GNSS_Velocity(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_VELOCITY_H
