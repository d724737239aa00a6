#ifndef UDD_GYROHRDATA_H
#define UDD_GYROHRDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Angular rates in 1e-5 deg/s.
class GyroHRData : public UddTableItem
{
public:
    GyroHRData(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GYROHRDATA_H
