#ifndef UDD_GNSS_POSITION_H
#define UDD_GNSS_POSITION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x30, 12 bytes. GNSS position.
class GNSS_Position : public UddTableItem
{
public:
    static constexpr int kSize = 12;

    GNSS_Position(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_POSITION_H
