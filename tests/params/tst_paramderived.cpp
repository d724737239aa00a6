#include <QtTest>

#include "params/pwmmcalculator.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kDrift = 0.0017790239659086391;

void setFloats(PParam &p, int offset, std::initializer_list<float> values)
{
    int i = 0;
    for (float v : values)
        p.setF32(offset + 4 * i++, v);
}

void setIdentity(PParam &p, int offset)
{
    setFloats(p, offset, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

PMatrix mat3(std::initializer_list<double> v)
{
    return PMatrix(3, 3, std::data(v));
}

// As typed in a dialog's boxes and read back as floats.
PMatrix f3(std::initializer_list<float> v)
{
    return PMatrix(3, 3, std::data(v));
}

bool near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

bool nearMatrix(const PMatrix &a, const PMatrix &b, double tol)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    for (int i = 0; i < a.rows(); ++i)
        for (int j = 0; j < a.cols(); ++j)
            if (!near(a(i, j), b(i, j), tol))
                return false;
    return true;
}

// A block with chosen calibration and alignment fields; the expectations in the tests below
// are worked out from it by hand.
P_DeviceBlock calibrationFixture()
{
    PParam p;
    setFloats(p, ParamOffset::R_cp, {1, 0.01f, 0, 0, 1, 0, 0, 0, 1});
    setFloats(p, ParamOffset::R_cm0, {1, 1, 1});
    setIdentity(p, ParamOffset::K_cp);
    setFloats(p, ParamOffset::K_cm0, {2, 1, 1});
    setIdentity(p, ParamOffset::M_cp);
    setFloats(p, ParamOffset::M_cm0, {0.5f, 0.25f, 0.125f});
    setFloats(p, ParamOffset::B_c, {1, 0, 0, 0, 2, 0, 0, 0, 0.5f});
    setFloats(p, ParamOffset::Uw00, {100, -200, 300});
    setFloats(p, ParamOffset::Ua00, {0.1234564f, -1.0000004f, 250});
    setFloats(p, ParamOffset::Um00, {12.5f, -3.25f, 0});
    setFloats(p, ParamOffset::AlAngles, {10.00004f, 5, 0});
    p.setF32(ParamOffset::Latitude, 60.004f);
    p.setU8(ParamOffset::InitClbType, 5);
    return p.deviceBlock();
}

} // namespace

Q_DECLARE_METATYPE(PMatrix)

class TstParamDerived : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clearedShapes();
    void scaleMatricesFromBlock();
    void roundedCalibration();
    void thermoTables();
    void alignmentAndEarthRate();
    void softIronSets_data();
    void softIronSets();
    void dataScales_data();
    void dataScales();
    void setGyroMatrixIdentity();
    void matrixSettersInvertTheBlock();
    void zeroBlock();
    void unusableScaleMatrixRefused_data();
    void unusableScaleMatrixRefused();
    void blockOfNoNumbersKeptAsItIs();
    void noMatrixOfAnEarlierBlock_data();
    void noMatrixOfAnEarlierBlock();
    void magneticField_data();
    void magneticField();
    void magneticFieldFollowsTheDate();
};

void TstParamDerived::initTestCase()
{
    // The published values below are those of the built-in WMM-2020 set.
    PWmmCalculator::instance()->resetCoeffs();
}

