/*
 * Compensates raw BMP280 readings in floating point, with coefficients taken from the same block
 * words that BMP_180 reads, plus two stored elsewhere. compute() handles temperature first,
 * because the pressure formula starts from tFine.
 */
#include "params/bmp_280.h"

#include "params/pparam.h"

BMP_280::BMP_280(PParam *params)
    : PPressureAltimeter(params)
{
    BMP_280::loadCoefficients(params);
}

void BMP_280::loadCoefficients(PParam *p)
{
    if (!p)
        return;
    const int o = ParamOffset::AC1_dig_T1;
    // The word BMP_180 reads as signed AC1 is unsigned here: 0xFFFF means 65535, not -1.
    dig_T1 = p->u16(o);
    dig_T2 = p->i16(o + 2);
    dig_T3 = p->i16(o + 4);
    dig_P1 = p->u16(o + 6);
    dig_P2 = p->i16(o + 8);
    dig_P3 = p->i16(o + 10);
    dig_P4 = p->i16(o + 12);
    dig_P5 = p->i16(o + 14);
    dig_P6 = p->i16(o + 16);
    dig_P7 = p->i16(o + 18);
    dig_P8 = p->i16(o + 20);
    dig_P9 = p->i16(ParamOffset::dig_P9);
    dig_P10 = p->i16(ParamOffset::dig_P10);
}

bool BMP_280::compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude)
{
    // Puts the 16 transmitted bits back on the 20-bit scale: 65535 becomes 1048560.
    const double adcT = double(rawTemperature) * 16.0;
    const double adcP = double(rawPressure) * 16.0;

    const double a1 = (adcT / 16384.0 - double(dig_T1) / 1024.0) * double(dig_T2);
    const double d = adcT / 131072.0 - double(dig_T1) / 8192.0;
    const double a2 = d * d * double(dig_T3);
    tFine = a1 + a2;
    // A tFine of 128422 gives about 25.08 degrees.
    temperature = tFine / 5120.0;

    const double v = tFine / 2.0 - 64000.0;
    double b2 = v * v * double(dig_P6) / 32768.0 + v * double(dig_P5) * 2.0;
    b2 = b2 / 4.0 + double(dig_P4) * 65536.0;
    const double b1 = ((double(dig_P3) * v * v / 524288.0 + double(dig_P2) * v) / 524288.0 / 32768.0 + 1.0)
                      * double(dig_P1);
    // b1 is a divisor and is zero whenever dig_P1 is, as with empty coefficients. Pressure is then
    // 0, and the call still goes on to the altitude and returns true.
    if (b1 == 0.0) {
        pressure = 0.0;
    } else {
        double p = 1048576.0 - adcP;
        p = (p - b2 / 4096.0) * 6250.0 / b1;
        pressure = p + (double(dig_P9) * p * p / 2147483648.0 + p * double(dig_P8) / 32768.0 + double(dig_P7)) / 16.0;
    }

    if (!noAltitude)
        computeAltitude(p0);
    return true;
}

QString BMP_280::coefficientsText1() const
{
    return QStringLiteral("dig_T1 = %1 dig_T2 = %2 dig_T3 = %3 dig_P1 = %4 dig_P2 = %5")
        .arg(dig_T1).arg(dig_T2).arg(dig_T3).arg(dig_P1).arg(dig_P2);
}

QString BMP_280::coefficientsText2() const
{
    return QStringLiteral("dig_P3 = %1 dig_P4 = %2 dig_P5 = %3 dig_P6 = %4 dig_P7 = %5 dig_P8 = %6 dig_P9 = %7 dig_P10 = %8")
        .arg(dig_P3).arg(dig_P4).arg(dig_P5).arg(dig_P6).arg(dig_P7).arg(dig_P8).arg(dig_P9).arg(dig_P10);
}

void BMP_280::selfTest()
{
    // Only sets coefficients and computes nothing; dig_P10 keeps its value. The loaded words are
    // lost until loadCoefficients() runs again.
    dig_T1 = 27504;
    dig_T2 = 26435;
    dig_T3 = -1000;
    dig_P1 = 36477;
    dig_P2 = -10685;
    dig_P3 = 3024;
    dig_P4 = 2855;
    dig_P5 = 140;
    dig_P6 = -7;
    dig_P7 = 15500;
    dig_P8 = -14600;
    dig_P9 = 6000;
}
