#ifndef UDD_DATE_H
#define UDD_DATE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x6d, 4 bytes. Calendar date as sent.
class Date : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    Date(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DATE_H