void TstParamDerived::clearedShapes()
{
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    p.gyroBiasAtTemp(1, 0) = 4;
    p.magMatrixAtTemp(0, 1) = 4;
    p.earthRate(1, 0) = 0.5;
    p.magneticFieldT = 50000;
    p.clear();

    const PMatrix *in3x1[] = {&p.gyroBias, &p.accelBias, &p.magBias, &p.gyroUnitScale, &p.accelUnitScale,
                              &p.magUnitScale, &p.gyroBiasAtTemp, &p.accelBiasAtTemp, &p.magBiasAtTemp, &p.hardIron};
    const PMatrix *in2x3[] = {&p.gyroLinearBias, &p.gyroLinearScale, &p.gyroPolyBias, &p.gyroPolyScale,
                              &p.accelLinearBias, &p.accelLinearScale, &p.accelPolyBias, &p.accelPolyScale,
                              &p.magLinearBias, &p.magLinearScale, &p.magPolyBias, &p.magPolyScale};
    const PMatrix *in3x3[] = {&p.gyroMisalignment, &p.accelMisalignment, &p.magMisalignment, &p.gyroGDrift,
                              &p.gyroMatrixAtTemp, &p.accelMatrixAtTemp, &p.magMatrixAtTemp, &p.softIron,
                              &p.alignment};
    PMatrix zero31(3, 1), zero23(2, 3), identity(3, 3);
    identity.setIdentity();
    for (const PMatrix *m : in3x1)
        QCOMPARE(*m, zero31);
    for (const PMatrix *m : in2x3)
        QCOMPARE(*m, zero23);
    for (const PMatrix *m : in3x3)
        QCOMPARE(*m, identity);
    QVERIFY(!p.softIronActive);
    // The Earth rate and the field values are not the image's: clear keeps them.
    QCOMPARE(p.earthRate(1, 0), 0.5);
    QCOMPARE(p.magneticFieldT, 50000.0);
}

void TstParamDerived::scaleMatricesFromBlock()
{
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    // N_c = inverse([1 0.01 0; 0 1 0; 0 0 1]) x pi/180 = [1 -0.01 0; 0 1 0; 0 0 1] x pi/180.
    QCOMPARE(p.f32(ParamOffset::N_c), float(kDeg));
    QCOMPARE(p.f32(ParamOffset::N_c + 4), float(-double(0.01f) * kDeg));
    QCOMPARE(p.f32(ParamOffset::N_c + 16), float(kDeg));
    QCOMPARE(p.f32(ParamOffset::N_c + 12), 0.0f);
    // Q_c = inverse(diag(2, 1, 1)) x 9.8106.
    QCOMPARE(p.f32(ParamOffset::Q_c), float(4.9053));
    QCOMPARE(p.f32(ParamOffset::Q_c + 16), float(9.8106));
    // H_c = inverse(diag(0.5, 0.25, 0.125)).
    QCOMPARE(p.f32(ParamOffset::H_c), 2.0f);
    QCOMPARE(p.f32(ParamOffset::H_c + 16), 4.0f);
    QCOMPARE(p.f32(ParamOffset::H_c + 32), 8.0f);
}

// Every input goes through the 6-decimal rounding: N_c(0,0) = 0.0174532924 becomes 0.017453 and
// N_c(0,1) = -0.000174533 becomes -0.000175, which the results show.
void TstParamDerived::roundedCalibration()
{
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    const double a = 0.017453, b = -0.000175;

    for (int j = 0; j < 3; ++j)
        QVERIFY(near(p.gyroUnitScale(j, 0), kDeg / a, 1e-12));
    QVERIFY(near(p.accelUnitScale(0, 0), 2.0, 1e-15));
    QVERIFY(near(p.accelUnitScale(1, 0), 1.0, 1e-15));
    QCOMPARE(p.magUnitScale(0, 0), 0.5);
    QCOMPARE(p.magUnitScale(1, 0), 0.25);
    QCOMPARE(p.magUnitScale(2, 0), 0.125);

    // inverse(N) x diag(N) of the upper triangular N = [a b 0; 0 a 0; 0 0 a] is [1 -b/a 0; 0 1 0; 0 0 1].
    QVERIFY(nearMatrix(p.gyroMisalignment, mat3({1, -b / a, 0, 0, 1, 0, 0, 0, 1}), 1e-12));
    PMatrix identity(3, 3);
    identity.setIdentity();
    QVERIFY(nearMatrix(p.accelMisalignment, identity, 1e-15));
    QVERIFY(nearMatrix(p.magMisalignment, identity, 1e-15));

    // inverse(N) = [1/a -b/a^2 0; 0 1/a 0; 0 0 1/a]; times B = diag(1, 2, 0.5) and the constant.
    const PMatrix drift = mat3({kDrift / a, -b / (a * a) * 2 * kDrift, 0,
                                0, 2 * kDrift / a, 0,
                                0, 0, 0.5 * kDrift / a});
    QVERIFY(nearMatrix(p.gyroGDrift, drift, 1e-12));

    QCOMPARE(p.gyroBias(1, 0), -200.0);
    QCOMPARE(p.accelBias(0, 0), 0.123456);
    QCOMPARE(p.accelBias(1, 0), -1.0);
    QCOMPARE(p.accelBias(2, 0), 250.0);
    QCOMPARE(p.magBias(0, 0), 12.5);
    QCOMPARE(p.magBias(1, 0), -3.25);
}

