#ifndef UDD_GNSS_HR_POSITION_H
#define UDD_GNSS_HR_POSITION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x31, 20 bytes. GNSS position in high resolution.
class GNSS_HR_Position : public UddTableItem
{
public:
    static constexpr int kSize = 20;

    GNSS_HR_Position(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_HR_POSITION_H
