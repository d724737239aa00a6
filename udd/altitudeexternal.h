#ifndef UDD_ALTITUDEEXTERNAL_H
#define UDD_ALTITUDEEXTERNAL_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x6c, 6 bytes. Altitude of an outside source with its deviation.
class AltitudeExternal : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    AltitudeExternal(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_ALTITUDEEXTERNAL_H
