#include "udd/udd_kf_headingcovariance.h"

#include "decoding/p_data.h"

namespace {

const UddItemField kFields[] = {
    {0, UddItemField::U8, UddItemField::Factor, 0.01, 2, "HeadingSTD", false,
     UddItemField::None, 0},
};

} // namespace

namespace UDD_Variables {

KF_HeadingCovariance::KF_HeadingCovariance(P_Data *record, int id, const QByteArray &bytes)
    : UddFieldItem(record, id, bytes, 86, kFields, int(sizeof kFields / sizeof kFields[0]),
                   Storing::Never)
{
    decode(bytes);
}

} // namespace UDD_Variables
