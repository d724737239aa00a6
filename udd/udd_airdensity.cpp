#include "udd/udd_airdensity.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 0.0001, 4, "AirDensity", false,
     UddItemField::Double, offsetof(P_Data, airDensity)},
};

} // namespace

namespace UDD_Variables {

AirDensity::AirDensity(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 139, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
