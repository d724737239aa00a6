#ifndef COMPLETERECORD_H
#define COMPLETERECORD_H

#include "decoding/p_data.h"

// A decoded record is complete once the seven multiplexed slow-data slots (0 to 6) have all
// arrived (slot 7 never does), or at once for a format without multiplexed slow data. Only a
// complete record holds every value: only such records are plotted, exported, shown or taken
// into a fit.
constexpr quint8 kAllSlowSlots = 127;

inline bool isComplete(const P_Data &d)
{
    return d.slowSlotMask == kAllSlowSlots;
}

// The same before the last multiplexed word arrived.
inline bool wasComplete(const P_Data &d)
{
    return d.slowSlotMaskPrev == kAllSlowSlots;
}

#endif // COMPLETERECORD_H
