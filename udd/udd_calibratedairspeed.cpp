/*
 * Decodes one signed 16-bit airspeed into a double field of the record.
 */
#include "udd/udd_calibratedairspeed.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// Raw 5144 gives 51.44; sixteen signed bits limit the value to -327.68 through 327.67.
const UddFieldDef kFields[] = {
    {"CalibrAirspeed", 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(calibratedAirspeed)},
};

} // namespace

namespace UDD_Variables {

CalibratedAirspeed::CalibratedAirspeed(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(133), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
