#ifndef UDD_GYRODATAFILTERED_H
#define UDD_GYRODATAFILTERED_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Filtered angular rates in 1e-5 deg/s; separate fields, not the rates.
class GyroDataFiltered : public UddTableItem
{
public:
    GyroDataFiltered(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GYRODATAFILTERED_H
