#include "udd/udd_ins_solutionstatus.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 1.0, -1, "INS_Sol_Status", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

INS_SolutionStatus::INS_SolutionStatus(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 84, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