void TstParamDerived::thermoTables()
{
    PParam p;
    const int offsets[] = {ParamOffset::ga1, ParamOffset::ga2, ParamOffset::gpoly1, ParamOffset::gpoly2,
                           ParamOffset::aa1, ParamOffset::aa2, ParamOffset::apoly1, ParamOffset::apoly2,
                           ParamOffset::ma1, ParamOffset::ma2, ParamOffset::mpoly1, ParamOffset::mpoly2};
    for (int m = 0; m < 12; ++m) {
        for (int e = 0; e < 6; ++e)
            p.setF32(offsets[m] + 4 * e, float(m * 10 + e) + 0.25f);
    }
    p.setDeviceBlock(p.deviceBlock());
    const PMatrix *targets[] = {&p.gyroLinearBias, &p.gyroLinearScale, &p.gyroPolyBias, &p.gyroPolyScale,
                                &p.accelLinearBias, &p.accelLinearScale, &p.accelPolyBias, &p.accelPolyScale,
                                &p.magLinearBias, &p.magLinearScale, &p.magPolyBias, &p.magPolyScale};
    for (int m = 0; m < 12; ++m) {
        QCOMPARE(targets[m]->rows(), 2);
        QCOMPARE(targets[m]->cols(), 3);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                QCOMPARE((*targets[m])(i, j), m * 10 + i * 3 + j + 0.25);
    }
}

void TstParamDerived::alignmentAndEarthRate()
{
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    // AlAngles (10.00004, 5, 0) rounds to (10, 5, 0); heading enters negated:
    // Rz(-10) x Rx(5) = [c10 s10 c5  -s10 (-s5); -s10 c10 c5 -c10 s5; 0 s5 c5].
    const double c10 = std::cos(10 * kDeg), s10 = std::sin(10 * kDeg);
    const double c5 = std::cos(5 * kDeg), s5 = std::sin(5 * kDeg);
    const PMatrix expected = mat3({c10, s10 * c5, -s10 * s5,
                                   -s10, c10 * c5, -c10 * s5,
                                   0, s5, c5});
    QVERIFY(nearMatrix(p.alignment, expected, 1e-15));

    // Latitude 60.004 rounds to 60.00.
    QCOMPARE(p.earthRate(0, 0), 0.0);
    QVERIFY(near(p.earthRate(1, 0), 7.29e-5 * 0.5, 1e-19));
    QVERIFY(near(p.earthRate(2, 0), 7.29e-5 * std::sqrt(3.0) / 2, 1e-19));
}

