/*
 * Decodes six signed bias bytes into one float array of the record, gyro axes first and
 * accelerometer axes after them, and a seventh byte into a flags field of its own.
 */
#include "udd/sensorsbiasexternal.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// Divided takes its number as a divisor, not a factor: raw 100 is 100 / 5000 = 0.02 for a gyro
// axis but 100 / 50000 = 0.002 for an accelerometer axis.
const UddFieldDef kFields[] = {
    {"Ext_GyroBiasX", 0, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 0)},
    {"Ext_GyroBiasY", 1, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 1)},
    {"Ext_GyroBiasZ", 2, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 2)},
    {"Ext_AccelBiasX", 3, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 3)},
    {"Ext_AccelBiasY", 4, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 4)},
    {"Ext_AccelBiasZ", 5, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20,
     UddTarget::Float, UDD_FIELD_AT(extSensorBias, 5)},
    {"Ext_Reserved", 6, UddRaw::U8, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U8, UDD_FIELD(extSensorBiasFlags)},
};

} // namespace

SensorsBiasExternal::SensorsBiasExternal(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
