#ifndef UDD_GYRODATAFILTERED_H
#define UDD_GYRODATAFILTERED_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// Filtered angular rates in 1e-5 deg/s; separate fields, not the rates.
class GyroDataFiltered : public UddFieldItem
{
public:
    GyroDataFiltered(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GYRODATAFILTERED_H