void TstParamDerived::softIronSets_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("matrixOffset");
    QTest::addColumn<int>("vectorOffset");
    QTest::addColumn<QList<double>>("matrix");
    QTest::addColumn<QList<double>>("vector");
    QTest::addColumn<bool>("active");
    QTest::addColumn<double>("firstMatrixElement");
    QTest::addColumn<double>("firstVectorElement");

    const QList<double> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double nan = qQNaN();
    QTest::newRow("1e-7 rounds away") << 2 << int(ParamOffset::Tm_c_2D2T) << int(ParamOffset::Hm0_2D2T)
                                      << identity << QList<double>{1e-7, 0, 0} << false << 1.0 << 0.0;
    QTest::newRow("1e-6 stays") << 2 << int(ParamOffset::Tm_c_2D2T) << int(ParamOffset::Hm0_2D2T) << identity
                                << QList<double>{1e-6, 0, 0} << true << 1.0 << 0.000001;
    QTest::newRow("set 0 scaled") << 0 << int(ParamOffset::Tm_c) << int(ParamOffset::Hm0)
                                  << QList<double>{1.1, 0, 0, 0, 1, 0, 0, 0, 1} << QList<double>{0, 0, 0} << true
                                  << 1.1 << 0.0;
    QTest::newRow("set 1 NaN") << 1 << int(ParamOffset::Tm_c_OptoKRY) << int(ParamOffset::Hm0_OptoKRY)
                               << QList<double>{1, nan, 0, 0, 1, 0, 0, 0, 1} << QList<double>{0, 0, 0} << true << 1.0
                               << 0.0;
    QTest::newRow("set 3 zero matrix") << 3 << int(ParamOffset::Tm_c_Z) << int(ParamOffset::Hm0_Z)
                                       << QList<double>(9, 0.0) << QList<double>{0, 0, 0} << true << 0.0 << 0.0;
    QTest::newRow("set 4 plain") << 4 << int(ParamOffset::Tm_c_AC) << int(ParamOffset::Hm0_AC) << identity
                                 << QList<double>{0, 0, 0} << false << 1.0 << 0.0;
    QTest::newRow("set 5 is none") << 5 << int(ParamOffset::Tm_c) << int(ParamOffset::Hm0)
                                   << QList<double>{2, 0, 0, 0, 2, 0, 0, 0, 2} << QList<double>{7, 7, 7} << false
                                   << 1.0 << 0.0;
}

void TstParamDerived::softIronSets()
{
    QFETCH(int, set);
    QFETCH(int, matrixOffset);
    QFETCH(int, vectorOffset);
    QFETCH(QList<double>, matrix);
    QFETCH(QList<double>, vector);
    QFETCH(bool, active);
    QFETCH(double, firstMatrixElement);
    QFETCH(double, firstVectorElement);

    PParam p;
    // Every other set holds a correction that must not be picked up.
    const int others[] = {ParamOffset::Tm_c, ParamOffset::Tm_c_OptoKRY, ParamOffset::Tm_c_2D2T, ParamOffset::Tm_c_Z,
                          ParamOffset::Tm_c_AC};
    for (int off : others)
        setFloats(p, off, {3, 0, 0, 0, 3, 0, 0, 0, 3});
    for (int i = 0; i < 9; ++i)
        p.setF32(matrixOffset + 4 * i, float(matrix.at(i)));
    for (int i = 0; i < 3; ++i)
        p.setF32(vectorOffset + 4 * i, float(vector.at(i)));
    p.setU8(ParamOffset::InitClbType, quint8(set));
    p.setDeviceBlock(p.deviceBlock());

    QCOMPARE(p.softIronActive, active);
    QCOMPARE(p.softIron(0, 0), firstMatrixElement);
    QCOMPARE(p.hardIron(0, 0), firstVectorElement);

    p.selectSoftIronSet(-1);
    QVERIFY(!p.softIronActive);
}

void TstParamDerived::dataScales_data()
{
    QTest::addColumn<int>("sensorsSet");
    QTest::addColumn<int>("gyro");
    QTest::addColumn<int>("accel");
    QTest::newRow("0x00") << 0x00 << 10 << 10000;
    QTest::newRow("0x12") << 0x12 << 500 << 8000;
    QTest::newRow("0x23") << 0x23 << 400 << 4000;
    QTest::newRow("0x34") << 0x34 << 200 << 2000;
    QTest::newRow("0x45") << 0x45 << 100 << 2000;
    QTest::newRow("0x56") << 0x56 << 100 << 500;
    QTest::newRow("0x61") << 0x61 << 50 << 10000;
    QTest::newRow("0x70") << 0x70 << 50 << 10000;
    QTest::newRow("0x82") << 0x82 << 20 << 8000;
    QTest::newRow("0x96") << 0x96 << 10 << 500;
    QTest::newRow("0xA7") << 0xA7 << 10 << 10000;
    QTest::newRow("0xF6") << 0xF6 << 10 << 500;
    QTest::newRow("0x1F") << 0x1F << 500 << 10000;
}

