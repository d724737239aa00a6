#include <QtTest>

#include "params/absentpressurealtimeter.h"
#include "params/bmp_180.h"
#include "params/bmp_280.h"
#include "params/pparam.h"

#include <cmath>
#include <memory>

namespace {

// Coefficient words in the block, at 1589, 1591, ..., 1609, then 1508 and 1510.
void setWords(PParam &p, std::initializer_list<int> eleven, int p9 = 0, int p10 = 0)
{
    // Each word takes two bytes, so the index advances the offset by 2 from 1589. The list length
    // is not checked: a twelfth value would land beyond 1609. Negative values are stored as their
    // 16-bit pattern, -72 as 65464, and come back as -72 through a signed field.
    int i = 0;
    for (int w : eleven)
        p.setU16(ParamOffset::AC1_dig_T1 + 2 * i++, quint16(w));
    p.setU16(ParamOffset::dig_P9, quint16(p9));
    p.setU16(ParamOffset::dig_P10, quint16(p10));
}

// The data sheets' example coefficients.
void setBmp180Example(PParam &p)
{
    setWords(p, {408, -72, -14383, 32741, 32757, 23153, 6190, 4, -32768, -8711, 2868});
}

void setBmp280Example(PParam &p)
{
    // The order is T1 to T3, then P1 to P8; P9 and P10 lie apart from the others and are passed
    // separately.
    setWords(p, {27504, 26435, -1000, 36477, -10685, 3024, 2855, 140, -7, 15500, -14600}, 6000, 0);
}

} // namespace

class TstAltimeters : public QObject
{
    Q_OBJECT

private slots:
    void factory_data();
    void factory();
    void bmp180Example();
    void bmp180Refusals_data();
    void bmp180Refusals();
    void bmp180ZeroB4KeepsTemperature();
    void bmp180SelfTest();
    void bmp280Example();
    void bmp280ZeroB1();
    void bmp280SelfTestLoadsExample();
    void altitudeOptions();
    void absent();
    void coefficientTexts();
};

void TstAltimeters::factory_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("type");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("BMP180") << 1 << 1;
    QTest::newRow("BMP280") << 2 << 2;
    // A type code that is not known falls back to the absent altimeter, so callers get an object
    // rather than null.
    QTest::newRow("unknown") << 3 << 0;
}

void TstAltimeters::factory()
{
    QFETCH(int, stored);
    QFETCH(int, type);
    PParam p;
    p.setU8(ParamOffset::deviceInfo + DeviceInfoOffset::pressureSensorType, quint8(stored));
    // The caller owns the altimeter, which keeps a pointer to the record. The record is declared
    // first and so outlives it.
    std::unique_ptr<PPressureAltimeter> a(p.createPressureAltimeter());
    QVERIFY(a);
    QCOMPARE(a->sensorType(), type);
    QCOMPARE(a->params, &p);
    QCOMPARE(a->temperature, 0.0);
    QCOMPARE(a->pressure, 0.0);
    QCOMPARE(a->altitude, 0.0);
    if (type == 1)
        QVERIFY(dynamic_cast<BMP_180 *>(a.get()));
    else if (type == 2)
        QVERIFY(dynamic_cast<BMP_280 *>(a.get()));
    else
        QVERIFY(dynamic_cast<AbsentPressureAltimeter *>(a.get()));
}

// UT 27898, UP 23843 by the steps, worked by hand:
// X1 = 4745 * 32757 / 32768 = 4743; X2 = -8711 * 2048 / 7611 = -2344; B5 = 2399;
// T = ((2399 + 8) / 16) * 0.1 = 15.0. B6 = -1601; S = 2563201 / 4096 = 625;
// X3 = (2810 + 59 + 2) / 4 = 717; B4 = 32741 * 33485 >> 15 = 33457;
// B3 = (1632 + 1 + 56 + 2) / 4 = 422; B7 = 23421 * 50000 = 1171050000; p = 2342100000 / 33457 = 70003.
// T1 = trunc(273.44921875^2) = 74774, * 3038 / 65536 = 3466; T2 = trunc(70003 * -7357 / 65536) = -7858;
// pressure = 70003 + (3466 - 7858 + 3791) / 16 = 70003 - 37 = 69966 (the data sheet's integer
// square gives 69964).
void TstAltimeters::bmp180Example()
{
    PParam p;
    setBmp180Example(p);
    BMP_180 s(&p);
    // The raw pressure comes before the raw temperature. The reference pressure equals the
    // expected result, so the ratio is 1 and the altitude exactly 0.
    QVERIFY(s.compute(23843, 27898, 69966.0, false));
    QCOMPARE(s.temperature, 15.0);
    QCOMPARE(s.pressure, 69966.0);
    QCOMPARE(s.altitude, 0.0);
}

