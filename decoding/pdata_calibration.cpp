// Raw ADC codes to calibrated rates, accelerations and field, and the angles derived from
// the sensors or from the quaternion.
#include "decoding/pdata.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "support/pmatrix.h"
#include "support/pquaternion.h"

#if __has_include("params/pbegset.h")
#include "params/pbegset.h"
#define TELV_HAVE_BEGSET_GYROS 1
#endif

#include <algorithm>
#include <cmath>

namespace {

// Image offsets of the thermometer and calibration switches, as the block lays them out.
constexpr int kOffsetTNominal0 = 10;     // i16
constexpr int kOffsetTNominal1_8 = 482;  // i16[8]
constexpr int kOffsetSFG = 586;          // f32, then BiasG, SFA, BiasA, SFM, BiasM
constexpr int kOffsetThermoCompType = 889;
constexpr int kOffsetExtMC = 1134;
constexpr int kFormatWinchDrive = 73;
constexpr double kGravity = 9.8106;

PMatrix column(double x, double y, double z)
{
    PMatrix m(3, 1);
    m(0, 0) = x;
    m(1, 0) = y;
    m(2, 0) = z;
    return m;
}

// The calibration runs for every sample of a run: it works on plain arrays, reading each
// parameter matrix once, so that no sample allocates or walks a matrix twice.
struct Vec3
{
    double v[3];
};

struct Mat3
{
    double m[3][3];
};

// Elements outside a matrix of another size read 0, as the matrix itself gives them.
Mat3 load(const PMatrix &p)
{
    Mat3 r;
    // The shape tested once: each element's own bounds test then folds away.
    if (p.rows() == 3 && p.cols() == 3) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = p(i, j);
        return r;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = p(i, j);
    return r;
}

Vec3 times(const Mat3 &m, const Vec3 &x)
{
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r.v[i] = m.m[i][0] * x.v[0] + m.m[i][1] * x.v[1] + m.m[i][2] * x.v[2];
    return r;
}

Vec3 transposedTimes(const Mat3 &m, const Vec3 &x)
{
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r.v[i] = m.m[0][i] * x.v[0] + m.m[1][i] * x.v[1] + m.m[2][i] * x.v[2];
    return r;
}

Vec3 columnOf(const PMatrix &m)
{
    if (m.rows() == 3 && m.cols() == 1)
        return Vec3{{m(0, 0), m(1, 0), m(2, 0)}};
    return Vec3{{m(0, 0), m(1, 0), m(2, 0)}};
}

Vec3 minus(const Vec3 &a, const Vec3 &b)
{
    return Vec3{{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2]}};
}

// out = misalignment x diag(s), written into the working matrix in place; the matrix as
// written is given back for the products that follow.
Mat3 scaleColumns(PMatrix &out, const PMatrix &misalignment, const double s[3])
{
    if (out.rows() == 3 && out.cols() == 3) {
        // Every product lands in the matrix as it is: they are given back as computed.
        Mat3 r = load(misalignment);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] *= s[j];
                out(i, j) = r.m[i][j];
            }
        return r;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out(i, j) = misalignment(i, j) * s[j];
    return load(out);
}

// The thermometer difference of the device: a 16-bit subtraction that wraps.
int wrappedDifference(qint32 t, qint16 nominal)
{
    return qint16(quint16(quint32(t) - quint32(qint32(nominal))));
}

// Both of one angle in one call where the library has it: glibc's sincos gives the very
// values sin and cos give (the compiler pairs them so itself where it sees both), at the cost
// of one; the angles of every accelerometer sample are worked out with it.
void sineAndCosine(double angle, double &sine, double &cosine)
{
#if defined(__GLIBC__)
    ::sincos(angle, &sine, &cosine);
#else
    sine = std::sin(angle);
    cosine = std::cos(angle);
#endif
}

// atan2(-x, z) as the device computes it, with a level dead zone of 0.001.
double rollFromAcc(double x, double z)
{
    if (std::fabs(x) < 0.001 && std::fabs(z) < 0.001)
        return 0.0;
    if (std::fabs(z) >= std::fabs(x)) {
        if (z >= 0)
            return -std::atan(x / z);
        return x < 0 ? kPi - std::atan(x / z) : -std::atan(x / z) - kPi;
    }
    return x < 0 ? std::atan(z / x) + kHalfPi : std::atan(z / x) - kHalfPi;
}

// atan2(-xh, yh) up to whole turns.
double headingFromHorizontal(double xh, double yh)
{
    if (std::fabs(yh) > std::fabs(xh)) {
        const double a = std::atan(xh / yh);
        if (yh < 0)
            return kPi - a;
        return xh > 0 ? k2Pi - a : -a;
    }
    const double h = std::atan(yh / xh) + kHalfPi;
    return xh >= 0 ? h + kPi : h;
}

} // namespace

