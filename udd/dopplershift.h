#ifndef UDD_DOPPLERSHIFT_H
#define UDD_DOPPLERSHIFT_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x64, 16 bytes. Position of a locator and the Doppler shift measured from it.
class DopplerShift : public UddTableItem
{
public:
    static constexpr int kSize = 16;

    DopplerShift(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DOPPLERSHIFT_H
