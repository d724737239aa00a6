/*
 * Describes three unsigned 16-bit figures in a field table and hands it to the table item base,
 * which the constructor then has decode the bytes.
 */
#include "udd/waveadditionalparameters.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Offsets 0, 2 and 4 fill the 6 bytes of kSize; at scale 0.001, raw 8250 means 8.250.
const UddFieldDef kFields[] = {
    {"WaveMeanDirection", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(waveAdditional, 0)},
    {"WaveMeanPeriod", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(waveAdditional, 1)},
    {"E_wave", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(waveAdditional, 2)},
};

} // namespace

WaveAdditionalParameters::WaveAdditionalParameters(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
