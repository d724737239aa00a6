#ifndef UDD_AMBIENTAIRDATA_H
#define UDD_AMBIENTAIRDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x6b, 8 bytes. Temperature, altitude and pressure of the ambient air; kept as singles.
class AmbientAirData : public UddTableItem
{
public:
    static constexpr int kSize = 8;

    AmbientAirData(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_AMBIENTAIRDATA_H
