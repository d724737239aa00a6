/*
 * Decodes Doppler velocity log readings through a field table; the velocities, deviations and
 * latency share one record array, while the last row goes to a field of its own.
 */
#include "udd/dvl_data.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The index given to UDD_FIELD_AT is the slot in dvl, so reordering rows must not change it.
// Velocities are signed: a raw -1500 gives -1.5. Latency is held whole with factor 1.0, so a raw
// 150 stays 150.
const UddFieldDef kFields[] = {
    {"Starboard_Vel", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 0)},
    {"Forward_Vel", 4, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 1)},
    {"Mast_Vel", 8, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 2)},
    {"Starboard_Vel_STD", 12, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 3)},
    {"Forward_Vel_STD", 14, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 4)},
    {"Mast_Vel_STD", 16, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 5)},
    {"Vel_Latency", 18, UddRaw::U16, UddHold::Whole, 1.0, 10, 20,
     UddTarget::Float, UDD_FIELD_AT(dvl, 6)},
    {"Pressure", 20, UddRaw::U32, UddHold::WholeLow32, 10.0, 10, 20,
     UddTarget::I32Bits, UDD_FIELD(dvlStatus)},
};

} // namespace

DVL_Data::DVL_Data(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
