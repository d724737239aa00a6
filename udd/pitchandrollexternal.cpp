/*
 * Decodes two signed 16-bit angles into separate float fields of the record.
 */
#include "udd/pitchandrollexternal.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Offsets 0 and 2 fill the four bytes of kSize. Raw -1234 becomes -12.34; the range is -327.68 to
// 327.67.
const UddFieldDef kFields[] = {
    {"Ext_Pitch", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extPitch)},
    {"Ext_Roll", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extRoll)},
};

} // namespace

PitchAndRollExternal::PitchAndRollExternal(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
