/*
 * Describes two signed 16-bit heights at scale 0.01, so raw 325 means 3.25, aimed at the separate
 * record fields hWave and hWaveMax.
 */
#include "udd/waveheight.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"H_wave", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(hWave)},
    {"H_max", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(hWaveMax)},
};

} // namespace

WaveHeight::WaveHeight(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
