#ifndef UDD_ACCELDATAINPV_H
#define UDD_ACCELDATAINPV_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// Acceleration at the PV measured point; it reaches the texts only.
class AccelDataInPV : public UddFieldItem
{
public:
    AccelDataInPV(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ACCELDATAINPV_H
