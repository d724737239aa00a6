#include "udd/udd_acceldatainpv.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Acc_X_PV", false,
     UddItemField::None, 0},
    {4, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Acc_Y_PV", false,
     UddItemField::None, 0},
    {8, UddItemField::I32, UddItemField::Factor, 1e-5, 5, "Acc_Z_PV", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

AccelDataInPV::AccelDataInPV(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 39, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
