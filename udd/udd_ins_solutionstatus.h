#ifndef UDD_INS_SOLUTIONSTATUS_H
#define UDD_INS_SOLUTIONSTATUS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Navigation solution status code as sent; it reaches the texts only.
class INS_SolutionStatus : public UddTableItem
{
public:
    INS_SolutionStatus(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_INS_SOLUTIONSTATUS_H
