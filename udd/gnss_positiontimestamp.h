#ifndef UDD_GNSS_POSITIONTIMESTAMP_H
#define UDD_GNSS_POSITIONTIMESTAMP_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3e, 4 bytes. Time stamp of the GNSS position; shown only.
class GNSS_PositionTimestamp : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_PositionTimestamp(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_POSITIONTIMESTAMP_H
