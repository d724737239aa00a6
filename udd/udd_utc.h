#ifndef UDD_UTC_H
#define UDD_UTC_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// UTC time of day and date as sent; no value is checked against a range.
class UTC : public UddTableItem
{
public:
    UTC(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_UTC_H