void TstParamDerived::dataScales()
{
    QFETCH(int, sensorsSet);
    QFETCH(int, gyro);
    QFETCH(int, accel);
    PParam p;
    p.setU8(ParamOffset::sensorsSet, quint8(sensorsSet));
    p.updateDataScales();
    QCOMPARE(int(p.u16(ParamOffset::gyroDataScale)), gyro);
    QCOMPARE(int(p.u16(ParamOffset::accelDataScale)), accel);
    QCOMPARE(int(p.u16(ParamOffset::magDataScale)), 10);
}

void TstParamDerived::setGyroMatrixIdentity()
{
    PParam p;
    setFloats(p, ParamOffset::B_c, {1, 4, 0, 0, 2, 0, -1, 0, 3});
    PMatrix identity(3, 3);
    identity.setIdentity();
    p.setGyroMatrix(identity);

    QCOMPARE(p.floatMatrix(ParamOffset::R_cp, 3, 3), identity);
    QCOMPARE(p.floatMatrix(ParamOffset::N_c, 3, 3), identity);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(p.f32(ParamOffset::R_cm0 + 4 * i), float(kDeg));
    QVERIFY(near(p.f32(ParamOffset::R_cm0), 0.0174533, 1e-7));
    const float b[9] = {1, 4, 0, 0, 2, 0, -1, 0, 3};
    for (int i = 0; i < 9; ++i)
        QVERIFY(near(p.f32(ParamOffset::P_c + 4 * i), b[i] * kDrift, 1e-9));
    // The derived matrices follow at once.
    QVERIFY(near(p.gyroUnitScale(0, 0), kDeg, 1e-15));
}

void TstParamDerived::matrixSettersInvertTheBlock()
{
    const PMatrix gyro = mat3({0.02, 0.0001, 0, 0, 0.018, -0.0002, 0.0003, 0, 0.019});
    const PMatrix accel = mat3({1000, 5, 0, 0, 1010, 3, 2, 0, 990});
    const PMatrix mag = mat3({0.9, 0.01, 0, 0, 1.1, 0, 0, 0.02, 1.0});

    PParam p;
    setFloats(p, ParamOffset::B_c, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    p.setGyroMatrix(gyro);
    p.setAccelMatrix(accel);
    p.setMagMatrix(mag);
    // accelUnitScale follows the new Q_c through the rounding: 9.8106 / 1000.
    QVERIFY(near(p.accelUnitScale(0, 0), 0.0098106, 1e-15));

    // Overwrite the program-area copies, then let the block give them back.
    for (int i = 0; i < 27; ++i)
        p.setF32(ParamOffset::N_c + 4 * i, 0.0f);
    p.setDeviceBlock(p.deviceBlock());
    auto relNear = [](const PMatrix &got, const PMatrix &want) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!near(got(i, j), want(i, j), 1e-6 * std::fabs(want(i, i))))
                    return false;
        return true;
    };
    QVERIFY(relNear(p.floatMatrix(ParamOffset::N_c, 3, 3), gyro));
    QVERIFY(relNear(p.floatMatrix(ParamOffset::Q_c, 3, 3), accel));
    QVERIFY(relNear(p.floatMatrix(ParamOffset::H_c, 3, 3), mag));
}

void TstParamDerived::zeroBlock()
{
    PParam p;
    P_DeviceBlock zero;
    std::memset(zero.bytes, 0, sizeof zero.bytes);
    p.setDeviceBlock(zero);
    // Inverses of zero matrices are zero; the unit scales divide by zero.
    QVERIFY(std::isinf(p.gyroUnitScale(0, 0)));
    QVERIFY(std::isinf(p.accelUnitScale(1, 0)));
    QVERIFY(std::isinf(p.magUnitScale(2, 0)));
    QCOMPARE(p.f32(ParamOffset::N_c), 0.0f);
    PMatrix identity(3, 3);
    identity.setIdentity();
    QVERIFY(nearMatrix(p.alignment, identity, 0));
    QVERIFY(near(p.earthRate(1, 0), 7.29e-5, 0));
    // Soft-iron set 0 with a zero matrix is a correction in force.
    QVERIFY(p.softIronActive);

    // Setters with a matrix of the wrong shape change nothing.
    const QByteArray before = p.bytes(0, kParamImageSize);
    p.setGyroMatrix(PMatrix(2, 3));
    p.setMagMatrix(PMatrix());
    QCOMPARE(p.bytes(0, kParamImageSize), before);
}

