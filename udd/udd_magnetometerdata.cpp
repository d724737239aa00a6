#include "udd/udd_magnetometerdata.h"

#include "decoding/p_data.h"
#include "support/numeric.h"

#include <cmath>

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I16, UddItemField::Factor, 10.0, 1, "Mag_X", false,
     UddItemField::Double, UDD_RECORD_AT(mag, 0)},
    {2, UddItemField::I16, UddItemField::Factor, 10.0, 1, "Mag_Y", false,
     UddItemField::Double, UDD_RECORD_AT(mag, 1)},
    {4, UddItemField::I16, UddItemField::Factor, 10.0, 1, "Mag_Z", false,
     UddItemField::Double, UDD_RECORD_AT(mag, 2)},
};

} // namespace

namespace UDD_Variables {

MagnetometerData::MagnetometerData(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 36, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::InDecode)
{
    decode(bytes);
}

double MagnetometerData::magnitudeOf(double x, double y, double z)
{
    return std::sqrt((squareOrZero(x) + squareOrZero(y)) + squareOrZero(z));
}

void MagnetometerData::decode(const QByteArray &bytes)
{
    if (!decodeFields(bytes))
        return;
    writeFields();
    m_magnitude = magnitudeOf(value(0), value(1), value(2));
    writeRecord(offsetof(P_Data, magModulus), &m_magnitude, sizeof m_magnitude);
}

} // namespace UDD_Variables
