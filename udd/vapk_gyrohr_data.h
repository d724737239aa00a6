#ifndef VAPK_GYROHR_DATA_H
#define VAPK_GYROHR_DATA_H

#include "udd/vapk_hrtriple.h"

// High-rate angular rates in deg/s: three little-endian int32 scaled by 1e-5.
class VAPK_GyroHR_Data : public VAPK_HRTriple
{
public:
    VAPK_GyroHR_Data(P_Data *record, const QByteArray &bytes);

    void store() override;
};

#endif // VAPK_GYROHR_DATA_H
