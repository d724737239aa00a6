#include "udd/udd_supplyvoltage.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "Vinp", false,
     UddItemField::Double, offsetof(P_Data, vinp)},
};

} // namespace

namespace UDD_Variables {

SupplyVoltage::SupplyVoltage(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 80, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
