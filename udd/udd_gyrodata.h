#ifndef UDD_GYRODATA_H
#define UDD_GYRODATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Angular rates divided by the gyro data divisor of the data parameters, read
// at every decode: a parameter read between packets changes the scale.
class GyroData : public UddTableItem
{
public:
    GyroData(const PParam *dataParams, P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GYRODATA_H
