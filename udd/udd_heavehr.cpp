#include "udd/udd_heavehr.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.0001, 4, "Heave_HR", false,
     UddItemField::Double, offsetof(P_Data, heave)},
};

} // namespace

namespace UDD_Variables {

HeaveHR::HeaveHR(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 20, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
