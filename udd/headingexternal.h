#ifndef UDD_HEADINGEXTERNAL_H
#define UDD_HEADINGEXTERNAL_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x66, 6 bytes. Heading of an outside source with deviation and latency.
class HeadingExternal : public UddTableItem
{
public:
    static constexpr int kSize = 6;

    HeadingExternal(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_HEADINGEXTERNAL_H
