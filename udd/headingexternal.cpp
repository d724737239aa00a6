/*
 * Decodes a heading from an outside source, with its deviation and latency, into the record.
 */
#include "udd/headingexternal.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Ext_Heading_Lat is a latency, as its target shows, and is scaled by 0.001 where the angles use
// 0.01.
const UddFieldDef kFields[] = {
    {"Ext_Heading", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extHeading)},
    {"Ext_Heading_STD", 2, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extHeadingStd)},
    {"Ext_Heading_Lat", 4, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD(extHeadingLatency)},
};

} // namespace

HeadingExternal::HeadingExternal(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