void TstAltimeters::bmp180Refusals_data()
{
    QTest::addColumn<int>("rawTemperature");
    QTest::addColumn<int>("md");
    // Each row makes a divisor or the X1 term vanish: UT - AC6 = 0 gives X1 = 0, and with X1 =
    // 4743 an MD of -4743 makes the divisor X1 + MD zero.
    QTest::newRow("X1 zero: UT equals AC6") << 23153 << 2868;
    QTest::newRow("MD zero") << 27898 << 0;
    QTest::newRow("X1 + MD zero") << 27898 << -4743;
}

void TstAltimeters::bmp180Refusals()
{
    QFETCH(int, rawTemperature);
    QFETCH(int, md);
    PParam p;
    setBmp180Example(p);
    BMP_180 s(&p);
    s.MD = qint16(md);
    // Odd starting values reveal any write: a refused calculation must leave all three results as
    // they were.
    s.temperature = 1.5;
    s.pressure = 2.5;
    s.altitude = 3.5;
    QVERIFY(!s.compute(23843, quint16(rawTemperature), 101325.0, false));
    QCOMPARE(s.temperature, 1.5);
    QCOMPARE(s.pressure, 2.5);
    QCOMPARE(s.altitude, 3.5);
}

void TstAltimeters::bmp180ZeroB4KeepsTemperature()
{
    PParam p;
    setBmp180Example(p);
    BMP_180 s(&p);
    // AC4 is a factor of B4, so B4 becomes 0 and the pressure cannot be divided out. The
    // temperature is finished by then and is kept, unlike in the refusals above, where nothing
    // changes.
    s.AC4 = 0;
    s.pressure = 2.5;
    QVERIFY(!s.compute(23843, 27898, 101325.0, false));
    QCOMPARE(s.temperature, 15.0);
    QCOMPARE(s.pressure, 2.5);
}

// Second reading of the self test, UT 24582, UP 42082:
// X1 = 1429 * 32757 / 32768 = 1428; X2 = -17840128 / 4296 = -4152; B5 = -2724;
// T = (-2716 / 16) * 0.1 = -169 * 0.1. B6 = -6724; S = 45212176 / 4096 = 11038;
// X3 = (11805 + 1042 + 2) / 4 = 3212; B4 = 32741 * 35980 >> 15 = 35950;
// B3 = (1632 + 21 + 236 + 2) / 4 = 472; B7 = 41610 * 50000 = 2080500000; p = 4161000000 / 35950 = 115744;
// T1 = trunc(452.125^2) = 204417, * 3038 / 65536 = 9475; T2 = trunc(115744 * -7357 / 65536) = -12993;
// pressure = 115744 + 273 / 16 = 115761. With p0 = 0 the altitude is infinite.
void TstAltimeters::bmp180SelfTest()
{
    PParam p;
    BMP_180 s(&p);
    QCOMPARE(s.AC1, qint16(0));
    // The self test puts the example coefficients into the altimeter itself and leaves the record
    // alone, which is why a later load brings the zeros back.
    s.selfTest();
    QCOMPARE(s.AC1, qint16(408));
    QCOMPARE(s.MB, qint16(-32768));
    QCOMPARE(s.MD, qint16(2868));
    // -169 * 0.1 need not be the same double as -16.9, hence a tolerance.
    QVERIFY(std::fabs(s.temperature - (-16.9)) < 1e-12);
    QCOMPARE(s.pressure, 115761.0);
    QVERIFY(std::isinf(s.altitude));

    // The record's words come back with the next load.
    s.loadCoefficients(&p);
    QCOMPARE(s.AC1, qint16(0));
}

void TstAltimeters::bmp280Example()
{
    PParam p;
    setBmp280Example(p);
    BMP_280 s(&p);
    QCOMPARE(s.dig_P9, qint16(6000));
    // The data sheet's readings 519888 and 415148 as the package carries their upper 16 bits.
    QVERIFY(s.compute(25947, 32493, 101325.0, false));
    // t_fine = 4.8720703125 * 26435 - 0.6090087890625^2 * 1000 = 128793.1787109 - 370.8917052
    // = 128422.2870058; / 5120 = 25.0824779.
    QVERIFY(std::fabs(s.tFine - 128422.2870058) < 1e-5);
    QVERIFY(std::fabs(s.temperature - 25.0824779) < 1e-6);
    QVERIFY2(std::fabs(s.pressure - 100653.0) < 5.0, qPrintable(QString::number(s.pressure, 'f', 2)));
    QVERIFY2(std::fabs(s.altitude - 56.1) < 0.5, qPrintable(QString::number(s.altitude, 'f', 2)));
}

