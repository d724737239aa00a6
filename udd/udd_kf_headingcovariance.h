#ifndef UDD_KF_HEADINGCOVARIANCE_H
#define UDD_KF_HEADINGCOVARIANCE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Standard deviation of the filter heading in hundredths; texts only.
class KF_HeadingCovariance : public UddTableItem
{
public:
    KF_HeadingCovariance(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_KF_HEADINGCOVARIANCE_H
