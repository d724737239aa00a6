#ifndef BLOCKDECODERS_H
#define BLOCKDECODERS_H

#include "decoding/p_data.h"
#include "decoding/pdata.h"

// Field sequences that many payload records carry under the same member names, decoded into
// a record. Each code widens to double first; a divisor divides and a factor multiplies, as
// the layouts say, because the two can differ in the last bit.

// Rates / a and accelerations / b.
template <typename Block>
void decodeGyroAcc(P_Data &d, const Block &block, double a, double b)
{
    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = double(block.gyro[i]) / a;
        d.acc[i] = double(block.acc[i]) / b;
    }
}

// Rates / a, accelerations / b and field values x c; magModulus is the caller's step.
template <typename Block>
void decodeGyroAccMag(P_Data &d, const Block &block, double a, double b, double c)
{
    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = double(block.gyro[i]) / a;
        d.acc[i] = double(block.acc[i]) / b;
        d.mag[i] = double(block.mag[i]) * c;
    }
}

// The raw code triples, as received.
template <typename Block>
void decodeRawSensors(P_Data &d, const Block &block)
{
    for (int i = 0; i < 3; ++i) {
        d.rawGyro[i] = block.rawGyro[i];
        d.rawAcc[i] = block.rawAcc[i];
        d.rawMag[i] = block.rawMag[i];
    }
}

// The /1000 deg attitude words of the high-resolution blocks.
template <typename Block>
void decodeAnglesHR(P_Data &d, const Block &block)
{
    d.heading = double(block.heading) / 1000.0;
    d.pitch = double(block.pitch) / 1000.0;
    d.roll = double(block.roll) / 1000.0;
}

// The /100 m/s velocity triple.
template <typename Block>
void decodeVelocities(P_Data &d, const Block &block)
{
    d.velEast = double(block.velEast) / 100.0;
    d.velNorth = double(block.velNorth) / 100.0;
    d.velUp = double(block.velUp) / 100.0;
}

// The orientation-and-sensor records after their attitude: the sensor triples (rates / a,
// accelerations / b, field x c), the field modulus, shock and shot where the record has them,
// the status block and the angles from the sensors. The fire-value expiry is the caller's.
template <bool WithShockShot, typename Block>
void decodeSensorsAndStatus(PData &p, const Block &block, double a, double b, double c)
{
    decodeGyroAccMag(p.currentData, block, a, b, c);
    p.updateMagModulus();
    if constexpr (WithShockShot) {
        p.currentData.shock = block.shock;
        p.currentData.shot = block.shot;
    }
    p.set_USW_Vinp_Temper(block.status);
    p.calcMagAccAngles();
}

#endif // BLOCKDECODERS_H
