#ifndef UDD_GNSS_HEADINGTIMESTAMP_H
#define UDD_GNSS_HEADINGTIMESTAMP_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x40, 4 bytes. Time stamp of the GNSS heading; shown only.
class GNSS_HeadingTimestamp : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GNSS_HeadingTimestamp(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_HEADINGTIMESTAMP_H