void PData::calibrateRawCodes()
{
    if (!m_param)
        return;
    PParam &p = *m_param;
    P_Data &d = currentData;

    double gyroBase[3] = {0.0, 0.0, 0.0};
#ifdef TELV_HAVE_BEGSET_GYROS
    // The gyro biases are the mean outputs of the initial alignment, not block values.
    if (m_begset)
        for (int j = 0; j < 3; ++j)
            gyroBase[j] = m_begset->record.gyros[j];
#endif

    qint32 t[9];
    for (int k = 0; k < 8; ++k)
        t[k] = d.slowSlot[k];
    t[8] = d.slowSlotExtra;

    const double sfg = p.f32(kOffsetSFG), biasG = p.f32(kOffsetSFG + 4);
    const double sfa = p.f32(kOffsetSFG + 8), biasA = p.f32(kOffsetSFG + 12);
    const double sfm = p.f32(kOffsetSFG + 16), biasM = p.f32(kOffsetSFG + 20);
    for (int i = 0; i < 3; ++i)
        d.gyroTemperature[i] = biasG + sfg * t[i];
    d.temperature = biasA + sfa * t[3];
    d.accTemperatureYZ[0] = biasA + sfa * t[4];
    d.accTemperatureYZ[1] = biasA + sfa * t[5];
    for (int i = 0; i < 3; ++i)
        d.magTemperature[i] = biasM + sfm * t[6 + i];

    int dT[9];
    dT[0] = wrappedDifference(t[0], p.i16(kOffsetTNominal0));
    for (int k = 1; k < 9; ++k)
        dT[k] = wrappedDifference(t[k], p.i16(kOffsetTNominal1_8 + 2 * (k - 1)));

    const bool quadratic = p.u8(kOffsetThermoCompType) != 0;
    double sG[3], sA[3], sM[3];
    for (int j = 0; j < 3; ++j) {
        const double g = dT[j], a = dT[j + 3], m = dT[j + 6];
        if (quadratic) {
            p.gyroBiasAtTemp(j, 0) = gyroBase[j] + p.gyroPolyBias(0, j) * g + p.gyroPolyBias(1, j) * g * g * 1e-6;
            p.accelBiasAtTemp(j, 0) = p.accelBias(j, 0) + p.accelPolyBias(0, j) * a + p.accelPolyBias(1, j) * a * a * 1e-6;
            p.magBiasAtTemp(j, 0) = p.magBias(j, 0) + p.magPolyBias(0, j) * m + p.magPolyBias(1, j) * m * m * 1e-6;
            sG[j] = p.gyroUnitScale(j, 0)
                    / (1.0 + p.gyroPolyScale(0, j) * g * 1e-6 + p.gyroPolyScale(1, j) * g * g * 1e-12);
            sA[j] = p.accelUnitScale(j, 0)
                    / (1.0 + p.accelPolyScale(0, j) * a * 1e-6 + p.accelPolyScale(1, j) * a * a * 1e-12);
            sM[j] = p.magUnitScale(j, 0)
                    / (1.0 + p.magPolyScale(0, j) * m * 1e-6 + p.magPolyScale(1, j) * m * m * 1e-12);
        } else {
            // A difference at or above the nominal code selects the second row.
            const int rg = dT[j] >= 0 ? 1 : 0, ra = dT[j + 3] >= 0 ? 1 : 0, rm = dT[j + 6] >= 0 ? 1 : 0;
            p.gyroBiasAtTemp(j, 0) = gyroBase[j] + p.gyroLinearBias(rg, j) * g;
            p.accelBiasAtTemp(j, 0) = p.accelBias(j, 0) + p.accelLinearBias(ra, j) * a;
            p.magBiasAtTemp(j, 0) = p.magBias(j, 0) + p.magLinearBias(rm, j) * m;
            sG[j] = p.gyroUnitScale(j, 0) / (1.0 + p.gyroLinearScale(rg, j) * g * 1e-6);
            sA[j] = p.accelUnitScale(j, 0) / (1.0 + p.accelLinearScale(ra, j) * a * 1e-6);
            sM[j] = p.magUnitScale(j, 0) / (1.0 + p.magLinearScale(rm, j) * m * 1e-6);
        }
    }
    const Mat3 gyroMatrix = scaleColumns(p.gyroMatrixAtTemp, p.gyroMisalignment, sG);
    const Mat3 accelMatrix = scaleColumns(p.accelMatrixAtTemp, p.accelMisalignment, sA);
    const Mat3 magMatrix = scaleColumns(p.magMatrixAtTemp, p.magMisalignment, sM);
    const Mat3 alignment = load(p.alignment);

    const Vec3 rawGyro{{double(d.rawGyro[0]), double(d.rawGyro[1]), double(d.rawGyro[2])}};
    const Vec3 rawAcc{{double(d.rawAcc[0]), double(d.rawAcc[1]), double(d.rawAcc[2])}};
    const Vec3 rawMag{{double(d.rawMag[0]), double(d.rawMag[1]), double(d.rawMag[2])}};
    const Vec3 a = times(accelMatrix, minus(rawAcc, columnOf(p.accelBiasAtTemp)));
    const Vec3 w = minus(times(gyroMatrix, minus(rawGyro, columnOf(p.gyroBiasAtTemp))),
                         times(load(p.gyroGDrift), a));

    const bool haveMag = d.rawMag[0] != 0 || d.rawMag[1] != 0 || d.rawMag[2] != 0;
    Vec3 m1{}, m2{}, m3{}, m4{};
    if (haveMag) {
        m1 = times(magMatrix, minus(rawMag, columnOf(p.magBiasAtTemp)));
        if (p.u8(kOffsetExtMC) != 0)
            m1 = Vec3{{rawMag.v[0] * 10.0, rawMag.v[1] * 10.0, rawMag.v[2] * 10.0}};
        m2 = times(load(p.softIron), minus(m1, columnOf(p.hardIron)));
        m3 = times(alignment, m1);
    }

    Vec3 wOut, aOut;
    if (p.u8(ParamOffset::Sensors_output_axes) != 0) {
        wOut = w;
        aOut = a;
        m4 = m2;
    } else {
        wOut = times(alignment, w);
        aOut = times(alignment, a);
        if (haveMag)
            m4 = times(alignment, m2);
    }

    // The Earth's rate seen in the device axes at the attitude the payload carried:
    // R = anglesToMatrix(attitude) x alignment, and the rate is taken off as R' x earthRate.
    const double angles[3] = {d.heading, d.pitch, d.roll};
    // Every element is written below; one matrix per thread spares an allocation per sample.
    static thread_local PMatrix r(3, 3);
    anglesToMatrix(angles, r);
    const Vec3 earth = transposedTimes(alignment, transposedTimes(load(r), columnOf(p.earthRate)));
    wOut = minus(wOut, earth);

    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = wOut.v[i] * 180.0 / 3.141592653589793;
        d.acc[i] = aOut.v[i] / kGravity;
    }
    if (haveMag) {
        for (int i = 0; i < 3; ++i) {
            d.magScaled[i] = m1.v[i];
            d.magScaledAligned[i] = m3.v[i];
            d.magCorrected[i] = m2.v[i];
            d.mag[i] = m4.v[i];
        }
        updateMagModulus();
    }
}

