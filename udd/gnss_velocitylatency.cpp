/*
 * Decodes the GNSS velocity latency as a plain count.
 */
#include "udd/gnss_velocitylatency.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The 16-bit count can exceed its 8-bit record field, hence the saturating target: 300 is stored
// as 255.
const UddFieldDef kFields[] = {
    {"GNSS_VelLatency", 0, UddRaw::U16, UddHold::Count, 1.0, 0, 20,
     UddTarget::U8Saturated, UDD_FIELD(gnssLatencyVel)},
};

} // namespace

GNSS_VelocityLatency::GNSS_VelocityLatency(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
