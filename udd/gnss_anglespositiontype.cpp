/*
 * Decodes a single type code byte into the record.
 */
#include "udd/gnss_anglespositiontype.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The code is read as 8 bits but written as 16, so its range of 0 to 255 fits.
const UddFieldDef kFields[] = {
    {"GNSS_AnglesPosType", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U16, UDD_FIELD(gnssAnglesPosType)},
};

} // namespace

GNSS_AnglesPositionType::GNSS_AnglesPositionType(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
