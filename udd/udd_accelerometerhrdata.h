#ifndef UDD_ACCELEROMETERHRDATA_H
#define UDD_ACCELEROMETERHRDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Accelerations in 1e-6 g.
class AccelerometerHRData : public UddTableItem
{
public:
    AccelerometerHRData(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ACCELEROMETERHRDATA_H
