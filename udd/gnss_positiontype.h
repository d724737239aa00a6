#ifndef UDD_GNSS_POSITIONTYPE_H
#define UDD_GNSS_POSITIONTYPE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x39, 1 bytes. GNSS position or velocity type code.
class GNSS_PositionType : public UddTableItem
{
public:
    static constexpr int kSize = 1;

    GNSS_PositionType(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_POSITIONTYPE_H
