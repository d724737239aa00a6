/*
 * Feeds decoded values into the encoders of PData and checks the words they write. Each encoder
 * test builds a PData over its own PParam, takes a zeroed P_Data, sets the fields of interest and
 * lets setReverse... write them into a record that filled() has preset to a known byte. That
 * preset makes it visible which bytes an encoder touched. The rounding test calls roundToField
 * directly, the function whose rules for halves, NaN and overflow the block tests meet again in
 * scaled fields.
 */
#include "decoding/pdata.h"
#include "decoding/scaledinteger.h"
#include "params/pparam.h"
#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Record has to be trivially copyable, since memset overwrites its object representation, padding
// included. The cast to void pointer avoids the compiler warning about clearing a class type this
// way.
template <typename Record>
Record filled(quint8 byte)
{
    Record r;
    std::memset(static_cast<void *>(&r), byte, sizeof r);
    return r;
}

} // namespace

class TstPDataReverse : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    // Column names and types there must match the QFETCH lines here, or the test aborts.
    void rounding_data();
    void rounding();
    void wordsAsReceived();
    void declinationInTheShotWord();
    void tss1();
    void barometricPressureFactor_data();
    void barometricPressureFactor();
    void valuesOutsideTheField_data();
    void valuesOutsideTheField();
    void unwrittenBytesKeepTheCallers();
};

// Halves go towards positive infinity, not away from zero: -2.5 gives -2, as floor(-2.5 + 0.5)
// does, while -2.6 gives floor(-2.1) = -3.
void TstPDataReverse::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("2.5 up") << 2.5 << qint64(3);
    QTest::newRow("-2.5 up") << -2.5 << qint64(-2);
    QTest::newRow("-0.5 up to 0") << -0.5 << qint64(0);
    QTest::newRow("-0.6 down") << -0.6 << qint64(-1);
    QTest::newRow("-2.6 down") << -2.6 << qint64(-3);
    QTest::newRow("12345.49") << 12345.49 << qint64(12345);
    // Infinity counts as no value and gives 0, whereas a finite number that is too large stops at
    // the limit of the type.
    QTest::newRow("NaN") << std::nan("") << qint64(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0);
    QTest::newRow("beyond 32 bits") << 1e30 << qint64(2147483647);
    // The minimum is written as a subtraction because 2147483648 alone does not fit an int
    // literal.
    QTest::newRow("below 32 bits") << -1e30 << qint64(-2147483647 - 1);
}

void TstPDataReverse::rounding()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(qint64(roundToField<qint32>(value)), rounded);
}

// The status words go back as received, not recomputed from the decoded voltage.
void TstPDataReverse::wordsAsReceived()
{
    PParam param;
    PData data(&param, nullptr);
    P_Data d = zeroPData();
    d.usw = 0x8081;
    // The word and the volts disagree on purpose: 0x44D2 is type 1 with 1234, or 1.234 V, while
    // 3.3 V would encode as 0x4CE4. A recomputed word would therefore fail the comparison.
    d.voltageWord = 0x44D2;
    d.voltage = 3.3;
    d.vinp = 99.0;
    d.temperature = -12.3;
    d.slowWordRaw = -7;
    P_USW_Vinp_Temper vinp = filled<P_USW_Vinp_Temper>(0);
    data.setReverse_USW_Vinp_Temper(d, vinp);
    QCOMPARE(int(vinp.usw), 0x8081);
    QCOMPARE(int(vinp.voltageWord), 0x44D2);
    // Temperature, unlike the words around it, is encoded from the decoded value, in tenths: -12.3
    // becomes -123.
    QCOMPARE(int(vinp.temperature), -123);
    P_USW_Vdd_Utermo vdd = filled<P_USW_Vdd_Utermo>(0);
    data.setReverse_USW_Vdd_Utermo(d, vdd);
    QCOMPARE(int(vdd.voltageWord), 0x44D2);
    QCOMPARE(int(vdd.multiplexedWord), -7);

    // Raw codes keep their low 16 bits.
    d.rawGyro[0] = 0x12345;
    d.rawAcc[2] = -2;
    P_GyroAccMagSensors raw = filled<P_GyroAccMagSensors>(0);
    data.setReverseRawGyroAccMagSensors(d, raw);
    // 0x12345 loses its top digit and is not held at a limit, which is how raw codes differ from
    // scaled fields.
    QCOMPARE(int(raw.gyro[0]), 0x2345);
    QCOMPARE(int(raw.acc[2]), -2);
}

