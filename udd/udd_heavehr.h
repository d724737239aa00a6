#ifndef UDD_HEAVEHR_H
#define UDD_HEAVEHR_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Heave in tenths of a millimetre.
class HeaveHR : public UddTableItem
{
public:
    HeaveHR(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_HEAVEHR_H
