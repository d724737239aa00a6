/*
 * Turns raw BMP180 readings into temperature, pressure and, if wanted, altitude.
 * loadCoefficients() must have filled the eleven words first; compute() then derives b5 from the
 * temperature reading, and the pressure steps build on it. The text functions take the object from
 * outside so that another altimeter can print its words too.
 */
#include "params/bmp_180.h"

#include "params/pparam.h"

#include <cmath>

namespace {

// The compensation runs in 32-bit two's-complement arithmetic: products wrap.
qint32 wrap(qint64 v)
{
    // Keeps the low 32 bits: 2147483648 becomes -2147483648.
    return qint32(quint32(quint64(v)));
}

} // namespace

BMP_180::BMP_180(PParam *params)
    : PPressureAltimeter(params)
{
    BMP_180::loadCoefficients(params);
}

void BMP_180::loadCoefficients(PParam *p)
{
    // Without a block the words keep their previous values.
    if (!p)
        return;
    const int o = ParamOffset::AC1_dig_T1;
    AC1 = p->i16(o);
    AC2 = p->i16(o + 2);
    AC3 = p->i16(o + 4);
    AC4 = p->u16(o + 6);
    AC5 = p->u16(o + 8);
    AC6 = p->u16(o + 10);
    B1 = p->i16(o + 12);
    B2 = p->i16(o + 14);
    MB = p->i16(o + 16);
    MC = p->i16(o + 18);
    MD = p->i16(o + 20);
}

bool BMP_180::compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude)
{
    const qint32 ut = rawTemperature;
    const qint32 up = rawPressure;

    const qint32 x1 = wrap(qint64(ut - qint32(AC6)) * AC5) / 32768;
    // The neighbouring guards answer false, and so does a zero divisor of the next step.
    if (x1 == 0 || MD == 0 || x1 + qint32(MD) == 0)
        return false;
    const qint32 x2 = wrap(qint64(MC) * 2048) / (x1 + MD);
    const qint32 b5 = x1 + x2;
    // Integer division comes first: b5 = 2400 gives 2408 / 16 = 150, so 15.0 degrees.
    temperature = ((b5 + 8) / 16) * 0.1;

    const qint32 b6 = b5 - 4000;
    const qint32 s = wrap(qint64(b6) * b6) / 4096;
    const qint32 x3 = (wrap(qint64(AC3) * b6) / 8192 + wrap(qint64(B1) * s) / 65536 + 2) / 4;
    const quint32 b4 = quint32(wrap(qint64(AC4) * (qint64(x3) + 32768))) >> 15;
    // Guards the division by b4 below. The temperature is already new at this point, while
    // pressure and altitude keep their old values.
    if (b4 == 0)
        return false;

    const qint32 b3 = wrap(qint64(AC1) * 4 + wrap(qint64(B2) * s) / 2048 + wrap(qint64(AC2) * b6) / 2048 + 2) / 4;
    const quint32 b7 = quint32(wrap(qint64(up - b3) * 50000));
    // Doubling first is more exact but fits 32 bits only below 0x80000000; larger values are
    // divided first.
    const quint32 p = b7 < 0x80000000u ? (b7 * 2u) / b4 : (b7 / b4) * 2u;

    // The square is taken of the exact quotient, not of the truncated p / 256.
    const double q = double(p) / 256.0;
    qint64 t1 = qint64(std::trunc(q * q));
    t1 = t1 * 3038 / 65536;
    const qint64 t2 = qint64(std::trunc(double(p) * -7357.0 / 65536.0));
    pressure = double(qint64(p) + (t1 + t2 + 3791) / 16);

    if (!noAltitude)
        computeAltitude(p0);
    return true;
}

QString bmp180CoefficientsText1(const BMP_180 &s)
{
    return QStringLiteral("AC1 = %1 AC2 = %2 AC3 = %3 AC4 = %4 AC5 = %5")
        .arg(s.AC1).arg(s.AC2).arg(s.AC3).arg(s.AC4).arg(s.AC5);
}

QString bmp180CoefficientsText2(const BMP_180 &s)
{
    return QStringLiteral("AC6 = %1 VB1 = %2 VB2 = %3 MB = %4 MC = %5 MD = %6")
        .arg(s.AC6).arg(s.B1).arg(s.B2).arg(s.MB).arg(s.MC).arg(s.MD);
}

QString BMP_180::coefficientsText1() const
{
    return bmp180CoefficientsText1(*this);
}

QString BMP_180::coefficientsText2() const
{
    return bmp180CoefficientsText2(*this);
}

void BMP_180::selfTest()
{
    // Overwrites the loaded words; loadCoefficients() brings the device's back.
    AC1 = 408;
    AC2 = -72;
    AC3 = -14383;
    AC4 = 32741;
    AC5 = 32757;
    AC6 = 23153;
    B1 = 6190;
    B2 = 4;
    MB = -32768;
    MC = -8711;
    MD = 2868;
    compute(23843, 27898, 0.0, false);
    compute(42082, 24582, 0.0, false);
}
