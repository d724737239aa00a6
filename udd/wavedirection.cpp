/*
 * Describes a single unsigned 16-bit angle at scale 0.01, so raw 27050 means 270.50, aimed at the
 * record's waveDirection.
 */
#include "udd/wavedirection.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"WavePeakDirection", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(waveDirection)},
};

} // namespace

WaveDirection::WaveDirection(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
