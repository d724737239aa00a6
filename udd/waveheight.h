#ifndef UDD_WAVEHEIGHT_H
#define UDD_WAVEHEIGHT_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x72, 4 bytes. Wave height and maximum wave height.
class WaveHeight : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    WaveHeight(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVEHEIGHT_H
