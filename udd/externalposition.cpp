/*
 * Decodes an outside position fix, its deviations and its latency into the record's ext fields,
 * using a table that gives the place and scale of the values.
 */
#include "udd/externalposition.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Three 4-byte and four 2-byte values make up the 20 bytes of kSize. Scales differ by row: a raw
// 150 is 1.5 as a deviation but 0.15 as latency.
const UddFieldDef kFields[] = {
    {"Ext_Lat", 0, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20, UddTarget::Double, UDD_FIELD(extLat)},
    {"Ext_Long", 4, UddRaw::I32, UddHold::Scaled, 1e-7, 7, 20,
     UddTarget::Double, UDD_FIELD(extLon)},
    {"Ext_Alt", 8, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(extAlt)},
    {"Ext_Lat_STD", 12, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extLatStd)},
    {"Ext_Long_STD", 14, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extLonStd)},
    {"Ext_Alt_STD", 16, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extAltStd)},
    {"Latency", 18, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD(extPosLatency)},
};

} // namespace

ExternalPosition::ExternalPosition(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
