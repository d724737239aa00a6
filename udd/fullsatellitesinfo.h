#ifndef UDD_FULLSATELLITESINFO_H
#define UDD_FULLSATELLITESINFO_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x37, 8 bytes. Satellite counts, signal masks, time status and extended solution status.
class FullSatellitesInfo : public UddTableItem
{
public:
    static constexpr int kSize = 8;

    FullSatellitesInfo(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_FULLSATELLITESINFO_H
