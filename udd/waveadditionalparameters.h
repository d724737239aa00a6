#ifndef UDD_WAVEADDITIONALPARAMETERS_H
#define UDD_WAVEADDITIONALPARAMETERS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x76, 6 bytes. Wave mean direction, mean period and energy figure.
class WaveAdditionalParameters : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    WaveAdditionalParameters(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVEADDITIONALPARAMETERS_H
