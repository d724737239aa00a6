#include "udd/udd_sensorsbias.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::I8, UddItemField::Divisor, 5000.0, 4, "GyroBiasX", false,
     UddItemField::None, 0},
    {1, UddItemField::I8, UddItemField::Divisor, 5000.0, 4, "GyroBiasY", false,
     UddItemField::None, 0},
    {2, UddItemField::I8, UddItemField::Divisor, 5000.0, 4, "GyroBiasZ", false,
     UddItemField::None, 0},
    {3, UddItemField::I8, UddItemField::Divisor, 50000.0, 5, "AccelBiasX", false,
     UddItemField::None, 0},
    {4, UddItemField::I8, UddItemField::Divisor, 50000.0, 5, "AccelBiasY", false,
     UddItemField::None, 0},
    {5, UddItemField::I8, UddItemField::Divisor, 50000.0, 5, "AccelBiasZ", false,
     UddItemField::None, 0},
    {6, UddItemField::U8, UddItemField::Factor, 1.0, -1, "StatusBias", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

SensorsBias::SensorsBias(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 38, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
