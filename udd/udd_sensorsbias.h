#ifndef UDD_SENSORSBIAS_H
#define UDD_SENSORSBIAS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Gyro and accelerometer biases the navigation filter estimates; they reach the
// texts only.
class SensorsBias : public UddTableItem
{
public:
    SensorsBias(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SENSORSBIAS_H
