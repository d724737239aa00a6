#include "udd/udd_trueairspeed.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "TrueAirspeed", false,
     UddItemField::Double, offsetof(P_Data, trueAirspeed)},
};

} // namespace

namespace UDD_Variables {

TrueAirspeed::TrueAirspeed(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 134, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