void TstParamDerived::unusableScaleMatrixRefused_data()
{
    QTest::addColumn<int>("kind"); // PParam::ScaleMatrix
    QTest::addColumn<PMatrix>("matrix");
    QTest::addColumn<int>("fault"); // PParam::ScaleMatrixFault
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using F = PParam::ScaleMatrixFault;
    const struct
    {
        const char *name;
        PMatrix matrix;
        F fault;
    } cases[] = {
        // One cell typed, the others 0: the scales divide by the zeros of the diagonal.
        {"one cell typed", mat3({5, 0, 0, 0, 0, 0, 0, 0, 0}), F::ZeroOnDiagonal},
        // An inverse exists, but a scale divides by the zero.
        {"axes swapped", mat3({0, 1, 0, 1, 0, 0, 0, 0, 1}), F::ZeroOnDiagonal},
        // The second row twice the first: the inverse would come out as zeros.
        {"rows dependent", mat3({1, 2, 3, 2, 4, 6, 1, 1, 1}), F::Singular},
        // The same in decimals: rounded to floats, the determinant is -8.2e-9, not zero.
        {"rows dependent in decimals", f3({0.1f, 0.2f, 0.3f, 0.3f, 0.6f, 0.9f, 1, 1, 2}), F::Singular},
        {"columns dependent in decimals", f3({0.1f, 0.3f, 1, 0.2f, 0.6f, 1, 0.3f, 0.9f, 2}), F::Singular},
        {"all zero", mat3({0, 0, 0, 0, 0, 0, 0, 0, 0}), F::ZeroOnDiagonal},
        {"an infinity", mat3({1, 0, 0, 0, inf, 0, 0, 0, 1}), F::NotFinite},
        {"no number", mat3({1, 0, 0, 0, 1, nan, 0, 0, 1}), F::NotFinite},
        {"beyond a float", mat3({1e39, 0, 0, 0, 1, 0, 0, 0, 1}), F::NotFinite},
        // Every scale is factor / diagonal: a diagonal of 1e-42 gives a scale no float holds.
        {"a tiny diagonal", mat3({1e-42, 0, 0, 0, 1, 0, 0, 0, 1}), F::DerivedOutOfRange},
        {"two by three", PMatrix(2, 3), F::NotThreeByThree},
        // Taken: the judgement of a near singular matrix is relative to its size and sign.
        {"minus the identity", mat3({-1, 0, 0, 0, -1, 0, 0, 0, -1}), F::None},
        {"a small diagonal", f3({0.001f, 0, 0, 0, 0.001f, 0, 0, 0, 0.001f}), F::None},
        {"small entries, well conditioned",
         f3({0.002f, 0.0001f, 0, -0.0001f, 0.003f, 0.00005f, 0, 0.0002f, 0.0025f}), F::None},
    };
    for (const char *kind : {"gyro", "accel", "mag"}) {
        const int k = kind[0] == 'g' ? 0 : kind[0] == 'a' ? 1 : 2;
        for (const auto &c : cases)
            QTest::addRow("%s: %s", kind, c.name) << k << c.matrix << int(c.fault);
    }
}

