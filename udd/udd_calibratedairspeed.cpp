#include "udd/udd_calibratedairspeed.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "CalibrAirspeed", false,
     UddItemField::Double, offsetof(P_Data, calibratedAirspeed)},
};

} // namespace

namespace UDD_Variables {

CalibratedAirspeed::CalibratedAirspeed(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 133, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
