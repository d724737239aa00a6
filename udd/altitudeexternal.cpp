/*
 * Describes a six-byte item by two table rows, a four-byte value at offset 0 and a two-byte one at
 * 4, which the constructor decodes through the base class.
 */
#include "udd/altitudeexternal.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"Ext_Alt", 0, UddRaw::I32, UddHold::Scaled, 0.001, 3, 20,
     UddTarget::Double, UDD_FIELD(extAltitude)},
    {"Ext_Alt_STD", 4, UddRaw::U16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(extAltitudeStd)},
};

} // namespace

AltitudeExternal::AltitudeExternal(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
