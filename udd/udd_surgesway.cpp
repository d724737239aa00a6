#include "udd/udd_surgesway.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 0.01, 2, "Surge", false,
     UddItemField::Double, offsetof(P_Data, surge)},
    {2, UddItemField::I16, UddItemField::Factor, 0.01, 2, "Sway", false,
     UddItemField::Double, offsetof(P_Data, sway)},
};

} // namespace

namespace UDD_Variables {

SurgeSway::SurgeSway(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 22, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
