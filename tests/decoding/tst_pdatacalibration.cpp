// Raw-code calibration with temperature compensation, and the angles from the accelerometers
// and magnetometers.
#include "decoding/pdata.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cmath>

namespace {

// Addresses of single settings in the parameter block, for the PParam setters. kSFG is the first
// of six floats in a row, which is why thermometers() steps on by 4.
constexpr int kTNominal0 = 10;
constexpr int kMdec = 558;
constexpr int kSFG = 586;
constexpr int kThermoCompType = 889;
constexpr int kSensorsOutputAxes = 975;
constexpr int kExtMC = 1134;

PMatrix identity3()
{
    PMatrix m(3, 3);
    m.setIdentity();
    return m;
}

PMatrix zeros(int rows, int cols)
{
    PMatrix m(rows, cols);
    m.setZero();
    return m;
}

PMatrix filled(int rows, int cols, double v)
{
    PMatrix m(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m(r, c) = v;
    return m;
}

// x to y, y to -x: a quarter turn about Z.
PMatrix quarterTurn()
{
    PMatrix m = zeros(3, 3);
    // Applied to a vector it takes (x, y, z) to (y, -x, z): (1, 2, 3) becomes (2, -1, 3).
    m(0, 1) = 1.0;
    m(1, 0) = -1.0;
    m(2, 2) = 1.0;
    return m;
}

// Identity misalignments, zero biases and temperature terms, no g-drift, no Earth rate, no
// soft or hard iron. Gyro codes count 0.01 deg/s, accelerometer codes 0.001 g, magnetometer
// codes one field unit.
void setPlainCalibration(PParam &p)
{
    // gyroBias is not set here: the calibration takes the gyro bias from the alignment record, as
    // gyroBiasesOfTheAlignment() shows.
    p.gyroMisalignment = identity3();
    p.accelMisalignment = identity3();
    p.magMisalignment = identity3();
    p.gyroGDrift = zeros(3, 3);
    p.accelBias = zeros(3, 1);
    p.magBias = zeros(3, 1);
    // These scales are in rad/s and m/s2 a code, while the outputs are in deg/s and g: 100 gyro
    // codes come out as 1, and 1000 accelerometer codes as 1.
    p.gyroUnitScale = filled(3, 1, kPi / 180.0 * 0.01);
    p.accelUnitScale = filled(3, 1, 9.8106 / 1000.0);
    p.magUnitScale = filled(3, 1, 1.0);
    // Two rows of coefficients with a column for each axis. With zeros in them the slot codes do
    // not affect the calibrated outputs, so tests may put other values in the slow words.
    for (PMatrix *m : {&p.gyroLinearBias, &p.gyroLinearScale, &p.gyroPolyBias, &p.gyroPolyScale,
                       &p.accelLinearBias, &p.accelLinearScale, &p.accelPolyBias, &p.accelPolyScale,
                       &p.magLinearBias, &p.magLinearScale, &p.magPolyBias, &p.magPolyScale})
        *m = zeros(2, 3);
    p.softIron = identity3();
    p.hardIron = zeros(3, 1);
    p.alignment = identity3();
    p.earthRate = zeros(3, 1);
}

// Bytes of a format 0 package with the given raw codes. The last word carries one slow value: the
// slot number in the low three bits and the value in the bits above them.
QByteArray fullOutput(const qint16 gyro[3], const qint16 acc[3], const qint16 mag[3], qint16 slowWord)
{
    Bytes b;
    b.u16(0).i16(0).i16(0);
    for (int i = 0; i < 3; ++i)
        b.i16(gyro[i]);
    for (int i = 0; i < 3; ++i)
        b.i16(acc[i]);
    for (int i = 0; i < 3; ++i)
        b.i16(mag[i]);
    return b.u16(0).u16(0).u16(0).u16(0x04B0).i16(slowWord);
}

} // namespace

class TstPDataCalibration : public QObject
{
    Q_OBJECT

private slots:
    void magAccAngles_data();
    void magAccAngles();
    void nanAccelerationsGiveNanAngles();
    void endToEndAfterTheSlotsFill();
    void imuTakesTheSensorAttitude();
    void slotSevenStopsTheCalibration();
    void thermometers();
    void gyroBiasesOfTheAlignment();
    void temperatureCompensation_data();
    void temperatureCompensation();
    void magnetometerStages_data();
    void magnetometerStages();
    void sensorAxesOutput();
    void quaternionAngles();
};

// In the level rows the heading is the angle of (-x, y): field (1, 1) gives atan2(-1, 1) = -45,
// turned into 315; (-1, 2) gives atan2(1, 2) = 26.565; (-1, -1) gives 135. With the device level,
// the field's z has no part in it.
void TstPDataCalibration::magAccAngles_data()
{
    QTest::addColumn<QList<double>>("acc");
    QTest::addColumn<QList<double>>("mag");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("mdec");
    QTest::addColumn<QList<double>>("angles");  // heading, pitch, roll
    const QList<double> noMag{0, 0, 0};
    QTest::newRow("no acceleration: all 0 whatever the field")
        << QList<double>{0, 0, 0} << QList<double>{1, 1, 1} << 1 << 0 << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("y up: pitch 90, roll in the dead zone")
        << QList<double>{0, 1, 0} << noMag << 1 << 0 << 0.0 << QList<double>{0, 90, 0};
    // 1e-160 squared is about 1e-320, a denormal number with few digits left. The ratio of y to a
    // length rounded that way can pass 1, where asin gives NaN, so the pitch has to be kept in
    // range.
    QTest::newRow("tiny y up: still pitch 90, not NaN")
        << QList<double>{0, 1e-160, 0} << noMag << 1 << 0 << 0.0 << QList<double>{0, 90, 0};
    QTest::newRow("x: roll -90") << QList<double>{1, 0, 0} << noMag << 1 << 0 << 0.0 << QList<double>{0, 0, -90};
    QTest::newRow("-x: roll 90") << QList<double>{-1, 0, 0} << noMag << 1 << 0 << 0.0 << QList<double>{0, 0, 90};
    QTest::newRow("-z: roll -180") << QList<double>{0, 0, -1} << noMag << 1 << 0 << 0.0
                                  << QList<double>{0, 0, -180};
    QTest::newRow("winch drive swaps x and y: pitch 90")
        << QList<double>{1, 0, 0} << noMag << 1 << 73 << 0.0 << QList<double>{0, 90, 0};
    QTest::newRow("level, field (1, 1, 1): 315")
        << QList<double>{0, 0, 1} << QList<double>{1, 1, 1} << 1 << 0 << 0.0 << QList<double>{315, 0, 0};
    QTest::newRow("level, field (-1, 2, 5): atan(0.5)")
        << QList<double>{0, 0, 1} << QList<double>{-1, 2, 5} << 1 << 0 << 0.0
        << QList<double>{26.56505117707799, 0, 0};
    // The heading reads 0 as soon as one component is 0, and not the 270 that the angle of (-1, 0)
    // would give.
    QTest::newRow("one field component 0: no heading")
        << QList<double>{0, 0, 1} << QList<double>{1, 0, 1} << 1 << 0 << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("device type 5 has no magnetic heading")
        << QList<double>{0, 0, 1} << QList<double>{1, 1, 1} << 5 << 0 << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("device type 2 has no magnetic heading")
        << QList<double>{0, 0, 1} << QList<double>{-1, 2, 5} << 2 << 0 << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("declination 10 added")
        << QList<double>{0, 0, 1} << QList<double>{1, 1, 1} << 1 << 0 << 10.0 << QList<double>{325, 0, 0};
    // 315 + 50 = 365 comes back as 5, so the heading is brought into range after the declination
    // is added.
    QTest::newRow("declination past north wraps")
        << QList<double>{0, 0, 1} << QList<double>{1, 1, 1} << 1 << 0 << 50.0 << QList<double>{5, 0, 0};
    QTest::newRow("level, field (-1, -1, 1): 135")
        << QList<double>{0, 0, 1} << QList<double>{-1, -1, 1} << 1 << 0 << 0.0 << QList<double>{135, 0, 0};
}

void TstPDataCalibration::magAccAngles()
{
    QFETCH(QList<double>, acc);
    QFETCH(QList<double>, mag);
    QFETCH(int, deviceType);
    QFETCH(int, format);
    QFETCH(double, mdec);
    QFETCH(QList<double>, angles);
    PParam param;
    param.setU8(kDeviceType, quint8(deviceType));
    param.setU8(kOutputDataFormat, quint8(format));
    param.setF32(kMdec, float(mdec));
    PData data(&param, nullptr);
    for (int i = 0; i < 3; ++i) {
        data.currentData.acc[i] = acc[i];
        data.currentData.mag[i] = mag[i];
    }
    data.calcMagAccAngles();
    QVERIFY(std::fabs(data.currentData.magAccHeading - angles[0]) < 1e-9);
    QVERIFY(std::fabs(data.currentData.magAccPitch - angles[1]) < 1e-9);
    QVERIFY(std::fabs(data.currentData.magAccRoll - angles[2]) < 1e-9);
}

// One NaN axis spoils pitch and roll alike, even with a plain 1 on Z. Both have to stay visible as
// NaN and must not be clamped into a plausible angle.
void TstPDataCalibration::nanAccelerationsGiveNanAngles()
{
    PParam param;
    PData data(&param, nullptr);
    data.currentData.acc[0] = std::nan("");
    data.currentData.acc[2] = 1.0;
    for (int i = 0; i < 3; ++i)
        data.currentData.mag[i] = 1.0;
    data.calcMagAccAngles();
    QVERIFY(std::isnan(data.currentData.magAccPitch));
    QVERIFY(std::isnan(data.currentData.magAccRoll));
    // A heading that cannot be computed reads 0.
    QCOMPARE(double(data.currentData.magAccHeading), 0.0);
}

// Format 0 packages carry one slow word each; the package after slots 0 to 6 have all arrived
// calibrates its raw codes. Quarter-turn alignment, Earth rate 0.5 deg/s about Z:
// gyro codes (100, 200, 300) -> (1, 2, 3) deg/s -> aligned (2, -1, 3) -> minus Earth rate (2, -1, 2.5);
// accelerometer codes (1000, -500, 250) -> (1, -0.5, 0.25) g -> aligned (-0.5, -1, 0.25);
// magnetometer codes (10, 20, 30) -> scaled as they are, aligned (20, -10, 30).
void TstPDataCalibration::endToEndAfterTheSlotsFill()
{
    PParam param;
    setPlainCalibration(param);
    param.alignment = quarterTurn();
    param.earthRate(2, 0) = kPi / 180.0 * 0.5;
    PData data(&param, nullptr);
    const qint16 gyro[3] = {100, 200, 300};
    const qint16 acc[3] = {1000, -500, 250};
    const qint16 mag[3] = {10, 20, 30};
    // The slow words are 400 + k, so slot k gets the value 400 and sets bit k of the mask. A
    // package is calibrated only if the mask was complete before its own word is stored: even the
    // seventh, which completes it, leaves gyro at 0.
    for (int k = 0; k < 7; ++k) {
        QVERIFY(data.decodePayload(0, fullOutput(gyro, acc, mag, qint16(8 * 50 | k))));
        QCOMPARE(double(data.currentData.gyro[0]), 0.0);
    }
    QCOMPARE(int(data.currentData.slowSlotMask), 127);
    QVERIFY(data.decodePayload(0, fullOutput(gyro, acc, mag, qint16(8 * 50))));
    // magCorrected is still in sensor axes, and mag is that field turned: (10, 20, 30) becomes
    // (20, -10, 30), with modulus sqrt(1400) = 37.4166.
    const QString mismatch = checkFields(
        data.currentData,
        {"gyro[0]=2", "gyro[1]=-1", "gyro[2]=2.5", "acc[0]=-0.5", "acc[1]=-1", "acc[2]=0.25",
         "magScaled[0]=10", "magScaled[1]=20", "magScaled[2]=30", "magScaledAligned[0]=20",
         "magScaledAligned[1]=-10", "magScaledAligned[2]=30", "magCorrected[0]=10", "magCorrected[2]=30",
         "mag[0]=20", "mag[1]=-10", "mag[2]=30", "magModulus=37.416573867739416", "packetCount=8"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The working matrices hold the sample's scales: 0.01 deg/s a code in radians.
    QVERIFY(std::fabs(param.gyroMatrixAtTemp(1, 1) - kPi / 180.0 * 0.01) < 1e-15);
    QCOMPARE(param.gyroMatrixAtTemp(0, 1), 0.0);
}

// The IMU sends no attitude: after the calibration its attitude is the sensors'.
void TstPDataCalibration::imuTakesTheSensorAttitude()
{
    PParam param;
    setPlainCalibration(param);
    PData data(&param, nullptr);
    auto imu = [](qint16 slowWord) {
        // level: gravity on Z; field (1, 1, 1) gives a heading of 315
        return Bytes().i16(0).i16(0).i16(0).i16(0).i16(0).i16(1000).i16(1).i16(1).i16(1).u16(0).u16(0)
            .u16(0).u16(0).u16(0x04B0).i16(slowWord).data();
    };
    for (int k = 0; k < 7; ++k)
        QVERIFY(data.decodePayload(26, imu(qint16(k))));
    // Seven packages fill the slots without a calibration, so heading still has its starting
    // value; the eighth brings the sensors' 315 into it.
    QCOMPARE(double(data.currentData.heading), 0.0);
    QVERIFY(data.decodePayload(26, imu(0)));
    const QString mismatch = checkFields(
        data.currentData, {"acc[2]=1", "mag[0]=1", "magAccHeading=315", "heading=315", "pitch=0", "roll=0"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstPDataCalibration::slotSevenStopsTheCalibration()
{
    PParam param;
    setPlainCalibration(param);
    PData data(&param, nullptr);
    const qint16 gyro[3] = {100, 0, 0};
    const qint16 acc[3] = {0, 0, 1000};
    const qint16 mag[3] = {0, 0, 0};
    for (int k = 0; k < 7; ++k)
        QVERIFY(data.decodePayload(0, fullOutput(gyro, acc, mag, qint16(k))));
    // This package still calibrates (its word is stored afterwards) and marks slot 7.
    QVERIFY(data.decodePayload(0, fullOutput(gyro, acc, mag, 7)));
    QCOMPARE(double(data.currentData.gyro[0]), 1.0);
    // 127 + 128 = 255. A mask of 127 lets the calibration run and 255 does not, so in the next
    // package the raw code 500 still arrives, but gyro keeps 1.0 where a calibration would give
    // 5.0.
    QCOMPARE(int(data.currentData.slowSlotMask), 255);
    const qint16 faster[3] = {500, 0, 0};
    QVERIFY(data.decodePayload(0, fullOutput(faster, acc, mag, 0)));
    QCOMPARE(int(data.currentData.rawGyro[0]), 500);
    QCOMPARE(double(data.currentData.gyro[0]), 1.0);
}

void TstPDataCalibration::thermometers()
{
    PParam param;
    setPlainCalibration(param);
    const float coefficients[6] = {0.5f, 10.0f, 0.25f, -5.0f, 2.0f, 1.0f};  // SFG, BiasG, SFA, BiasA, SFM, BiasM
    for (int i = 0; i < 6; ++i)
        param.setF32(kSFG + 4 * i, coefficients[i]);
    PData data(&param, nullptr);
    // Slot k gets 8 * (k + 1): the word 24 | 2 = 26 stores 24 in slot 2, with the slot bits
    // cleared and the value not shifted down. Slots 0 to 2 serve the gyros, 3 to 5 the
    // accelerometers and 6 the magnetometer.
    for (int k = 0; k < 7; ++k)
        data.putMultiplexedWord(8 * (k + 1) | k);
    // A temperature is scale times code plus bias: gyro X 0.5 x 8 + 10 = 14, accelerometer X 0.25
    // x 32 - 5 = 3, magnetometer 2 x 56 + 1 = 113. Accelerometer X lands in temperature, and the
    // single magnetometer value goes to all three axes.
    data.calibrateRawCodes();
    const QString mismatch = checkFields(
        data.currentData,
        {"gyroTemperature[0]=14", "gyroTemperature[1]=18", "gyroTemperature[2]=22", "temperature=3",
         "accTemperatureYZ[0]=5", "accTemperatureYZ[1]=7", "magTemperature[0]=113", "magTemperature[1]=113",
         "magTemperature[2]=113"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// The gyro biases are the mean outputs of the initial alignment, not values of the block.
void TstPDataCalibration::gyroBiasesOfTheAlignment()
{
    PParam param;
    setPlainCalibration(param);
    // Must have no effect: with this bias the raw code 150 would give (150 - 1000) x 0.01 = -8.5
    // deg/s instead of (150 - 50) x 0.01 = 1.
    param.gyroBias = filled(3, 1, 1000.0);
    PData data(&param, nullptr);
    QVERIFY(data.begset());
    data.begset()->record.gyros[0] = 50.0;
    data.begset()->record.gyros[1] = -20.0;
    data.currentData.rawGyro[0] = 150;
    data.currentData.rawGyro[1] = 80;
    data.calibrateRawCodes();
    QCOMPARE(param.gyroBiasAtTemp(0, 0), 50.0);
    const QString mismatch = checkFields(data.currentData, {"gyro[0]=1", "gyro[1]=1", "gyro[2]=0"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Gyro X with slot 0 against its nominal code; codes 0.01 deg/s; row 0 of the linear matrices
// below the nominal code, row 1 at or above it.
void TstPDataCalibration::temperatureCompensation_data()
{
    QTest::addColumn<int>("model");      // 0 linear, 1 quadratic
    QTest::addColumn<int>("slot0");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<QList<double>>("bias");   // (row 0, row 1) of column 0
    QTest::addColumn<QList<double>>("scale");  // (row 0, row 1) of column 0
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("biasAtTemp");
    QTest::addColumn<double>("rate");
    QTest::newRow("linear, dT 0 takes row 1") << 0 << 80 << 80 << QList<double>{2, 0.5} << QList<double>{0, 0}
                                              << 108 << 0.0 << 1.08;
    // dT = 96 - 80 = 16, the bias is 0.5 x 16 = 8 codes and the rate (108 - 8) x 0.01 = 1. In the
    // next row dT = -16 takes the 2 from row 0: bias -32, rate (108 + 32) x 0.01 = 1.4.
    QTest::newRow("linear, dT +16, row 1") << 0 << 96 << 80 << QList<double>{2, 0.5} << QList<double>{0, 0}
                                           << 108 << 8.0 << 1.0;
    QTest::newRow("linear, dT -16, row 0") << 0 << 64 << 80 << QList<double>{2, 0.5} << QList<double>{0, 0}
                                           << 108 << -32.0 << 1.4;
    // The scale term divides: 10000 ppm x 16 = 0.16, and 116 / 1.16 = 100 codes, or 1 deg/s.
    QTest::newRow("linear scale, 10000 ppm a code") << 0 << 96 << 80 << QList<double>{0, 0}
                                                    << QList<double>{0, 10000} << 116 << 0.0 << 1.0;
    // The difference 65528 does not fit 16 signed bits and becomes -8. So row 0 applies, 2 x -8 =
    // -16, and (84 + 16) x 0.01 = 1; without the wrap, row 1 would be taken.
    QTest::newRow("dT wraps at 16 bits: 32760 - (-32768) is -8") << 0 << 32760 << -32768
                                                                 << QList<double>{2, 0.5} << QList<double>{0, 0}
                                                                 << 84 << -16.0 << 1.0;
    // In this model the rows are powers of dT: row 0 times dT, plus row 1 in millionths times dT
    // squared, 0.5 x 16 + 0.001 x 256 = 8.256.
    QTest::newRow("quadratic bias") << 1 << 96 << 80 << QList<double>{0.5, 1000} << QList<double>{0, 0} << 109
                                    << 8.256 << 1.00744;
    // Row 0 counts in 1e-6 and row 1 in 1e-12: 0.01 x 16 + 0.0001 x 256 = 0.1856, and 1000 /
    // 1.1856 x 0.01 = 8.4345.
    QTest::newRow("quadratic scale") << 1 << 96 << 80 << QList<double>{0, 0} << QList<double>{10000, 1e8}
                                     << 1000 << 0.0 << 8.434547908232119;
}

void TstPDataCalibration::temperatureCompensation()
{
    QFETCH(int, model);
    QFETCH(int, slot0);
    QFETCH(int, nominal);
    QFETCH(QList<double>, bias);
    QFETCH(QList<double>, scale);
    QFETCH(int, raw);
    QFETCH(double, biasAtTemp);
    QFETCH(double, rate);
    PParam param;
    setPlainCalibration(param);
    param.setU8(kThermoCompType, quint8(model));
    param.setI16(kTNominal0, qint16(nominal));
    PMatrix &b = model ? param.gyroPolyBias : param.gyroLinearBias;
    PMatrix &s = model ? param.gyroPolyScale : param.gyroLinearScale;
    b(0, 0) = bias[0];
    b(1, 0) = bias[1];
    s(0, 0) = scale[0];
    s(1, 0) = scale[1];
    PData data(&param, nullptr);
    // The slot is written directly and no mask bit is set: calibrateRawCodes() is called by hand
    // here and does not wait for the slots to fill.
    data.currentData.slowSlot[0] = slot0;
    data.currentData.rawGyro[0] = raw;
    data.calibrateRawCodes();
    QVERIFY2(std::fabs(param.gyroBiasAtTemp(0, 0) - biasAtTemp) < 1e-12,
             qPrintable(QString::number(param.gyroBiasAtTemp(0, 0), 'g', 17)));
    QVERIFY2(std::fabs(data.currentData.gyro[0] - rate) < 1e-12,
             qPrintable(QString::number(data.currentData.gyro[0], 'g', 17)));
    // The other axes see dT = 0 - 0 and no terms.
    QCOMPARE(param.gyroBiasAtTemp(1, 0), 0.0);
}

void TstPDataCalibration::magnetometerStages_data()
{
    QTest::addColumn<QList<int>>("raw");
    QTest::addColumn<int>("extMc");
    QTest::addColumn<QStringList>("expected");
    // Three zero codes leave the values of all magnetometer stages in place; a modulus worked out
    // anew would be sqrt(75) = 8.66 and not 5.
    QTest::newRow("no magnetometer codes: the field keeps its values")
        << QList<int>{0, 0, 0} << 0
        << QStringList{"magScaled[0]=5", "magScaledAligned[0]=5", "magCorrected[0]=5", "mag[0]=5",
                       "magModulus=5"};
    // 10 x 10 = 100, minus the hard iron 2 is 98, times the soft iron -2 is -196. The order
    // counts: applying the soft iron first would give -202.
    QTest::newRow("external codes taken x10")
        << QList<int>{10, 0, 0} << 1
        << QStringList{"magScaled[0]=100", "magScaled[1]=0", "magCorrected[0]=-196", "mag[0]=-196",
                       "magModulus=196"};
    // (10 - 2) x -2 = -16 reaches magCorrected and mag. magScaledAligned stays at 10 because it is
    // turned from the scaled field, before the iron corrections.
    QTest::newRow("own codes, hard iron 2 and soft iron x(-2) about the first axis")
        << QList<int>{10, 0, 0} << 0
        << QStringList{"magScaled[0]=10", "magCorrected[0]=-16", "mag[0]=-16", "magScaledAligned[0]=10"};
}

void TstPDataCalibration::magnetometerStages()
{
    QFETCH(QList<int>, raw);
    QFETCH(int, extMc);
    QFETCH(QStringList, expected);
    PParam param;
    setPlainCalibration(param);
    param.setU8(kExtMC, quint8(extMc));
    param.hardIron(0, 0) = 2.0;
    param.softIron(0, 0) = -2.0;
    PData data(&param, nullptr);
    for (int i = 0; i < 3; ++i) {
        data.currentData.rawMag[i] = raw[i];
        data.currentData.magScaled[i] = data.currentData.magScaledAligned[i] = 5.0;
        data.currentData.magCorrected[i] = data.currentData.mag[i] = 5.0;
    }
    data.currentData.magModulus = 5.0;
    data.calibrateRawCodes();
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// Outputs kept in sensor axes: rates and accelerations unturned, the scaled field still turned.
void TstPDataCalibration::sensorAxesOutput()
{
    PParam param;
    setPlainCalibration(param);
    param.alignment = quarterTurn();
    param.setU8(kSensorsOutputAxes, 2);
    PData data(&param, nullptr);
    data.currentData.rawGyro[0] = 100;
    data.currentData.rawAcc[2] = 1000;
    data.currentData.rawMag[0] = 10;
    data.calibrateRawCodes();
    // The quarter turn makes (10, 0, 0) into (0, -10, 0). That shows in magScaledAligned alone,
    // while gyro and mag keep their values on the first axis.
    const QString mismatch = checkFields(
        data.currentData, {"gyro[0]=1", "gyro[1]=0", "acc[2]=1", "magScaled[0]=10", "magScaledAligned[0]=0",
                           "magScaledAligned[1]=-10", "mag[0]=10", "mag[1]=0"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstPDataCalibration::quaternionAngles()
{
    PParam param;
    PData data(&param, nullptr);
    data.currentData.heading = 5.0;
    data.currentData.pitch = 6.0;
    data.currentData.roll = 7.0;
    // The code 10000 stands for 1, so this is the quaternion of no rotation, whose heading, pitch
    // and roll are all 0.
    P_QuaternionAngles identity{{10000, 0, 0, 0}};
    // The block slot stores the quaternion only.
    data.setQuaternionAngles(identity);
    QCOMPARE(double(data.currentData.quaternion[0]), 1.0);
    QCOMPARE(double(data.currentData.heading), 5.0);
    // Takes the same block but also derives the angles from it, replacing the 5, 6 and 7 set
    // above.
    data.setQuaternionBlock(identity);
    QCOMPARE(double(data.currentData.heading), 0.0);
    QCOMPARE(double(data.currentData.pitch), 0.0);
    QCOMPARE(double(data.currentData.roll), 0.0);
}

QTEST_GUILESS_MAIN(TstPDataCalibration)
#include "tst_pdatacalibration.moc"
