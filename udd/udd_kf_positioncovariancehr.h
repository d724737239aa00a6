#ifndef UDD_KF_POSITIONCOVARIANCEHR_H
#define UDD_KF_POSITIONCOVARIANCEHR_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Standard deviations of the filter position as sent (16 bits each); texts only.
class KF_PositionCovarianceHR : public UddTableItem
{
public:
    KF_PositionCovarianceHR(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_KF_POSITIONCOVARIANCEHR_H
