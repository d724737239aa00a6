#include "udd/udd_kf_velocitycovariance.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 1.0, -1, "EastSpeedSTD", false,
     UddItemField::None, 0},
    {1, UddItemField::U8, UddItemField::Factor, 1.0, -1, "NorthSpeedSTD", false,
     UddItemField::None, 0},
    {2, UddItemField::U8, UddItemField::Factor, 1.0, -1, "VerticalSpeedSTD", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_VelocityCovariance::KF_VelocityCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 88, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
