#ifndef UDD_GNSS_VELOCITYTIMESTAMP_H
#define UDD_GNSS_VELOCITYTIMESTAMP_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3f, 4 bytes. Time stamp of the GNSS velocity; shown only.
class GNSS_VelocityTimestamp : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_VelocityTimestamp(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_VELOCITYTIMESTAMP_H
