#ifndef UDD_WAVEDIRECTIONSPECTRUM_H
#define UDD_WAVEDIRECTIONSPECTRUM_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x77, 7 bytes. One line of the wave direction spectrum.
class WaveDirectionSpectrum : public UddTableItem
{
public:
    static constexpr int kSize = 7;

    WaveDirectionSpectrum(P_Data *record, int id, const QByteArray &bytes);
    void decode(const QByteArray &bytes) override;
    void store() override;

private:
    // False when the sent number lay beyond the last one: the texts show the last, the record
    // is left alone.
    bool m_inRange = false;
};

} // namespace UDD_Variables

#endif // UDD_WAVEDIRECTIONSPECTRUM_H
