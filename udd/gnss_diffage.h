#ifndef UDD_GNSS_DIFFAGE_H
#define UDD_GNSS_DIFFAGE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x47, 2 bytes. Age of the differential corrections.
class GNSS_DiffAge : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    GNSS_DiffAge(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_DIFFAGE_H
