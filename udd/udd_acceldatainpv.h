#ifndef UDD_ACCELDATAINPV_H
#define UDD_ACCELDATAINPV_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Acceleration at the PV measured point; it reaches the texts only.
class AccelDataInPV : public UddTableItem
{
public:
    AccelDataInPV(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ACCELDATAINPV_H
