#ifndef UDD_KF_VELOCITYCOVARIANCE_H
#define UDD_KF_VELOCITYCOVARIANCE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Standard deviations of the filter velocities as sent; texts only.
class KF_VelocityCovariance : public UddTableItem
{
public:
    KF_VelocityCovariance(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_KF_VELOCITYCOVARIANCE_H
