/*
 * Describes six one-byte biases and a status byte as a field table and decodes them on
 * construction. No row has a target in the record.
 */
#include "udd/udd_sensorsbias.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace {

const UddFieldDef kFields[] = {
    {"GyroBiasX", 0, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20, UddTarget::None, 0},
    {"GyroBiasY", 1, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20, UddTarget::None, 0},
    {"GyroBiasZ", 2, UddRaw::I8, UddHold::Divided, 5000.0, 4, 20, UddTarget::None, 0},
    {"AccelBiasX", 3, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20, UddTarget::None, 0},
    {"AccelBiasY", 4, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20, UddTarget::None, 0},
    {"AccelBiasZ", 5, UddRaw::I8, UddHold::Divided, 50000.0, 5, 20, UddTarget::None, 0},
    {"StatusBias", 6, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

SensorsBias::SensorsBias(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(38), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables
