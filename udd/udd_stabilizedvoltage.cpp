#include "udd/udd_stabilizedvoltage.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.001, 3, "Vdd", false,
     UddItemField::Double, offsetof(P_Data, vdd)},
};

} // namespace

namespace UDD_Variables {

StabilizedVoltage::StabilizedVoltage(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 81, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InStore)
{
    decode(bytes);
}

} // namespace UDD_Variables
