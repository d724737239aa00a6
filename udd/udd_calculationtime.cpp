#include "udd/udd_calculationtime.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.001, 3, "CalcTime", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

CalculationTime::CalculationTime(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 89, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
