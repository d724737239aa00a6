#ifndef UDD_GNSS_RECEIVERCLOCKINFO_H
#define UDD_GNSS_RECEIVERCLOCKINFO_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x46, 9 bytes. Clock model status and clock offset of the receiver; shown only.
class GNSS_ReceiverClockInfo : public UddTableItem
{
public:
    static constexpr int kSize = 9;

    GNSS_ReceiverClockInfo(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_RECEIVERCLOCKINFO_H
