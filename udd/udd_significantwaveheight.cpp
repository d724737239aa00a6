#include "udd/udd_significantwaveheight.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 0.01, 2, "Hs_wave", false,
     UddItemField::Double, offsetof(P_Data, hsWave)},
};

} // namespace

namespace UDD_Variables {

SignificantWaveHeight::SignificantWaveHeight(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 25, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
