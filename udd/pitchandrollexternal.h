#ifndef UDD_PITCHANDROLLEXTERNAL_H
#define UDD_PITCHANDROLLEXTERNAL_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x69, 4 bytes. Pitch and roll of an outside source.
class PitchAndRollExternal : public UddTableItem
{
public:
    static constexpr int kSize = 4;

    PitchAndRollExternal(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_PITCHANDROLLEXTERNAL_H
