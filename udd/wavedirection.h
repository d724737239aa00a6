#ifndef UDD_WAVEDIRECTION_H
#define UDD_WAVEDIRECTION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x70, 2 bytes. Wave peak direction.
class WaveDirection : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    WaveDirection(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVEDIRECTION_H
