#include "udd/udd_hg4930_imu_status.h"

#include "udd/uddcatalog.h"

namespace {

const UddFieldDef kFields[] = {
    {"HG4930_Status", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

namespace UDD_Variables {

HG4930_IMU_Status::HG4930_IMU_Status(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, UddCatalog::sizeOf(42), kFields, int(std::size(kFields)))
{
    decode(bytes);
}

QString HG4930_IMU_Status::valueText() const
{
    // Twelve blanks and eight binary digits make a piece as wide as every other column.
    return QStringLiteral("            %1").arg(uint(status()), 8, 2, QLatin1Char('0'));
}

} // namespace UDD_Variables
