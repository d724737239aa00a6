/*
 * Describes a two-byte item by a one-row field table; the constructor hands that table to the
 * shared base class first, then decodes the bytes.
 */
#include "udd/airspeed.h"

#include "decoding/p_data.h"

#include <QtCore/QCoreApplication>

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {QT_TRANSLATE_NOOP("UDD_Variable", "Air_Speed"), 0, UddRaw::I16, UddHold::Scaled, 0.01, 2, 20,
     UddTarget::Float, UDD_FIELD(airSpeed), true},
};

} // namespace

AirSpeed::AirSpeed(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
