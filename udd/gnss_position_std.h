#ifndef UDD_GNSS_POSITION_STD_H
#define UDD_GNSS_POSITION_STD_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x34, 6 bytes. Deviations of the GNSS position; shown only.
class GNSS_Position_STD : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    GNSS_Position_STD(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_POSITION_STD_H
