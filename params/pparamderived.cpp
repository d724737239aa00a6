// Values derived from the device block: scale matrices of the program area, calibration
// matrices in double precision, soft-iron set, mounting rotation, Earth rate, geomagnetic
// field and data scales.

#include "params/pparam.h"

#include "params/pwmmcalculator.h"
#include "support/numeric.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {

constexpr double kDegToRad = 0.017453292519943295;  // pi / 180
constexpr double kGravity = 9.8106;                  // m/s2 per g
constexpr double kDegPerSecPerG = 0.0017790239659086391; // (pi/180) / g
constexpr double kEarthRate = 7.29e-5;               // rad/s
// Below this ratio of determinant to the product of the row lengths a typed matrix counts as
// having no inverse: well above the rounding of floats (1.2e-7 a value), far below any matrix
// of a calibrated sensor.
constexpr double kSingularRatio = 1e-6;

double round6(double x)
{
    return roundTo(x, 6);
}

PMatrix diagonalOf(const PMatrix &m)
{
    PMatrix d(m.rows(), m.cols());
    for (int i = 0; i < m.rows() && i < m.cols(); ++i)
        d(i, i) = m(i, i);
    return d;
}

PMatrix diagonalFrom(const float v[3])
{
    PMatrix d(3, 3);
    d.setDiagonal(v);
    return d;
}

bool isSquare3(const PMatrix &m)
{
    return m.rows() == 3 && m.cols() == 3;
}

// Where a scale matrix of the program area lies and what the block derives from it: the
// scales (factor / diagonal element), the product inverse x diagonal, and for the gyros the
// g-drift inverse x B_c.
struct ScaleMatrixLayout
{
    int matrix;
    int scale;
    int product;
    double factor;
    int drift; // -1: none
};

const ScaleMatrixLayout &layoutOf(PParam::ScaleMatrix kind)
{
    static const ScaleMatrixLayout kLayouts[] = {
        {ParamOffset::N_c, ParamOffset::R_cm0, ParamOffset::R_cp, kDegToRad, ParamOffset::P_c},
        {ParamOffset::Q_c, ParamOffset::K_cm0, ParamOffset::K_cp, kGravity, -1},
        {ParamOffset::H_c, ParamOffset::M_cm0, ParamOffset::M_cp, 1.0, -1},
    };
    return kLayouts[int(kind)];
}

struct SoftIronSet
{
    int matrixOffset;
    int vectorOffset;
};

const SoftIronSet kSoftIronSets[] = {
    {ParamOffset::Tm_c, ParamOffset::Hm0},
    {ParamOffset::Tm_c_OptoKRY, ParamOffset::Hm0_OptoKRY},
    {ParamOffset::Tm_c_2D2T, ParamOffset::Hm0_2D2T},
    {ParamOffset::Tm_c_Z, ParamOffset::Hm0_Z},
    {ParamOffset::Tm_c_AC, ParamOffset::Hm0_AC},
};

const quint16 kGyroScales[] = {10, 500, 400, 200, 100, 100, 50, 50, 20, 10};
const quint16 kAccelScales[] = {10000, 10000, 8000, 4000, 2000, 2000, 500};

} // namespace

void PParam::deriveScaleMatrices()
{
    float rScale[3], kScale[3], mScale[3];
    for (int i = 0; i < 3; ++i) {
        rScale[i] = f32(ParamOffset::R_cm0 + 4 * i);
        kScale[i] = f32(ParamOffset::K_cm0 + 4 * i);
        mScale[i] = f32(ParamOffset::M_cm0 + 4 * i);
    }
    const PMatrix n = (floatMatrix(ParamOffset::R_cp, 3, 3) * diagonalFrom(rScale)).inverted() * kPi / 180.0;
    const PMatrix q = (floatMatrix(ParamOffset::K_cp, 3, 3) * diagonalFrom(kScale)).inverted() * kGravity;
    const PMatrix h = (floatMatrix(ParamOffset::M_cp, 3, 3) * diagonalFrom(mScale)).inverted();
    // The block is kept as it came, whatever its floats hold. A matrix that comes out of it as
    // no number, or as one beyond a float, is held as zeros: the mark that the block gives no
    // usable matrix. The matrix held before belongs to the block loaded before, and would be
    // shown and derived back as this block's.
    const struct
    {
        int offset;
        const PMatrix *matrix;
    } derived[] = {{ParamOffset::N_c, &n}, {ParamOffset::Q_c, &q}, {ParamOffset::H_c, &h}};
    for (const auto &d : derived)
        setFloatMatrix(d.offset, finiteAsFloats(*d.matrix) ? *d.matrix : PMatrix(3, 3));
}

