#include "udd/udd_staticpressureovertotalpressure.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-6, 6, "RatioOfPressures", false,
     UddItemField::Double, offsetof(P_Data, staticToTotalPressure)},
};

} // namespace

namespace UDD_Variables {

StaticPressureOverTotalPressure::StaticPressureOverTotalPressure(P_Data *record, int id,
                                                                 const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 130, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
