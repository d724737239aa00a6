#include "udd/udd_staticpressure.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1.0, -1, "StaticPressure", false,
     UddItemField::Int32, offsetof(P_Data, staticPressure)},
};

} // namespace

namespace UDD_Variables {

StaticPressure::StaticPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 128, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
