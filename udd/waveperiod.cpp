/*
 * Describes a two-byte item with a one-row field table and has the base class decode the bytes as
 * soon as the object is built.
 */
#include "udd/waveperiod.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"WavePeakPeriod", 0, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(tWave)},
};

} // namespace

WavePeriod::WavePeriod(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
