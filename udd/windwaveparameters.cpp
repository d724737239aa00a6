/*
 * Decodes a six-byte item on construction into three elements of one array, windWave.
 */
#include "udd/windwaveparameters.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Element order is a contract: the plot curves read windWave[0] as direction, [1] as period and
// [2] as height.
const UddFieldDef kFields[] = {
    {"WavePeakDirectionWind", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 25,
     UddTarget::Double, UDD_FIELD_AT(windWave, 0)},
    {"WavePeakPeriodWind", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 25,
     UddTarget::Double, UDD_FIELD_AT(windWave, 1)},
    {"WaveHeightWind", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(windWave, 2)},
};

} // namespace

WindWaveParameters::WindWaveParameters(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