void PParam::updateMatrices()
{
    auto rounded = [this](int offset, int rows, int cols) {
        PMatrix m = floatMatrix(offset, rows, cols);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j)
                m(i, j) = round6(m(i, j));
        }
        return m;
    };

    const PMatrix n = rounded(ParamOffset::N_c, 3, 3);
    const PMatrix q = rounded(ParamOffset::Q_c, 3, 3);
    const PMatrix h = rounded(ParamOffset::H_c, 3, 3);
    const PMatrix b = rounded(ParamOffset::B_c, 3, 3);

    for (int j = 0; j < 3; ++j) {
        gyroBias(j, 0) = round6(f32(ParamOffset::Uw00 + 4 * j));
        accelBias(j, 0) = round6(f32(ParamOffset::Ua00 + 4 * j));
        magBias(j, 0) = round6(f32(ParamOffset::Um00 + 4 * j));
        gyroUnitScale(j, 0) = kDegToRad / n(j, j);
        accelUnitScale(j, 0) = kGravity / q(j, j);
        magUnitScale(j, 0) = 1.0 / h(j, j);
    }

    struct Thermo
    {
        PMatrix *target;
        int offset;
    };
    const Thermo thermo[] = {
        {&gyroLinearBias, ParamOffset::ga1},   {&gyroLinearScale, ParamOffset::ga2},
        {&gyroPolyBias, ParamOffset::gpoly1},  {&gyroPolyScale, ParamOffset::gpoly2},
        {&accelLinearBias, ParamOffset::aa1},  {&accelLinearScale, ParamOffset::aa2},
        {&accelPolyBias, ParamOffset::apoly1}, {&accelPolyScale, ParamOffset::apoly2},
        {&magLinearBias, ParamOffset::ma1},    {&magLinearScale, ParamOffset::ma2},
        {&magPolyBias, ParamOffset::mpoly1},   {&magPolyScale, ParamOffset::mpoly2},
    };
    for (const Thermo &t : thermo)
        *t.target = rounded(t.offset, 2, 3);

    const PMatrix nInverse = n.inverted();
    gyroMisalignment = nInverse * diagonalOf(n);
    accelMisalignment = q.inverted() * diagonalOf(q);
    magMisalignment = h.inverted() * diagonalOf(h);
    gyroGDrift = nInverse * b * kDegPerSecPerG;
}

void PParam::selectSoftIronSet(int set)
{
    softIron.setIdentity();
    hardIron.setZero();
    if (set >= 0 && set < int(sizeof(kSoftIronSets) / sizeof(kSoftIronSets[0]))) {
        const SoftIronSet &s = kSoftIronSets[set];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                softIron(i, j) = round6(f32(s.matrixOffset + 4 * (i * 3 + j)));
            hardIron(i, 0) = round6(f32(s.vectorOffset + 4 * i));
        }
    }

    // A NaN element compares unequal, so it counts as a correction in force.
    bool plain = true;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!(softIron(i, j) == (i == j ? 1.0 : 0.0)))
                plain = false;
        }
        if (!(hardIron(i, 0) == 0.0))
            plain = false;
    }
    softIronActive = !plain;
}

void PParam::updateAlignment()
{
    const double heading = -roundTo(f32(ParamOffset::AlAngles), 4);
    const double pitch = roundTo(f32(ParamOffset::AlAngles + 4), 4);
    const double roll = roundTo(f32(ParamOffset::AlAngles + 8), 4);
    alignment = PMatrix::rotation(heading, pitch, roll);
}

void PParam::updateEarthRate()
{
    const double phi = degToRad(roundTo(f32(ParamOffset::Latitude), 2));
    earthRate(0, 0) = 0.0;
    earthRate(1, 0) = kEarthRate * std::cos(phi);
    earthRate(2, 0) = kEarthRate * std::sin(phi);
}

void PParam::updateMagneticField()
{
    // The evaluation takes position and date as one set of inputs: records of conversion
    // threads update their field at the same time as the kernel's, and a sequence of setters
    // on the shared model could mix one record's position with another's date.
    const PWmmCalculator::Field field = magneticFieldOn(dateFromDecimalYear(f32(ParamOffset::Mdec_date)));
    magneticFieldT = roundTo(field.totalIntensity, 2);
    magneticFieldH = roundTo(field.horizontalIntensity, 2);
    magneticFieldZ = -roundTo(field.verticalComponent, 2);
}

