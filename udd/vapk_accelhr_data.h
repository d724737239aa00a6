#ifndef VAPK_ACCELHR_DATA_H
#define VAPK_ACCELHR_DATA_H

#include "udd/vapk_hrtriple.h"

// High-rate accelerations in g: three little-endian int32 scaled by 1e-6.
class VAPK_AccelHR_Data : public VAPK_HRTriple
{
public:
    VAPK_AccelHR_Data(P_Data *record, const QByteArray &bytes);

    void store() override;
};

#endif // VAPK_ACCELHR_DATA_H
