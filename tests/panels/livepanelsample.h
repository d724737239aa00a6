#ifndef LIVEPANELSAMPLE_H
#define LIVEPANELSAMPLE_H

// One output record with a distinct value in every field the live panel draws, so a test can
// tell each value by its text and the gallery shows a panel as a run would fill it.

#include "decoding/p_data.h"

namespace livepanelsample {

// The data parameters' magnetic declination that goes with the record.
constexpr float kMdec = 7.25f;

inline P_Data record()
{
    P_Data d = zeroPData();
    d.heading = 123.45;
    d.pitch = -1.25;
    d.roll = 2.5;
    d.yawRad = 2.154612;
    d.pitchRad = -0.021817;
    d.rollRad = 0.1;
    d.magAccHeading = 121.0;
    d.magAccPitch = 1.5;
    d.magAccRoll = 2.75;
    const double q[4] = {1.0, 0.0125, -0.02, 0.5};
    const double gyro[3] = {0.52, -0.27, 1.76};
    const double filtered[3] = {0.125, -0.0625, 0.03125};
    const double acc[3] = {0.012, -0.034, 0.998};
    const double mag[3] = {48123.6, -1200.4, 30000.2};
    const double gyroT[3] = {30.1, 30.2, 30.3};
    const double magT[3] = {28.1, 28.2, 28.3};
    const double align[6] = {0.001, -0.002, 0.999, 0.0015, -0.0025, 0.9985};
    for (int i = 0; i < 4; ++i)
        d.quaternion[i] = q[i];
    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = gyro[i];
        d.gyroFiltered[i] = filtered[i];
        d.acc[i] = acc[i];
        d.mag[i] = mag[i];
        d.gyroTemperature[i] = gyroT[i];
        d.magTemperature[i] = magT[i];
    }
    for (int i = 0; i < 6; ++i)
        d.magAlignment[i] = align[i];
    d.magModulus = 56789.4;
    d.temperature = 25.4;
    d.accTemperatureYZ[0] = 26.5;
    d.accTemperatureYZ[1] = 27.5;
    d.vinp = 24.12;
    d.vdd = 5.061;
    d.hsWave = 1.75;
    d.gnssHeading = 45.5;
    d.gnssAnglesPosType = 150;
    d.triskelRateA = 12.5;
    d.triskelRateB = -3.25;
    return d;
}

} // namespace livepanelsample

#endif // LIVEPANELSAMPLE_H