// A matrix whose block values would be infinities, or the zeros of an inverse that does not
// exist, is refused whole: the record, and so what is sent or saved of it, stays as it was. One
// with an inverse is taken, however small or negative its entries.
void TstParamDerived::unusableScaleMatrixRefused()
{
    QFETCH(int, kind);
    QFETCH(PMatrix, matrix);
    QFETCH(int, fault);
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    const QByteArray before = p.bytes(0, kParamImageSize);
    const PMatrix gyroScale = p.gyroUnitScale;
    const auto k = PParam::ScaleMatrix(kind);
    QCOMPARE(int(p.scaleMatrixFault(k, matrix)), fault);
    const bool taken = k == PParam::ScaleMatrix::Gyro    ? p.setGyroMatrix(matrix)
                       : k == PParam::ScaleMatrix::Accel ? p.setAccelMatrix(matrix)
                                                         : p.setMagMatrix(matrix);
    if (fault == int(PParam::ScaleMatrixFault::None)) {
        QVERIFY(taken);
        const int offset = kind == 0 ? ParamOffset::N_c : kind == 1 ? ParamOffset::Q_c : ParamOffset::H_c;
        QCOMPARE(p.floatMatrix(offset, 3, 3), matrix);
        return;
    }
    QVERIFY(!taken);
    QCOMPARE(p.bytes(0, kParamImageSize), before);
    QCOMPARE(p.gyroUnitScale, gyroScale);
}

// A block a device or a file gave is the device's own, whatever its floats hold; the scale
// matrices the program derives from it are numbers or are not made.
void TstParamDerived::blockOfNoNumbersKeptAsItIs()
{
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    const QByteArray areaBefore = p.bytes(ParamOffset::N_c, 3 * 36);
    // What a gyro matrix with a zero on its diagonal once left in a block: infinite scales.
    PParam written;
    written.setDeviceBlock(calibrationFixture());
    const float inf = std::numeric_limits<float>::infinity();
    setFloats(written, ParamOffset::R_cm0, {inf, 1, 1});
    setFloats(written, ParamOffset::K_cm0, {1, inf, 1});
    setFloats(written, ParamOffset::M_cm0, {1, 1, 1});
    const P_DeviceBlock block = written.deviceBlock();
    p.setDeviceBlock(block);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.deviceBlock().bytes), kDeviceBlockSize),
             QByteArray(reinterpret_cast<const char *>(block.bytes), kDeviceBlockSize));
    // N_c and Q_c would hold NaNs: they hold zeros, the mark of a block that gives no matrix,
    // not the earlier block's; H_c follows the block.
    QVERIFY(p.bytes(ParamOffset::N_c, 36) != areaBefore.left(36));
    QCOMPARE(p.bytes(ParamOffset::N_c, 2 * 36), QByteArray(2 * 36, '\0'));
    QCOMPARE(p.floatMatrix(ParamOffset::H_c, 3, 3), mat3({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    for (int i = 0; i < 27; ++i)
        QVERIFY2(std::isfinite(p.f32(ParamOffset::N_c + 4 * i)), qPrintable(QString::number(i)));
}

void TstParamDerived::noMatrixOfAnEarlierBlock_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("block set after another") << "block";
    QTest::newRow("file whose program area holds another device's matrices") << "file";
    QTest::newRow("block only of a file") << "file, device only";
}

// Block A, then block B with an infinite gyro scale: the program area's matrices are B's,
// whatever was in force or in the file before, and none of A's is shown or derived as B's.
void TstParamDerived::noMatrixOfAnEarlierBlock()
{
    QFETCH(QString, how);
    PParam p;
    p.setDeviceBlock(calibrationFixture());
    const QByteArray earlier = p.bytes(ParamOffset::N_c, 36);
    PParam b;
    b.setDeviceBlock(calibrationFixture());
    setFloats(b, ParamOffset::R_cm0, {std::numeric_limits<float>::infinity(), 0.5f, 0.5f});
    setFloats(b, ParamOffset::R_cp, {1, 0.2f, 0, 0, 1, 0, 0, 0, 1});
    const QByteArray block = b.bytes(0, kDeviceBlockSize);
    if (how == "block") {
        p.setDeviceBlock(b.deviceBlock());
    } else {
        // The file's program area holds A's matrices, as one saved by the old program does.
        b.setBytes(ParamOffset::N_c, earlier);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("b.prm"));
        QVERIFY(b.save(file));
        QVERIFY(p.load(file, how.endsWith(QLatin1String("device only"))));
    }
    QCOMPARE(p.bytes(0, kDeviceBlockSize), block);
    QVERIFY(p.bytes(ParamOffset::N_c, 36) != earlier);
    QCOMPARE(p.bytes(ParamOffset::N_c, 36), QByteArray(36, '\0'));
    // The other two follow the block as ever.
    PParam fresh;
    fresh.setDeviceBlock(b.deviceBlock());
    QCOMPARE(p.bytes(ParamOffset::Q_c, 2 * 36), fresh.bytes(ParamOffset::Q_c, 2 * 36));
}

