/*
 * Decodes heading, pitch and roll from six bytes into the record through a field table, starting
 * in the constructor.
 */
#include "udd/udd_orientationangles.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

// The heading needs the unsigned type: 359.99 degrees is sent as 35999, above the signed 16-bit
// limit of 32767. A pitch of -1250 gives -12.50.
const UddFieldDef kFields[] = {
    {"Heading", 0, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Double, UDD_FIELD(heading)},
    {"Pitch", 2, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(pitch)},
    {"Roll", 4, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20, UddTarget::Double, UDD_FIELD(roll)},
};

} // namespace

namespace UDD_Variables {

OrientationAngles::OrientationAngles(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(7), kFields, int(std::size(kFields)),
                   Storing::InDecode)
{
    decode(bytes);
}

} // namespace UDD_Variables
