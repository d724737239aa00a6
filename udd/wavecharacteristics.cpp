/*
 * Describes three scaled figures and one whole count in a field table, which the constructor hands
 * to the base before decoding.
 */
#include "udd/wavecharacteristics.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Three 2-byte fields and one 4-byte field make up the 10 bytes of kSize. The count is aimed at a
// record field of its own, not at the waveCharacteristics array.
const UddFieldDef kFields[] = {
    {"MeanSpreadAngl", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(waveCharacteristics, 0)},
    {"DirectWidth", 2, UddRaw::U16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(waveCharacteristics, 1)},
    {"LongCrestPrm", 4, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD_AT(waveCharacteristics, 2)},
    {"NumZeroCross", 6, UddRaw::I32, UddHold::Whole, 1.0, 10, 20,
     UddTarget::I32Bits, UDD_FIELD(waveCharacteristicsWord)},
};

} // namespace

WaveCharacteristics::WaveCharacteristics(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
