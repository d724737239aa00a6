#ifndef UDD_SWELLWAVEPARAMETERS_H
#define UDD_SWELLWAVEPARAMETERS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x78, 6 bytes. Peak direction, peak period and height of the swell.
class SwellWaveParameters : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    SwellWaveParameters(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SWELLWAVEPARAMETERS_H
