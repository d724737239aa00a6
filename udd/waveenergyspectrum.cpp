/*
 * Decodes one numbered block of the wave spectrum and places its frequency and density pairs in
 * the record. A field table describes the bytes, but the destination depends on the block number,
 * so store() works it out instead of the table. decode() must settle whether that number is in
 * range before store() runs.
 */
#include "udd/waveenergyspectrum.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// One number byte and eight 6-byte pairs make 1 + 8 * 6 = 49 bytes. The last pair starts at 1 + 7
// * 6 = 43, with its density at 45.
const UddFieldDef kFields[] = {
    {"SyncByteWDS", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"Frequency_1_WDS", 1, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_1_WDS", 3, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_2_WDS", 7, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_2_WDS", 9, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_3_WDS", 13, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_3_WDS", 15, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_4_WDS", 19, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_4_WDS", 21, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_5_WDS", 25, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_5_WDS", 27, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_6_WDS", 31, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_6_WDS", 33, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_7_WDS", 37, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_7_WDS", 39, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
    {"Frequency_8_WDS", 43, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"Wave_PSD_8_WDS", 45, UddRaw::U32, UddHold::Scaled, 0.001, 3, 20, UddTarget::None, 0},
};

} // namespace

WaveEnergySpectrum::WaveEnergySpectrum(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

void WaveEnergySpectrum::decode(const QByteArray &bytes)
{
    if (!readFields(bytes))
        return;
    // Tested before the number is replaced, since afterwards the sent value is gone and store()
    // could not tell that it was out of range.
    m_inRange = wholeValue(0) < kWaveSpectrumSlots;
    if (!m_inRange)
        setWholeValue(0, kWaveSpectrumSlots - 1);
    store();
}

// A block number beyond the last block names no block of the spectrum: writing it into the
// last block would spoil data that a packet of that block brought, so nothing is written.
void WaveEnergySpectrum::store()
{
    if (!m_record || !m_inRange)
        return;
    const int block = int(wholeValue(0));
    writeField(UDD_FIELD(spectrumSync), UddTarget::U8, m_values.at(0));
    for (int bin = 0; bin < kWaveSpectrumLines; ++bin) {
        for (int part = 0; part < 2; ++part) {
            // The record holds frequency and density side by side, bin after bin, block after
            // block, hence the factor 2.
            const std::size_t at = offsetof(P_Data, waveSpectrum)
                + sizeof(double) * std::size_t((block * kWaveSpectrumLines + bin) * 2 + part);
            // Value 0 is the block number, so pairs start at 1: bin 3, part 1 reads 1 + 6 + 1 = 8,
            // the value of Wave_PSD_4_WDS.
            writeField(at, UddTarget::Double, m_values.at(1 + 2 * bin + part));
        }
    }
}

} // namespace UDD_Variables