void TstAltimeters::bmp280ZeroB1()
{
    PParam p;
    setBmp280Example(p);
    BMP_280 s(&p);
    // A zero P1 makes the pressure divisor zero. Unlike the BMP180, this sensor still reports
    // success, with pressure 0; the height formula 44330 * (1 - ratio^k) then gives its upper end,
    // 44330.
    s.dig_P1 = 0;
    QVERIFY(s.compute(25947, 32493, 101325.0, false));
    QCOMPARE(s.pressure, 0.0);
    QCOMPARE(s.altitude, 44330.0);
}

void TstAltimeters::bmp280SelfTestLoadsExample()
{
    PParam p;
    // P10 is not among the self test's example values, so the 77 from the record must survive. The
    // temperature staying 0 shows that this self test leaves no reading behind, unlike the
    // BMP180's.
    p.setU16(ParamOffset::dig_P10, 77);
    BMP_280 s(&p);
    s.selfTest();
    QCOMPARE(s.dig_T1, quint16(27504));
    QCOMPARE(s.dig_P9, qint16(6000));
    QCOMPARE(s.dig_P10, qint16(77));
    QCOMPARE(s.temperature, 0.0);
}

void TstAltimeters::altitudeOptions()
{
    PParam p;
    setBmp180Example(p);
    BMP_180 s(&p);
    s.altitude = 123.0;
    // The last argument true keeps the altitude as it is while temperature and pressure are still
    // calculated. The next call relies on that, using the fresh pressure as its own reference to
    // get 0.
    QVERIFY(s.compute(23843, 27898, 101325.0, true));
    QCOMPARE(s.altitude, 123.0);
    QVERIFY(s.compute(23843, 27898, s.pressure, false));
    QCOMPARE(s.altitude, 0.0);
}

void TstAltimeters::absent()
{
    PParam p;
    setBmp180Example(p);
    AbsentPressureAltimeter a(&p);
    // Non-zero values show that compute really clears all three results, and it reports success
    // while ignoring the readings.
    a.temperature = 1;
    a.pressure = 2;
    a.altitude = 3;
    QVERIFY(a.compute(23843, 27898, 101325.0, false));
    QCOMPARE(a.temperature, 0.0);
    QCOMPARE(a.pressure, 0.0);
    QCOMPARE(a.altitude, 0.0);
    QCOMPARE(a.coefficientsText1(), QStringLiteral("AC1 = 408 AC2 = -72 AC3 = -14383 AC4 = 32741 AC5 = 32757"));
    QCOMPARE(a.coefficientsText2(), QStringLiteral("AC6 = 23153 VB1 = 6190 VB2 = 4 MB = -32768 MC = -8711 MD = 2868"));

    // It reloads from its own record whatever it is given.
    PParam other;
    // The record changes after construction and the other one stays zero, so the text tells which
    // was read: 1 to 5 from its own, zeros from the other.
    setWords(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    a.loadCoefficients(&other);
    QCOMPARE(a.coefficientsText1(), QStringLiteral("AC1 = 1 AC2 = 2 AC3 = 3 AC4 = 4 AC5 = 5"));
}

void TstAltimeters::coefficientTexts()
{
    PParam p;
    // Words 0xFFFF: unsigned where the field is unsigned, -1 where it is signed.
    setWords(p, {0xFFFF, 2, 3, 0xFFFF, 0xFFFE, 0xFFFF, -5, 6, 7, 8, 9}, -9, 0xFFFF);
    BMP_180 s180(&p);
    QCOMPARE(s180.coefficientsText1(), QStringLiteral("AC1 = -1 AC2 = 2 AC3 = 3 AC4 = 65535 AC5 = 65534"));
    QCOMPARE(s180.coefficientsText2(), QStringLiteral("AC6 = 65535 VB1 = -5 VB2 = 6 MB = 7 MC = 8 MD = 9"));
    BMP_280 s280(&p);
    QCOMPARE(s280.coefficientsText1(),
             QStringLiteral("dig_T1 = 65535 dig_T2 = 2 dig_T3 = 3 dig_P1 = 65535 dig_P2 = -2"));
    QCOMPARE(s280.coefficientsText2(),
             QStringLiteral("dig_P3 = -1 dig_P4 = -5 dig_P5 = 6 dig_P6 = 7 dig_P7 = 8 dig_P8 = 9 dig_P9 = -9 dig_P10 = -1"));
}

QTEST_GUILESS_MAIN(TstAltimeters)
#include "tst_altimeters.moc"
