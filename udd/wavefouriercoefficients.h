#ifndef UDD_WAVEFOURIERCOEFFICIENTS_H
#define UDD_WAVEFOURIERCOEFFICIENTS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x73, 8 bytes. Directional Fourier coefficients a1, b1, a2, b2.
class WaveFourierCoefficients : public UddTableItem
{
public:
    static constexpr int kSize = 8;

    WaveFourierCoefficients(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_WAVEFOURIERCOEFFICIENTS_H
