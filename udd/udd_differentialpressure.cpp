#include "udd/udd_differentialpressure.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.0001, 4, "Diff_P", false,
     UddItemField::Double, offsetof(P_Data, diffPressure)},
};

} // namespace

namespace UDD_Variables {

DifferentialPressure::DifferentialPressure(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 40, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
