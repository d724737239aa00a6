/*
 * Reports zeros as a successful reading for a device without a barometer, while a BMP_180 member
 * reads the coefficient words and supplies them to the two report texts.
 */
#include "params/absentpressurealtimeter.h"

AbsentPressureAltimeter::AbsentPressureAltimeter(PParam *params)
    : PPressureAltimeter(params), words(params)
{
}

void AbsentPressureAltimeter::loadCoefficients(PParam *)
{
    words.loadCoefficients(params);
}

bool AbsentPressureAltimeter::compute(quint16, quint16, double, bool)
{
    temperature = 0.0;
    pressure = 0.0;
    altitude = 0.0;
    return true;
}

QString AbsentPressureAltimeter::coefficientsText1() const
{
    return bmp180CoefficientsText1(words);
}

QString AbsentPressureAltimeter::coefficientsText2() const
{
    return bmp180CoefficientsText2(words);
}
