#ifndef UDD_ODOMETER_H
#define UDD_ODOMETER_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x60, 4 bytes. Distance of the odometer.
class Odometer : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    Odometer(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ODOMETER_H
