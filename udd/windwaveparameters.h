#ifndef UDD_WINDWAVEPARAMETERS_H
#define UDD_WINDWAVEPARAMETERS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x79, 6 bytes. Peak direction, peak period and height of the wind waves.
class WindWaveParameters : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    WindWaveParameters(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WINDWAVEPARAMETERS_H