void TstPDataReverse::declinationInTheShotWord()
{
    PParam param;
    PData data(&param, nullptr);
    P_Data d = zeroPData();
    // The shot number must not reach the output: the word carries the declination in hundredths,
    // so -1.0 becomes -100, read unsigned as 0xFF9C.
    d.shot = 7;
    d.magDeclination = -1.0;
    P_TELV_FullOutputDataPL out = filled<P_TELV_FullOutputDataPL>(0);
    data.setReverseTELVFullOutputData(d, out);
    QCOMPARE(int(out.full.shot), 0xFF9C);
}

void TstPDataReverse::tss1()
{
    PParam param;
    PData data(&param, nullptr);
    P_Data d = zeroPData();
    d.heave = -12.7;  // centimetres as received: truncated, not rounded
    d.roll = 1.23;
    d.pitch = -0.45;
    // Both accelerations are whole multiples of their field's step, so the expected words are
    // simply 10 and -16. The vertical one is read back unsigned, hence 0xFFF0.
    d.horizontalAcc = 10 * 0.0383;
    d.verticalAcc = -16 * 0.000625;
    d.heading = 123.45;
    P_TSS1_HEHDT_PL out = filled<P_TSS1_HEHDT_PL>(0);
    data.setReverseTSS1HEHDT_Data(d, out);
    QCOMPARE(int(out.tss1.heave), -12);
    QCOMPARE(int(out.tss1.roll), 123);
    QCOMPARE(int(out.tss1.pitch), -45);
    QCOMPARE(int(out.tss1.horizontalAcc), 10);
    QCOMPARE(int(out.tss1.verticalAcc), 0xFFF0);
    QCOMPARE(int(out.hehdt.heading), 12345);
    QCOMPARE(int(out.hehdt.trueFlag), 0);  // the flag is not the encoder's
}

void TstPDataReverse::barometricPressureFactor_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<int>("word");
    // The output format selects the pressure scale. Format 13 stores half the pascals, since
    // 100000 would not fit 16 bits but 50000 does; format 54 stores hundredths of a metre, 2.5
    // giving 250.
    QTest::newRow("navigation format, Pa") << 13 << 100000.0 << 50000;
    QTest::newRow("wave format, m") << 54 << 2.5 << 250;
}

void TstPDataReverse::barometricPressureFactor()
{
    QFETCH(int, format);
    QFETCH(double, pressure);
    QFETCH(int, word);
    PParam param;
    param.setU8(kOutputDataFormat, quint8(format));
    PData data(&param, nullptr);
    P_Data d = zeroPData();
    d.baroPressure = pressure;
    d.baroHeight = -1.5;
    P_TELV_OPVTOutputDataPL out = filled<P_TELV_OPVTOutputDataPL>(0);
    data.setReverseTELVOPVTOutputData(d, out);
    QCOMPARE(int(out.barometric.pressure), word);
    // The height is in hundredths for both formats, so the same -150 is expected in each row.
    QCOMPARE(int(out.barometric.height), -150);
}

