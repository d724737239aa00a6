#include "udd/udd_barometerdata.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 2.0, 0, "P_Bar", false,
     UddItemField::Double, offsetof(P_Data, baroPressure)},
    {2, UddItemField::I32, UddItemField::Factor, 0.01, 2, "H_Bar", false,
     UddItemField::Double, offsetof(P_Data, baroHeight)},
};

} // namespace

namespace UDD_Variables {

BarometerData::BarometerData(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 37, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
