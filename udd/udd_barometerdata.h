#ifndef UDD_BAROMETERDATA_H
#define UDD_BAROMETERDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Barometric pressure in steps of 2 Pa (unsigned) and barometric height in centimetres.
class BarometerData : public UddTableItem
{
public:
    BarometerData(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_BAROMETERDATA_H
