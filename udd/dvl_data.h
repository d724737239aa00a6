#ifndef UDD_DVL_DATA_H
#define UDD_DVL_DATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x67, 24 bytes. Velocities of a Doppler velocity log, their deviations, latency and
// pressure.
class DVL_Data : public UddTableItem
{
public:
    static constexpr int kSize = 24;

    DVL_Data(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DVL_DATA_H