PWmmCalculator::Field PParam::magneticFieldOn(const QDate &date) const
{
    PWmmCalculator::Inputs inputs;
    inputs.latitude = f32(ParamOffset::Latitude);
    inputs.longitude = f32(ParamOffset::Longitude);
    inputs.altitude = f32(ParamOffset::Altitude);
    inputs.year = date.year();
    inputs.month = date.month();
    inputs.day = date.day();
    return PWmmCalculator::instance()->evaluate(inputs);
}

void PParam::updateDataScales()
{
    const quint8 s = u8(ParamOffset::sensorsSet);
    const int h = s >> 4;
    const int l = s & 15;
    const int gyroCount = int(sizeof(kGyroScales) / sizeof(kGyroScales[0]));
    const int accelCount = int(sizeof(kAccelScales) / sizeof(kAccelScales[0]));
    setU16(ParamOffset::gyroDataScale, h < gyroCount ? kGyroScales[h] : quint16(10));
    setU16(ParamOffset::accelDataScale, l < accelCount ? kAccelScales[l] : quint16(10000));
    setU16(ParamOffset::magDataScale, 10);
}

struct PParam::ScaleMatrixValues
{
    PMatrix matrix;
    PMatrix scale{3, 1};
    PMatrix product;
    PMatrix drift;
};

PParam::ScaleMatrixFault PParam::deriveFromScaleMatrix(ScaleMatrix kind, const PMatrix &m,
                                                       ScaleMatrixValues *out) const
{
    if (!isSquare3(m))
        return ScaleMatrixFault::NotThreeByThree;
    if (!finiteAsFloats(m))
        return ScaleMatrixFault::NotFinite;
    for (int i = 0; i < 3; ++i) {
        if (m(i, i) == 0.0)
            return ScaleMatrixFault::ZeroOnDiagonal;
    }
    // The inverse of a matrix without one comes out as zeros, which the device would take. A
    // matrix typed in decimals is rounded to floats, so rows that depend on one another leave
    // a determinant near zero rather than zero; it is judged against the largest determinant
    // rows of these lengths can give, their product, which keeps small or negative entries.
    double rowLengths = 1.0;
    for (int i = 0; i < 3; ++i)
        rowLengths *= std::sqrt(m(i, 0) * m(i, 0) + m(i, 1) * m(i, 1) + m(i, 2) * m(i, 2));
    if (!(std::fabs(m.determinant()) > kSingularRatio * rowLengths))
        return ScaleMatrixFault::Singular;
    const ScaleMatrixLayout &layout = layoutOf(kind);
    ScaleMatrixValues v;
    v.matrix = m;
    for (int i = 0; i < 3; ++i)
        v.scale(i, 0) = layout.factor / m(i, i);
    const PMatrix inverse = m.inverted();
    v.product = inverse * diagonalOf(m);
    if (layout.drift >= 0)
        v.drift = inverse * (floatMatrix(ParamOffset::B_c, 3, 3) * kPi / 180.0 / kGravity);
    // A matrix all but without an inverse, or a tiny diagonal, gives values beyond a float.
    for (const PMatrix *derived : {&v.scale, &v.product, &v.drift}) {
        if (!finiteAsFloats(*derived))
            return ScaleMatrixFault::DerivedOutOfRange;
    }
    if (out)
        *out = v;
    return ScaleMatrixFault::None;
}

PParam::ScaleMatrixFault PParam::scaleMatrixFault(ScaleMatrix kind, const PMatrix &m) const
{
    return deriveFromScaleMatrix(kind, m, nullptr);
}

bool PParam::setScaleMatrix(ScaleMatrix kind, const PMatrix &m)
{
    ScaleMatrixValues v;
    if (deriveFromScaleMatrix(kind, m, &v) != ScaleMatrixFault::None)
        return false;
    const ScaleMatrixLayout &layout = layoutOf(kind);
    setFloatMatrix(layout.matrix, v.matrix);
    for (int i = 0; i < 3; ++i)
        setF32(layout.scale + 4 * i, toFloat(v.scale(i, 0)));
    setFloatMatrix(layout.product, v.product);
    if (layout.drift >= 0)
        setFloatMatrix(layout.drift, v.drift);
    updateMatrices();
    return true;
}

bool PParam::setGyroMatrix(const PMatrix &m)
{
    return setScaleMatrix(ScaleMatrix::Gyro, m);
}

bool PParam::setAccelMatrix(const PMatrix &m)
{
    return setScaleMatrix(ScaleMatrix::Accel, m);
}

bool PParam::setMagMatrix(const PMatrix &m)
{
    return setScaleMatrix(ScaleMatrix::Mag, m);
}
