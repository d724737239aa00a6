#ifndef UDD_PPPSEED_STATUS_H
#define UDD_PPPSEED_STATUS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x49, 2 bytes. Application and store status of the PPP seed; shown only, in hexadecimal.
class PPPSEED_Status : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    PPPSEED_Status(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_PPPSEED_STATUS_H
