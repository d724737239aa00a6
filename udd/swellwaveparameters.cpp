/*
 * Decodes three unsigned 16-bit values into consecutive elements of the record's swellWave array.
 */
#include "udd/swellwaveparameters.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The period has a finer step than its neighbours: raw 12500 is 12.500 there, but 125.00 as a
// direction or a height.
const UddFieldDef kFields[] = {
    {"WavePeakDirectionSwell", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 25,
     UddTarget::Double, UDD_FIELD_AT(swellWave, 0)},
    {"WavePeakPeriodSwell", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 25,
     UddTarget::Double, UDD_FIELD_AT(swellWave, 1)},
    {"WaveHeightSwell", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(swellWave, 2)},
};

} // namespace

SwellWaveParameters::SwellWaveParameters(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
