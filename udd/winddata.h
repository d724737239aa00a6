#ifndef UDD_WINDDATA_H
#define UDD_WINDDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x62, 8 bytes. Wind components and their deviations, in knots.
class WindData : public UddTableItem
{
public:
    static constexpr int kSize = 8;

    WindData(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WINDDATA_H
