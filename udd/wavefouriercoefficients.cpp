/*
 * Describes four signed 16-bit coefficients in a field table, aimed at consecutive elements of the
 * record's fourier array.
 */
#include "udd/wavefouriercoefficients.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Signed raw types matter here: raw -250 means -0.250. The four 2-byte fields fill the 8 bytes of
// kSize.
const UddFieldDef kFields[] = {
    {"a1", 0, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(fourier, 0)},
    {"b1", 2, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(fourier, 1)},
    {"a2", 4, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(fourier, 2)},
    {"b2", 6, UddRaw::I16, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD_AT(fourier, 3)},
};

} // namespace

WaveFourierCoefficients::WaveFourierCoefficients(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
