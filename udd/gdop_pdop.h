#ifndef UDD_GDOP_PDOP_H
#define UDD_GDOP_PDOP_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x44, 4 bytes. Geometric and position dilutions of precision.
class GDOP_PDOP : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    GDOP_PDOP(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GDOP_PDOP_H
