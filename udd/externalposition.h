#ifndef UDD_EXTERNALPOSITION_H
#define UDD_EXTERNALPOSITION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x63, 20 bytes. Position of an outside source with its deviations and latency.
class ExternalPosition : public UddTableItem
{
public:
    static constexpr int kSize = 20;

    ExternalPosition(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_EXTERNALPOSITION_H
