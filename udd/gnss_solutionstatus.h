#ifndef UDD_GNSS_SOLUTIONSTATUS_H
#define UDD_GNSS_SOLUTIONSTATUS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x38, 1 bytes. GNSS solution status code.
class GNSS_SolutionStatus : public UddTableItem
{
public:
    static constexpr int kSize = 1;

    GNSS_SolutionStatus(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_SOLUTIONSTATUS_H
