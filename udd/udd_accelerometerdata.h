#ifndef UDD_ACCELEROMETERDATA_H
#define UDD_ACCELEROMETERDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Accelerations divided by the accelerometer data divisor of the data
// parameters, read at every decode.
class AccelerometerData : public UddTableItem
{
public:
    AccelerometerData(const PParam *dataParams, P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ACCELEROMETERDATA_H
