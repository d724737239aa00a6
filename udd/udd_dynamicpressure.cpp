#include "udd/udd_dynamicpressure.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.01, 2, "DynamicPressure", false,
     UddItemField::Double, offsetof(P_Data, dynamicPressure)},
};

} // namespace

namespace UDD_Variables {

DynamicPressure::DynamicPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 129, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
