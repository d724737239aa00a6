#include "params/ppressurealtimeter.h"

#include <cmath>

PPressureAltimeter::PPressureAltimeter(PParam *params)
    : params(params)
{
}

PPressureAltimeter::~PPressureAltimeter() = default;

void PPressureAltimeter::loadCoefficients(PParam *)
{
}

void PPressureAltimeter::selfTest()
{
}

void PPressureAltimeter::computeAltitude(double p0)
{
    // The exponent is the double nearest 1 / 5.255. A reference of 0 gives an infinite altitude.
    altitude = 44330.0 * (1.0 - std::pow(pressure / p0, 0.19029495718363465));
}
