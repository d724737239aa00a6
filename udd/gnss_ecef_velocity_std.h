#ifndef UDD_GNSS_ECEF_VELOCITY_STD_H
#define UDD_GNSS_ECEF_VELOCITY_STD_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x48, 6 bytes. Deviations of the ECEF velocity; shown only.
class GNSS_ECEF_Velocity_STD : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    GNSS_ECEF_Velocity_STD(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_ECEF_VELOCITY_STD_H
