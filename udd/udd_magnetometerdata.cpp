/*
 * Decodes three signed axis values through the field table, then derives the field's magnitude
 * from them. The constructor calls decode, which reads the fields, stores them and only then
 * computes and stores the modulus.
 */
#include "udd/udd_magnetometerdata.h"

#include "decoding/p_data.h"
#include "support/numeric.h"
#include "udd/uddcatalog.h"

#include <cmath>

namespace {

// A raw 4512 becomes 45120.0 nT.
const UddFieldDef kFields[] = {
    {"Mag_X", 0, UddRaw::I16, UddHold::Scaled, 10.0, 1, 20,
     UddTarget::Double, UDD_FIELD_AT(mag, 0)},
    {"Mag_Y", 2, UddRaw::I16, UddHold::Scaled, 10.0, 1, 20,
     UddTarget::Double, UDD_FIELD_AT(mag, 1)},
    {"Mag_Z", 4, UddRaw::I16, UddHold::Scaled, 10.0, 1, 20,
     UddTarget::Double, UDD_FIELD_AT(mag, 2)},
};

} // namespace

namespace UDD_Variables {

MagnetometerData::MagnetometerData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(36), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    // The object is already a MagnetometerData here, so the call reaches the override below and
    // the magnitude is computed too.
    decode(bytes);
}

double MagnetometerData::magnitudeOf(double x, double y, double z)
{
    return std::sqrt((squareOrZero(x) + squareOrZero(y)) + squareOrZero(z));
}

void MagnetometerData::decode(const QByteArray &bytes)
{
    // When the fields can't be read, the record and the earlier magnitude stay as they were.
    if (!readFields(bytes))
        return;
    writeFields();
    m_magnitude = magnitudeOf(value(0), value(1), value(2));
    Value magnitude;
    magnitude.real = m_magnitude;
    // The modulus is computed, not read from the bytes, so no table row covers it and it is
    // written by hand.
    writeField(UDD_FIELD(magModulus), UddTarget::Double, magnitude);
}

} // namespace UDD_Variables
