#ifndef UDD_WAVECHARACTERISTICS_H
#define UDD_WAVECHARACTERISTICS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x74, 10 bytes. Spreading figures of the waves and the number of zero crossings.
class WaveCharacteristics : public UddTableItem
{
public:
    static constexpr int kSize = 10;

    WaveCharacteristics(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVECHARACTERISTICS_H
