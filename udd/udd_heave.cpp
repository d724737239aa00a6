#include "udd/udd_heave.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I32, UddItemField::Factor, 0.01, 2, "Heave", false,
     UddItemField::Double, offsetof(P_Data, heave)},
};

} // namespace

namespace UDD_Variables {

Heave::Heave(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 19, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