// Values no field can hold are held at its limits; NaN, infinity and a division by a zero
// data scale give 0.
void TstPDataReverse::valuesOutsideTheField_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("mag");
    QTest::addColumn<int>("magScale");
    QTest::addColumn<int>("headingWord");
    QTest::addColumn<int>("pitchWord");
    QTest::addColumn<int>("magWord");
    QTest::newRow("huge") << 1e30 << -1e30 << 1e30 << 10 << 65535 << -32768 << 32767;
    // A negative heading is held at 0 and not wrapped to 355 degrees, because the heading word is
    // unsigned. Pitch and mag are signed and stop at -32768.
    QTest::newRow("negative heading") << -5.0 << 1.0 << -1e30 << 10 << 0 << 100 << -32768;
    QTest::newRow("NaN and infinity") << std::nan("") << std::numeric_limits<double>::infinity() << 50.0 << 10
                                      << 0 << 0 << 5;
    // 50.0 / 0 is infinite and becomes 0, while heading and pitch in the same record are still
    // encoded normally.
    QTest::newRow("zero magnetometer scale") << 1.0 << 1.0 << 50.0 << 0 << 100 << 100 << 0;
}

void TstPDataReverse::valuesOutsideTheField()
{
    QFETCH(double, heading);
    QFETCH(double, pitch);
    QFETCH(double, mag);
    QFETCH(int, magScale);
    QFETCH(int, headingWord);
    QFETCH(int, pitchWord);
    QFETCH(int, magWord);
    PParam param;
    param.setU16(kMagDataScale, quint16(magScale));
    PData data(&param, nullptr);
    P_Data d = zeroPData();
    d.heading = heading;
    d.pitch = pitch;
    d.mag[1] = mag;
    P_Tessary_MinOutputDataPL out = filled<P_Tessary_MinOutputDataPL>(0);
    data.setReverseTessaryMinOutputData(d, out);
    QCOMPARE(int(out.angles.heading), headingWord);
    QCOMPARE(int(out.angles.pitch), pitchWord);
    QCOMPARE(int(out.mag[1]), magWord);
}

// Bytes that no field of the encoder covers keep what the caller put there.
void TstPDataReverse::unwrittenBytesKeepTheCallers()
{
    PParam param;
    PData data(&param, nullptr);
    const P_Data d = zeroPData();

    // All data is zero, so a written byte reads 0 and an untouched one still reads 0xA5.
    P_QuaternionOfOrientationPl q = filled<P_QuaternionOfOrientationPl>(0xA5);
    data.setReverseQuaternionOfOrientationData(d, q);
    // The three comparisons cover the whole 34-byte record: 18 bytes written, 10 kept, 6 written.
    // The last one has no length argument, so it also fails if the record changes size.
    QCOMPARE(bytesOf(q).mid(18, 10), QByteArray(10, char(0xA5)));
    QCOMPARE(bytesOf(q).left(18), QByteArray(18, '\0'));
    QCOMPARE(bytesOf(q).mid(28), QByteArray(6, '\0'));

    P_Tessary_NMEA_PL n = filled<P_Tessary_NMEA_PL>(0xA5);
    data.setReverseTessary_NMEA_Data(d, n);
    QCOMPARE(bytesOf(n).mid(8 + 6, 4), QByteArray(4, char(0xA5)));
    QCOMPARE(bytesOf(n).mid(8 + 10), QByteArray(6, '\0'));

    P_SeatexCombined_PL s = filled<P_SeatexCombined_PL>(0xA5);
    data.setReverseSeatexCombinedData(d, s);
    // The flag bytes of the heading blocks and of the speed blocks stay.
    for (int flagAt : {34, 37, 40, 43, 52, 61, 72, 75})
        QCOMPARE(quint8(bytesOf(s).at(flagAt)), quint8(0xA5));
    // Byte 33 lies just before the first flag and must be overwritten, which shows that the
    // encoder ran and did not simply leave the record alone.
    QCOMPARE(quint8(bytesOf(s).at(33)), quint8(0));
}

QTEST_GUILESS_MAIN(TstPDataReverse)
#include "tst_pdatareverse.moc"
