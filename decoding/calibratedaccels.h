#ifndef CALIBRATEDACCELS_H
#define CALIBRATEDACCELS_H

#include <QtCore/QtGlobal>

// Calibrated accelerations as the device sends them (micro-units) and as doubles.
#pragma pack(push, 1)
struct Integral_CalibratedAccels
{
    qint32 acc[3];  // x1e-6
};
#pragma pack(pop)

struct CalibratedAccels
{
    double acc[3];
};

#endif // CALIBRATEDACCELS_H
