/*
 * Decodes the offsets of two GNSS antennas into one six-slot record array, the primary antenna
 * first.
 */
#include "udd/gnss_antennasposition_data.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Slots 0 to 2 hold right, forward and up for the primary antenna, and 3 to 5 the same for the
// secondary; the byte offset is twice the slot. Values are signed, so a raw -1500 gives -1.5, and
// 16 bits limit them to -32.768 to 32.767.
const UddFieldDef kFields[] = {
    {"Prim.Ant_Right", 0, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 0)},
    {"Prim.Ant_Forward", 2, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 1)},
    {"Prim.Ant_Up", 4, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 2)},
    {"Sec.Ant_Right", 6, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 3)},
    {"Sec.Ant_Forward", 8, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 4)},
    {"Sec.Ant_Up", 10, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(antennaPosition, 5)},
};

} // namespace

GNSS_AntennasPosition_Data::GNSS_AntennasPosition_Data(P_Data *record, int id,
                                                       const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
