#include "udd/udd_surgeswayhr.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.001, 3, "Surge_HR", false,
     UddItemField::Double, offsetof(P_Data, surge)},
    {2, UddItemField::I16, UddItemField::Factor, 0.001, 3, "Sway_HR", false,
     UddItemField::Double, offsetof(P_Data, sway)},
};

} // namespace

namespace UDD_Variables {

SurgeSwayHR::SurgeSwayHR(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 23, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
