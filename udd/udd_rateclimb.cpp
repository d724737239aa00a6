#include "udd/udd_rateclimb.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "RateOfClimb", false,
     UddItemField::Double, offsetof(P_Data, rateOfClimb)},
};

} // namespace

namespace UDD_Variables {

RateClimb::RateClimb(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 137, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
