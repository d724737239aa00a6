#ifndef UDD_GNSS_VELOCITYLATENCY_H
#define UDD_GNSS_VELOCITYLATENCY_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3d, 2 bytes. Latency of the GNSS velocity, a count as sent.
class GNSS_VelocityLatency : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    GNSS_VelocityLatency(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_VELOCITYLATENCY_H
