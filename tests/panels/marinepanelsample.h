#ifndef MARINEPANELSAMPLE_H
#define MARINEPANELSAMPLE_H

// One output record with a distinct value in every field the marine and barometric panel
// draws, chosen so that each form of it (width, decimals) rounds away from a tie.

#include "decoding/p_data.h"

#include <cmath>

namespace marinepanelsample {

inline P_Data record()
{
    P_Data d = zeroPData();
    d.latitude = 55.7512345;
    d.longitude = 37.6187654;
    d.height = 151.23456;
    d.gnssLat = 55.7500001;
    d.gnssLon = 37.6100002;
    d.gnssHeight = 149.5;
    d.northOffset = 12.3456;
    d.eastOffset = -3.21;
    d.upOffset = 0.5;
    d.gnssNorthOffset = 10.25;
    d.gnssEastOffset = -2.75;
    d.gnssUpOffset = 1.5;
    d.velNorth = 1.234;
    d.velEast = -0.567;
    d.velUp = 0.089;
    d.gnssVelNorth = 2.5;
    d.gnssVelEast = -1.25;
    d.gnssVelUp = 0.75;
    d.gnssSVs = 14;
    d.gnssSolnSVs = 11;
    d.gnssExtSol = 3;
    d.gnssGpsGlo = 0x31;
    d.gnssGalBei = 0x31;
    d.baroHeight = 148.26;
    d.baroPressure = 100512.6;
    d.baroTemperature = 21.26;
    d.heave = 0.123456;
    d.surge = 0.4567;
    d.sway = -0.2346;
    d.heaveVelocity = 0.0789;
    d.surgeVelocity = 0.321;
    d.swayVelocity = -0.654;
    d.heaveAcceleration = 1.2346;
    d.remoteHeave = 0.98767;
    d.remoteHeaveVelocity = -0.4321;
    d.rotationPoint[0] = 1.5;
    d.rotationPoint[1] = -2.25;
    d.rotationPoint[2] = 3.75;
    d.tcpTarget1 = 0;
    d.tcpTarget2 = 255;
    d.hWave = 2.3456;
    d.waveDirection = 123.456;
    d.tWave = 8.7654;
    d.heightOrHeave = 0.4321;
    d.sentenceB = 2;
    d.horizontalAcc = 0.1234;
    d.verticalAcc = -0.5678;
    return d;
}

} // namespace marinepanelsample

#endif // MARINEPANELSAMPLE_H