void TstParamDerived::magneticField_data()
{
    QTest::addColumn<float>("latitude");
    QTest::addColumn<float>("longitude");
    QTest::addColumn<float>("altitude");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("z");
    // NOAA's published WMM-2020 test values at 2020.0 (tests/data/magnetics), given to 0.1 nT.
    QTest::newRow("43 N 93 E 65 km") << 43.0f << 93.0f << 65000.0f << 55348.7 << 24377.2 << 49691.4;
    QTest::newRow("33 S 109 E 51 km") << -33.0f << 109.0f << 51000.0f << 56957.9 << 21666.6 << -52676.0;
    QTest::newRow("equator 21 E 18 km") << 0.0f << 21.0f << 18000.0f << 32745.6 << 29316.1 << -14589.0;
}

void TstParamDerived::magneticField()
{
    QFETCH(float, latitude);
    QFETCH(float, longitude);
    QFETCH(float, altitude);
    QFETCH(double, f);
    QFETCH(double, h);
    QFETCH(double, z);

    PParam p;
    p.setF32(ParamOffset::Latitude, latitude);
    p.setF32(ParamOffset::Longitude, longitude);
    p.setF32(ParamOffset::Altitude, altitude);
    p.setF32(ParamOffset::Mdec_date, 2020.0f);
    p.setDeviceBlock(p.deviceBlock());

    QVERIFY2(near(p.magneticFieldT, f, 0.051), qPrintable(QString::number(p.magneticFieldT, 'f', 3)));
    QVERIFY2(near(p.magneticFieldH, h, 0.051), qPrintable(QString::number(p.magneticFieldH, 'f', 3)));
    // The record keeps minus the downward component.
    QVERIFY2(near(p.magneticFieldZ, -z, 0.051), qPrintable(QString::number(p.magneticFieldZ, 'f', 3)));
    // Each value is rounded to 0.01 nT.
    for (double v : {p.magneticFieldT, p.magneticFieldH, p.magneticFieldZ})
        QVERIFY(near(v * 100, std::round(v * 100), 1e-6));
}

void TstParamDerived::magneticFieldFollowsTheDate()
{
    // 2020.5 is 1 July 2020 by the decimal-year rule; the model sees that calendar day.
    PParam p;
    p.setF32(ParamOffset::Latitude, 55.0f);
    p.setF32(ParamOffset::Longitude, 37.0f);
    p.setF32(ParamOffset::Altitude, 200.0f);
    p.setF32(ParamOffset::Mdec_date, 2020.5f);
    p.setDeviceBlock(p.deviceBlock());
    PWmmCalculator::Inputs in;
    in.latitude = 55.0;
    in.longitude = 37.0;
    in.altitude = 200.0;
    in.year = 2020;
    in.month = 7;
    in.day = 1;
    const PWmmCalculator::Field field = PWmmCalculator::instance()->evaluate(in);
    QCOMPARE(p.magneticFieldT, roundTo(field.totalIntensity, 2));
    QCOMPARE(p.magneticFieldZ, -roundTo(field.verticalComponent, 2));
    // Four years later the secular change shows by far more than the rounding.
    const double t2020 = p.magneticFieldT;
    p.setF32(ParamOffset::Mdec_date, 2024.5f);
    p.setDeviceBlock(p.deviceBlock());
    QVERIFY(std::fabs(p.magneticFieldT - t2020) > 10.0);

    // An erased date or position evaluates without harm.
    p.setF32(ParamOffset::Mdec_date, qQNaN());
    p.setF32(ParamOffset::Latitude, qQNaN());
    p.setDeviceBlock(p.deviceBlock());
}

QTEST_GUILESS_MAIN(TstParamDerived)
#include "tst_paramderived.moc"
