#ifndef UDD_WAVEENERGYSPECTRUM_H
#define UDD_WAVEENERGYSPECTRUM_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x75, 49 bytes. One block of eight bins of the wave energy spectrum.
class WaveEnergySpectrum : public UddTableItem
{
public:
    static constexpr int kSize = 49;

    WaveEnergySpectrum(P_Data *record, int id, const QByteArray &bytes);
    void decode(const QByteArray &bytes) override;
    void store() override;

private:
    // False when the sent number lay beyond the last one: the texts show the last, the record
    // is left alone.
    bool m_inRange = false;
};

} // namespace UDD_Variables

#endif // UDD_WAVEENERGYSPECTRUM_H
