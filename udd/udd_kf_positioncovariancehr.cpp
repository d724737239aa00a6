#include "udd/udd_kf_positioncovariancehr.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U16, UddItemField::Factor, 1.0, -1, "LatitudeSTD_HR", false,
     UddItemField::None, 0},
    {2, UddItemField::U16, UddItemField::Factor, 1.0, -1, "LongitudeSTD_HR", false,
     UddItemField::None, 0},
    {4, UddItemField::U16, UddItemField::Factor, 1.0, -1, "AltitudeSTD_HR", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_PositionCovarianceHR::KF_PositionCovarianceHR(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 87, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
