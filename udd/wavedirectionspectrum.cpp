#include "udd/wavedirectionspectrum.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"SyncByteWDS", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"FrequencyWDS", 1, UddRaw::U16, UddHold::Scaled, 0.0001, 4, 20, UddTarget::None, 0},
    {"MeanWDS", 3, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20, UddTarget::None, 0},
    {"PrincipalWDS", 5, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20, UddTarget::None, 0},
};

} // namespace

WaveDirectionSpectrum::WaveDirectionSpectrum(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

namespace {

const int kLines = int(sizeof(P_Data::dirSpectrum) / sizeof(P_Data::dirSpectrum[0]));

} // namespace

void WaveDirectionSpectrum::decode(const QByteArray &bytes)
{
    if (!readFields(bytes))
        return;
    m_inRange = wholeValue(0) < kLines;
    if (!m_inRange)
        setWholeValue(0, kLines - 1);
    store();
}

// A line number beyond the last line names no line of the spectrum: writing it into the last
// line would spoil data that a packet of that line brought, so nothing is written.
void WaveDirectionSpectrum::store()
{
    if (!m_record || !m_inRange)
        return;
    const int line = int(wholeValue(0));
    writeField(UDD_FIELD(dirSpectrumIndex), UddTarget::U8, m_values.at(0));
    for (int k = 0; k < 3; ++k) {
        const std::size_t at =
            offsetof(P_Data, dirSpectrum) + sizeof(double) * std::size_t(line * 3 + k);
        writeField(at, UddTarget::Double, m_values.at(1 + k));
    }
}

} // namespace UDD_Variables
