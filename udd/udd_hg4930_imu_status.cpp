#include "udd/udd_hg4930_imu_status.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 1.0, -1, "HG4930_Status", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

HG4930_IMU_Status::HG4930_IMU_Status(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 42, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

QString HG4930_IMU_Status::valueText() const
{
    // Twelve blanks and eight binary digits make a piece as wide as every other column.
    return QStringLiteral("            %1").arg(uint(status()), 8, 2, QLatin1Char('0'));
}

} // namespace UDD_Variables
