#ifndef UDD_GNSS_TRACKOVERGROUND_H
#define UDD_GNSS_TRACKOVERGROUND_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x45, 2 bytes. GNSS track over ground.
class GNSS_TrackOverGround : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    GNSS_TrackOverGround(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_TRACKOVERGROUND_H
