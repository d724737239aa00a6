#include "udd/udd_barocorrectedpressurealtitude.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.001, 3, "BaroCorrPressAlt", false,
     UddItemField::Double, offsetof(P_Data, baroCorrectedAltitude)},
};

} // namespace

namespace UDD_Variables {

BaroCorrectedPressureAltitude::BaroCorrectedPressureAltitude(P_Data *record, int id,
                                                             const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 132, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
