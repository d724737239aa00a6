#ifndef UDD_GNSS_SOLNSVS_H
#define UDD_GNSS_SOLNSVS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3b, 1 bytes. Number of satellites used in the GNSS solution.
class GNSS_SolnSVs : public UddTableItem
{
public:
    static constexpr int kSize = 1;

    GNSS_SolnSVs(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_SOLNSVS_H
