#ifndef UDD_KF_POSITIONCOVARIANCE_H
#define UDD_KF_POSITIONCOVARIANCE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Standard deviations of the filter position as sent; texts only.
class KF_PositionCovariance : public UddTableItem
{
public:
    KF_PositionCovariance(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_KF_POSITIONCOVARIANCE_H