void PData::calcMagAccAngles()
{
    P_Data &d = currentData;
    double x = d.acc[0], y = d.acc[1], z = d.acc[2];
    if (x == 0.0 && y == 0.0 && z == 0.0) {
        d.magAccHeading = d.magAccPitch = d.magAccRoll = 0.0;
        return;
    }
    const bool winch = outputDataFormat() == kFormatWinchDrive;
    const bool sensorAxes = paramU8(ParamOffset::Sensors_output_axes) == 1 && m_param;
    // Both sensors' vectors: the winch drive's x and y turned to the device's, then the
    // alignment when the settings ask for sensor axes.
    const auto toOutputAxes = [&](double &u, double &v, double &w) {
        if (winch) {
            const double ou = u;
            u = -v;
            v = ou;
        }
        if (sensorAxes) {
            const PMatrix turned = m_param->alignment * column(u, v, w);
            u = turned(0, 0);
            v = turned(1, 0);
            w = turned(2, 0);
        }
    };
    toOutputAxes(x, y, z);
    // Rounding can leave the ratio a hair beyond 1 for a vector along y; asin would make that
    // NaN. NaN inputs stay NaN through the clamp.
    const double pitch = std::asin(std::clamp(y / std::sqrt(x * x + y * y + z * z), -1.0, 1.0));
    const double roll = rollFromAcc(x, z);

    double heading = 0.0;
    const quint8 deviceType = paramU8(ParamOffset::DeviceType);
    const bool noMagHeading = deviceType == 2 || deviceType == 5;
    if (!noMagHeading && d.mag[0] != 0.0 && d.mag[1] != 0.0 && d.mag[2] != 0.0) {
        double mp = d.mag[0], mq = d.mag[1], ms = d.mag[2];
        toOutputAxes(mp, mq, ms);
        double sinRoll, cosRoll, sinPitch, cosPitch;
        sineAndCosine(roll, sinRoll, cosRoll);
        sineAndCosine(pitch, sinPitch, cosPitch);
        const double xh = mp * cosRoll + ms * sinRoll;
        const double yh = mq * cosPitch + mp * sinRoll * sinPitch - ms * cosRoll * sinPitch;
        const double mdec = m_param ? double(m_param->f32(ParamOffset::Mdec)) : 0.0;
        heading = normalizeRad2Pi(headingFromHorizontal(xh, yh) + degToRad(mdec));
    }
    d.magAccHeading = radToDeg(heading);
    d.magAccPitch = radToDeg(pitch);
    d.magAccRoll = radToDeg(roll);
}

void PData::calcQuaternionAngles()
{
    if (!m_quaternion)
        return;
    m_quaternion->q0 = currentData.quaternion[0];
    m_quaternion->q1 = currentData.quaternion[1];
    m_quaternion->q2 = currentData.quaternion[2];
    m_quaternion->q3 = currentData.quaternion[3];
    m_quaternion->computeAngles();
    currentData.heading = radToDeg(m_quaternion->heading);
    currentData.pitch = radToDeg(m_quaternion->pitch);
    currentData.roll = radToDeg(m_quaternion->roll);
}

void PData::setQuaternionBlock(const P_QuaternionAngles &block)
{
    setQuaternionAngles(block);
    calcQuaternionAngles();
}
