#ifndef UDD_WAVEPERIOD_H
#define UDD_WAVEPERIOD_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x71, 2 bytes. Wave peak period.
class WavePeriod : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    WavePeriod(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVEPERIOD_H
