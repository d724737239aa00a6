#ifndef UDD_SENSORSBIASEXTERNAL_H
#define UDD_SENSORSBIASEXTERNAL_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x68, 7 bytes. Gyro and accelerometer biases from an outside source.
class SensorsBiasExternal : public UddTableItem
{
public:
    static constexpr int kSize = 7;

    SensorsBiasExternal(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SENSORSBIASEXTERNAL_H
