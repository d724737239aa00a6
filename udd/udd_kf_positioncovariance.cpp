#include "udd/udd_kf_positioncovariance.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 1.0, -1, "LatitudeSTD", false,
     UddItemField::None, 0},
    {1, UddItemField::U8, UddItemField::Factor, 1.0, -1, "LongitudeSTD", false,
     UddItemField::None, 0},
    {2, UddItemField::U8, UddItemField::Factor, 1.0, -1, "AltitudeSTD", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_PositionCovariance::KF_PositionCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 85, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
