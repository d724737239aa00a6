#ifndef UDD_HEAVE_H
#define UDD_HEAVE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Heave in centimetres.
class Heave : public UddTableItem
{
public:
    Heave(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_HEAVE_H
