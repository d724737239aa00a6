/*
 * Checks the numeric helpers: angle wrapping, rounding, date numbers, checksums, text forms, list
 * statistics, rotation matrices, position texts, unit factors and address texts. Most tests are a
 * pair, where a _data slot fills a table and the slot of the same name then runs once for each
 * row, reading the columns by name. The tests pass nothing to one another. The one process-wide
 * setting they change is the default locale, which the fixed-text test puts back before it
 * compares anything.
 */
#include <QtTest>

#include "support/ipaddress.h"
#include "support/numeric.h"
#include "support/pmatrix.h"

#include <cmath>
#include <limits>

namespace {
// NaN is unequal even to itself, so an expected NaN has to be tested with isnan or sameOrBothNaN,
// not with ==.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
}

class TstNumeric : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void normalize_data();
    void normalize();
    void unwrap_data();
    void unwrap();
    void unwrapHuge_data();
    void unwrapHuge();
    void roundTo_data();
    void roundTo();
    void signAndClamp();
    void oleDate_data();
    void oleDate();
    void decimalYear_data();
    void decimalYear();
    void decimalYearFromDate_data();
    void decimalYearFromDate();
    void checksums_data();
    void checksums();
    void hexDigits_data();
    void hexDigits();
    void fixedTexts_data();
    void fixedTexts();
    void statistics_data();
    void statistics();
    void directionCosines_data();
    void directionCosines();
    void degenerateMatrixKeepsPrevious();
    void matrixToAnglesClampsPitch();
    void nmea_data();
    void nmea();
    void units();
    void ipAddress_data();
    void ipAddress();
};

// The full-turn forms leave out their upper end, so 360 becomes 0, while the half-turn forms keep
// both ends: 180 stays 180, -180 stays -180, and 540 - 360 gives 180. An input that is not finite
// gives 0.
void TstNumeric::normalize_data()
{
    QTest::addColumn<QString>("fn");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("360 inside") << "360" << 10.0 << 10.0;
    QTest::newRow("360 of 360") << "360" << 360.0 << 0.0;
    QTest::newRow("360 just past") << "360" << 361.0 << 1.0;
    QTest::newRow("360 negative") << "360" << -90.0 << 270.0;
    QTest::newRow("360 of -720") << "360" << -720.0 << 0.0;
    QTest::newRow("360 NaN") << "360" << NaN << 0.0;
    QTest::newRow("360 infinity") << "360" << Inf << 0.0;
    // Taking 360 from 1e300 leaves the same double, so a loop of subtractions would never end. The
    // -1 is a marker for the range check, not an expected angle.
    QTest::newRow("360 huge ends") << "360" << 1e300 << -1.0; // only checks it returns inside
    QTest::newRow("180 of 180") << "180" << 180.0 << 180.0;
    QTest::newRow("180 of -180") << "180" << -180.0 << -180.0;
    QTest::newRow("180 of 540") << "180" << 540.0 << 180.0;
    QTest::newRow("180 of 190") << "180" << 190.0 << -170.0;
    QTest::newRow("180 of -190") << "180" << -190.0 << 170.0;
    QTest::newRow("180 NaN") << "180" << NaN << 0.0;
    QTest::newRow("2pi of 2pi") << "2pi" << k2Pi << 0.0;
    QTest::newRow("2pi of -pi/2") << "2pi" << -kHalfPi << 3 * kHalfPi;
    QTest::newRow("pi of pi") << "pi" << kPi << kPi;
    QTest::newRow("pi of 3pi/2") << "pi" << 3 * kHalfPi << -kHalfPi;
}

void TstNumeric::normalize()
{
    QFETCH(QString, fn);
    QFETCH(double, in);
    QFETCH(double, out);
    double got = 0;
    // The last branch takes every name not listed above it, so a misspelled name in a row would be
    // run through normalizeRadPi.
    if (fn == "360")
        got = normalizeDeg360(in);
    else if (fn == "180")
        got = normalizeDeg180(in);
    else if (fn == "2pi")
        got = normalizeRad2Pi(in);
    else
        got = normalizeRadPi(in);
    // No other row may expect exactly -1, whatever its function, or it would be checked against 0
    // to 360 instead of its own value.
    if (out == -1.0) {
        QVERIFY(got >= 0 && got < 360);
        return;
    }
    QVERIFY2(std::fabs(got - out) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
}

// The result is the angle plus or minus whole turns that lies within half a turn of the reference.
// For 350 against 10 the difference is 340, less one turn -20, and 10 - 20 gives -10. A difference
// of exactly 180 is left as it is, and a NaN or infinite input gives 0.
void TstNumeric::unwrap_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("ref");
    QTest::addColumn<double>("out");
    QTest::newRow("across north") << 350.0 << 10.0 << -10.0;
    QTest::newRow("exactly 180 apart stays") << 190.0 << 10.0 << 190.0;
    QTest::newRow("up across north") << 5.0 << 355.0 << 365.0;
    QTest::newRow("several turns") << 1090.0 << 0.0 << 10.0;
    QTest::newRow("NaN reference") << 10.0 << NaN << 0.0;
    QTest::newRow("NaN angle") << NaN << 10.0 << 0.0;
    QTest::newRow("infinite angle") << Inf << 10.0 << 0.0;
}

void TstNumeric::unwrap()
{
    QFETCH(double, a);
    QFETCH(double, ref);
    QFETCH(double, out);
    QCOMPARE(unwrapDeg(a, ref), out);
    // Both degree versions have to agree on every row, the 180 boundary included.
    QCOMPARE(unwrapDegNear(a, ref), out);
    // In radians the boundary case depends on rounding of pi, so only the clear cases are compared.
    if (std::fabs(std::fabs(a - ref) - 180.0) > 1e-6) {
        // The NaN rows do not get here, since a comparison with NaN is false. The infinite row
        // does, and must give 0 in radians too.
        const double rad = unwrapRad(degToRad(a), degToRad(ref));
        QVERIFY(std::fabs(rad - degToRad(out)) < 1e-9);
    }
}

// Angles far beyond a turn, yet finite (a device can send them): the result is worked on the
// difference, so the call returns, and is the angle within half a turn of the reference.
void TstNumeric::unwrapHuge_data()
{
    QTest::addColumn<bool>("radians");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("ref");
    QTest::addColumn<double>("out");
    // 4 apart, below half a turn: kept as it is.
    QTest::newRow("degrees, 2.5e16 and 4 apart") << false << 25000000000000004.0 << 25000000000000000.0
                                                 << 25000000000000004.0;
    // 4 rad is 4 - 2 pi = -2.283 from the reference; 2.5e16 - 2.283 rounds to the nearest
    // double, 4 below the reference.
    QTest::newRow("radians, 2.5e16 and 4 apart") << true << 25000000000000004.0 << 25000000000000000.0
                                                 << 24999999999999996.0;
    // The difference is lost in the reference's resolution.
    QTest::newRow("degrees, opposite signs at 1e300") << false << -1e300 << 1e300 << 1e300;
    // With a reference of 0 the result is the reduced angle itself. std::remainder gives it
    // without rounding error for the double nearest 2 pi, where subtracting turns one by one would
    // pile up error.
    QTest::newRow("radians, huge angle, small reference") << true << 1e17 << 0.0
                                                          << std::remainder(1e17, 2 * M_PI);
}

void TstNumeric::unwrapHuge()
{
    QFETCH(bool, radians);
    QFETCH(double, a);
    QFETCH(double, ref);
    QFETCH(double, out);
    const double got = radians ? unwrapRad(a, ref) : unwrapDeg(a, ref);
    // A result near zero gets a fixed tolerance. At 2.5e16 neighbouring doubles are 4 apart, so
    // there QCOMPARE is used, whose tolerance grows with the values.
    if (std::fabs(ref) < 1e3)
        QVERIFY2(std::fabs(got - out) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    else
        QCOMPARE(got, out);
}

// Halves go towards plus infinity, so -2.5 gives -2, unlike fixedText, which turns it into -3. A
// negative number of decimals leaves the value alone.
void TstNumeric::roundTo_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("out");
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half goes up") << -2.5 << 0 << -2.0;
    QTest::newRow("negative n unchanged") << 2.567 << -1 << 2.567;
    QTest::newRow("two decimals") << 1.005 * 1000 << 2 << 1005.0;
    QTest::newRow("six decimals") << 0.12345678 << 6 << 0.123457;
    // A signed 64-bit integer ends near 9.22e18. 1e19 is past that at once, and 1e15 in the next
    // row once scaled by 10^6 to 1e21; both must come back as they went in.
    QTest::newRow("beyond 64 bits unchanged") << 1e19 << 0 << 1e19;
    QTest::newRow("scaled beyond 64 bits unchanged") << 1e15 << 6 << 1e15;
    QTest::newRow("infinity unchanged") << Inf << 2 << Inf;
}

void TstNumeric::roundTo()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, out);
    // The :: is needed because the test slot has the same name and would hide the free function
    // inside this class.
    QCOMPARE(::roundTo(x, n), out);
    QVERIFY(std::isnan(::roundTo(NaN, 3)));
}

// NaN has no sign and a square of 0 here, but it passes through clampFloat, being neither below
// the lower limit nor above the upper one.
void TstNumeric::signAndClamp()
{
    QCOMPARE(sign(2.0), 1);
    QCOMPARE(sign(-0.1), -1);
    QCOMPARE(sign(0.0), 0);
    QCOMPARE(sign(NaN), 0);
    QCOMPARE(squareOrZero(NaN), 0.0);
    QCOMPARE(squareOrZero(-3.0), 9.0);

    float v = 5.f;
    // clampFloat changes its argument in place and returns the address of that same variable, so
    // this compares pointers and the next line the value.
    QCOMPARE(clampFloat(v, 0.f, 2.f), &v);
    QCOMPARE(v, 2.f);
    v = -1.f;
    clampFloat(v, 0.f, 2.f);
    QCOMPARE(v, 0.f);
    v = std::numeric_limits<float>::quiet_NaN();
    clampFloat(v, 0.f, 2.f);
    QVERIFY(std::isnan(v));

    double a = 1, b = 2;
    swapDoubles(a, b);
    QCOMPARE(a, 2.0);
    QCOMPARE(b, 1.0);
}

// Each expected number is the days since 1970 plus 25569.125; the .125 is a constant three hours
// on top of the whole day number. Noon on 2020-01-01 is 18262 days and a half later. Dates before
// 1970 subtract, as 1960 does with 3653 days.
void TstNumeric::oleDate_data()
{
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<double>("ole");
    QTest::newRow("epoch") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC) << 25569.125;
    QTest::newRow("one day later") << QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC) << 25570.125;
    QTest::newRow("noon 2020-01-01")
        << QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC) << 25569.125 + 18262.5;
    // Past the 32-bit seconds limit of 2038-01-19.
    QTest::newRow("2040-01-01") << QDateTime(QDate(2040, 1, 1), QTime(0, 0), Qt::UTC) << 25569.125 + 25567.0;
    QTest::newRow("before 1970") << QDateTime(QDate(1960, 1, 1), QTime(0, 0), Qt::UTC) << 25569.125 - 3653.0;
    // 1299992 s after the epoch: 1299992 / 86400 + 25569.125 lies below the exact day number, so
    // cutting the fraction off at once gave 1299991 s.
    QTest::newRow("whole second below its day number")
        << QDateTime::fromSecsSinceEpoch(1299992, Qt::UTC) << 1299992 / 86400.0 + 25569.125;
}

void TstNumeric::oleDate()
{
    QFETCH(QDateTime, utc);
    QFETCH(double, ole);
    // 1e-9 of a day is under a tenth of a millisecond, so an error of one second cannot pass.
    QVERIFY(std::fabs(oleDateFromDateTime(utc) - ole) < 1e-9);
    const QDateTime back = dateTimeFromOleDate(ole);
    // The way back has to land on the same whole second, although the day fraction of most seconds
    // has no exact double.
    QCOMPARE(back.toSecsSinceEpoch(), utc.toSecsSinceEpoch());
    QVERIFY(!dateTimeFromOleDate(NaN).isValid());
    QVERIFY(!dateTimeFromOleDate(1e300).isValid());
}

// The fraction counts twelfths of a year for the month, then 365ths for the day. For 2015.205,
// 0.205 * 12 = 2.46 gives two whole months, so March; the remaining 0.0383 * 365 is about 14, and
// one more makes the 15th. NaN and years out of range give an invalid date.
void TstNumeric::decimalYear_data()
{
    QTest::addColumn<float>("y");
    QTest::addColumn<QDate>("date");
    QTest::newRow("start of 2012") << 2012.0f << QDate(2012, 1, 1);
    QTest::newRow("middle of 2012") << 2012.5f << QDate(2012, 7, 1);
    QTest::newRow("15 March 2015") << 2015.205f << QDate(2015, 3, 15);
    // February 2013, day 28 computed: 28 + 1 does not exist, so the raw day 28 stays.
    QTest::newRow("end of February") << float(2013 + 1 / 12.0 + 27.9 / 365) << QDate(2013, 2, 28);
    // Day 29 is computed, and neither 30 nor 29 exists in February 2013, so the date is invalid.
    QTest::newRow("day 29 of February 2013") << float(2013 + 1 / 12.0 + 29.0 / 365) << QDate();
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << QDate();
    QTest::newRow("huge") << 3e30f << QDate();
}

void TstNumeric::decimalYear()
{
    QFETCH(float, y);
    QFETCH(QDate, date);
    QCOMPARE(dateFromDecimalYear(y), date);
}

// The reverse sum: 15 March is 2 / 12 + 14 / 365 = 0.205 of a year.
void TstNumeric::decimalYearFromDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<float>("y");
    QTest::newRow("15 March 2015") << QDate(2015, 3, 15) << 2015.205f;
    QTest::newRow("1 January 2020") << QDate(2020, 1, 1) << 2020.0f;
    QTest::newRow("1 July 2012") << QDate(2012, 7, 1) << 2012.5f;
}

void TstNumeric::decimalYearFromDate()
{
    QFETCH(QDate, date);
    QFETCH(float, y);
    const float got = ::decimalYearFromDate(date);
    QCOMPARE(got, y);
    // QCOMPARE lets floats differ by about one part in 100,000, which near 2015 is 0.02 of a year
    // or seven days. Converting back is what pins the month and the day.
    const QDate back = dateFromDecimalYear(got);
    QCOMPARE(back.month(), date.month());
    QCOMPARE(back.day(), date.day());
}

// The range is cut to the buffer at both ends: position -2 with length 4 covers indexes -2 to 1,
// of which only aa and 55 exist. The sum is not cut to a byte, as 255 + 255 = 510 shows. With
// length 0 the sum is 0, but the xor still holds the byte at the position.
void TstNumeric::checksums_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("xr");
    const QByteArray frame = QByteArray::fromHex("aa5500000700520000");
    QTest::newRow("command frame body") << frame << 2 << 5 << 0x59 << (0x00 ^ 0x00 ^ 0x07 ^ 0x00 ^ 0x52);
    QTest::newRow("high bytes unsigned") << QByteArray::fromHex("ffff") << 0 << 2 << 510 << 0;
    QTest::newRow("len 0, xor is the byte alone") << frame << 0 << 0 << 0 << 0xaa;
    QTest::newRow("len 1") << frame << 6 << 1 << 0x52 << 0x52;
    QTest::newRow("runs past the end, clipped") << frame << 6 << 100 << 0x52 << 0x52;
    QTest::newRow("starts before the buffer, clipped") << frame << -2 << 4 << 0xaa + 0x55 << (0xaa ^ 0x55);
    QTest::newRow("starts past the end") << frame << 50 << 3 << 0 << 0;
}

void TstNumeric::checksums()
{
    QFETCH(QByteArray, data);
    QFETCH(int, pos);
    QFETCH(int, len);
    QFETCH(int, sum);
    QFETCH(int, xr);
    QCOMPARE(sumBytes(data, pos, len), sum);
    QCOMPARE(xorBytes(data, pos, len), xr);
}

// The rejected characters sit right beside the accepted ranges, where a wrong comparison would
// show first.
void TstNumeric::hexDigits_data()
{
    QTest::addColumn<char>("c");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << '0' << 0;
    QTest::newRow("9") << '9' << 9;
    QTest::newRow("A") << 'A' << 10;
    QTest::newRow("f") << 'f' << 15;
    QTest::newRow("before 0") << '/' << -1;
    QTest::newRow("after 9") << ':' << -1;
    QTest::newRow("before A") << '@' << -1;
    QTest::newRow("G") << 'G' << -1;
    QTest::newRow("g") << 'g' << -1;
    QTest::newRow("space") << ' ' << -1;
    // 0xC1 is 'A' with the top bit set, and negative where char is signed; dropping that bit would
    // wrongly read it as 10.
    QTest::newRow("high byte") << char(0xC1) << -1;
}

void TstNumeric::hexDigits()
{
    QFETCH(char, c);
    QFETCH(int, value);
    QCOMPARE(hexDigit(c), value);
}

// Reports and files write "." whatever the locale; the plug-ins show and store the locale's
// separator.
void TstNumeric::fixedTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("german");
    QTest::newRow("rounded half up") << 2.675 << 2 << 0 << "2.67" << "2,67";   // 2.67499999... as a double
    QTest::newRow("padded on the left") << -1.5 << 3 << 10 << "    -1.500" << "    -1,500";
    // The width is a minimum: a longer text keeps all its digits.
    QTest::newRow("never cut") << 123456.789 << 1 << 4 << "123456.8" << "123456,8";
    // 1.25 is exact in binary, so this is a true tie; rounding to the even digit would give 1.2.
    QTest::newRow("an exact tie, away from zero") << 1.25 << 1 << 0 << "1.3" << "1,3";
    QTest::newRow("a negative tie, no decimals") << -2.5 << 0 << 3 << " -3" << " -3";
    QTest::newRow("no group separator") << 1234567.0 << 2 << 0 << "1234567.00" << "1234567,00";
}

void TstNumeric::fixedTexts()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(QString, german);
    // A default-constructed QLocale is a copy of the current default, so this has to come before
    // setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Called while the default is German, to show that fixedText keeps the point whatever the
    // locale.
    const QString c = fixedText(value, decimals, width);
    const QString local = localFixedText(value, decimals, width);
    QLocale::setDefault(QLocale::c());
    const QString localC = localFixedText(value, decimals, width);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the changed locale to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(c, text);
    QCOMPARE(local, german);
    QCOMPARE(localC, text);
}

// Start and end are indexes, both included, and apply to the variance alone; minimum, maximum and
// median take the whole list. The variance divides by count - 1: for 1 to 4 the squared distances
// from 2.5 add up to 5, and 5 / 3 is expected. One element therefore gives NaN, yet an end before
// the start gives 0.
void TstNumeric::statistics_data()
{
    QTest::addColumn<QList<double>>("list");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("variance");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("median");
    QTest::newRow("1..4") << QList<double>{1, 2, 3, 4} << 0 << 3 << 5.0 / 3 << 1.0 << 4.0 << 2.5;
    QTest::newRow("odd count") << QList<double>{3, 1, 2} << 0 << 2 << 1.0 << 1.0 << 3.0 << 2.0;
    // Indexes 1 to 2 hold 1 and 3, with variance 2. The median needs the sorted list, whose middle
    // values 2 and 3 give 2.5.
    QTest::newRow("even unsorted") << QList<double>{4, 1, 3, 2} << 1 << 2 << 2.0 << 1.0 << 4.0 << 2.5;
    QTest::newRow("one-element range") << QList<double>{7, 8} << 1 << 1 << NaN << 7.0 << 8.0 << 7.5;
    QTest::newRow("end before start") << QList<double>{7, 8} << 1 << 0 << 0.0 << 7.0 << 8.0 << 7.5;
    QTest::newRow("range past the end, clipped") << QList<double>{1, 2, 3, 4} << 2 << 10 << 0.5 << 1.0 << 4.0 << 2.5;
    QTest::newRow("empty") << QList<double>{} << 0 << 3 << NaN << NaN << NaN << NaN;
}

// If just one side is NaN the difference is NaN too, the comparison is false and the check fails.
static bool sameOrBothNaN(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-12;
}

void TstNumeric::statistics()
{
    QFETCH(QList<double>, list);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, variance);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, median);
    QVERIFY(sameOrBothNaN(sampleVariance(list, start, end), variance));
    QVERIFY(sameOrBothNaN(listMin(list), min));
    QVERIFY(sameOrBothNaN(listMax(list), max));
    QVERIFY(sameOrBothNaN(listMedian(list), median));
}

// The pitches stay clear of 90 degrees, and headings and rolls lie in the ranges the way back
// returns, so each row must come back as the same numbers and not as an equal angle a turn away.
void TstNumeric::directionCosines_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("r");
    QTest::newRow("level north") << 0.0 << 0.0 << 0.0;
    QTest::newRow("east") << 90.0 << 0.0 << 0.0;
    QTest::newRow("south-west tilted") << 225.0 << 10.0 << -20.0;
    QTest::newRow("near west, steep roll") << 271.0 << -45.0 << 170.0;
    QTest::newRow("roll -90") << 30.0 << 5.0 << -90.0;
}

void TstNumeric::directionCosines()
{
    QFETCH(double, h);
    QFETCH(double, p);
    QFETCH(double, r);
    PMatrix m(3, 3);
    const double in[3] = {h, p, r};
    anglesToMatrix(in, m);
    // Hand-checked element: (0,1) = sin H cos P, (2,1) = sin P.
    QVERIFY(std::fabs(m(0, 1) - std::sin(degToRad(h)) * std::cos(degToRad(p))) < 1e-12);
    QVERIFY(std::fabs(m(2, 1) - std::sin(degToRad(p))) < 1e-12);
    // Fallback angles for a degenerate matrix. None of these rows is one, so a fallback taken by
    // mistake would show, for instance, as heading 0 in the east row.
    const double previous[3] = {0, 0, 0};
    double out[3];
    matrixToAngles(out, m, previous);
    QVERIFY2(std::fabs(out[0] - h) < 1e-9, qPrintable(QString::number(out[0])));
    QVERIFY(std::fabs(out[1] - p) < 1e-9);
    QVERIFY2(std::fabs(out[2] - r) < 1e-9, qPrintable(QString::number(out[2])));
}

void TstNumeric::degenerateMatrixKeepsPrevious()
{
    // Pitch 90: heading and roll terms vanish, the kept values (radians) come back in degrees.
    PMatrix m(3, 3);
    const double in[3] = {40.0, 90.0, 0.0};
    // The cosine of the double nearest pi / 2 is about 6e-17, not 0, so the heading and roll terms
    // are tiny rather than zero and still have to count as vanished.
    anglesToMatrix(in, m);
    // The kept heading differs from the 40 put in, so the result shows which one was used. The 123
    // must not come back, since pitch is still read from the matrix.
    const double previous[3] = {kHalfPi, 123.0, -kHalfPi};
    double out[3];
    matrixToAngles(out, m, previous);
    QVERIFY(std::fabs(out[0] - 90.0) < 1e-9);
    // Looser than the other two because a sine is flat near 90 degrees: a rounding error of 1e-16
    // in it moves the angle by nearly 1e-6 degrees.
    QVERIFY(std::fabs(out[1] - 90.0) < 1e-6);
    QVERIFY(std::fabs(out[2] + 90.0) < 1e-9);

    // A matrix too small is left alone and no angle is written (debug builds assert instead).
#ifdef QT_NO_DEBUG
    PMatrix small(2, 2);
    double untouched[3] = {1, 2, 3};
    matrixToAngles(untouched, small, previous);
    QCOMPARE(untouched[1], 2.0);
#endif
}

// Rounding can push a sine slightly over 1, where the arcsine is NaN. The element is expected to
// be cut to 1 in the matrix itself, not only in a copy, and the pitch to be 90.
void TstNumeric::matrixToAnglesClampsPitch()
{
    PMatrix m(3, 3);
    m.setIdentity();
    m(2, 1) = 1.0000001;
    // Clears the identity's 1, so that column 1 holds nothing but the sine, as at a pitch of 90.
    m(1, 1) = 0;
    const double previous[3] = {0, 0, 0};
    double out[3];
    matrixToAngles(out, m, previous);
    QCOMPARE(m(2, 1), 1.0);
    QCOMPARE(out[1], 90.0);
}

// The last two digits before the point and all after it are minutes, the digits in front of them
// degrees: 4807.038 is 48 degrees and 7.038 minutes. A text that does not split at the point into
// exactly two parts gives 0, while unreadable degrees count as 0 and the minutes still apply, so
// ab07.5 is 7.5 / 60.
void TstNumeric::nmea_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("deg");
    QTest::newRow("latitude") << "4807.038" << true << 48 + 7.038 / 60;
    QTest::newRow("longitude") << "01131.000" << false << 11 + 31.0 / 60;
    QTest::newRow("one part") << "4807" << true << 0.0;
    QTest::newRow("three parts") << "48.07.03" << true << 0.0;
    QTest::newRow("not a number") << "ab07.5" << true << 7.5 / 60;
    QTest::newRow("empty") << "" << true << 0.0;
}

void TstNumeric::nmea()
{
    QFETCH(QString, text);
    QFETCH(bool, latitude);
    QFETCH(double, deg);
    const double got = latitude ? nmeaLatitudeToDeg(text) : nmeaLongitudeToDeg(text);
    QVERIFY2(std::fabs(got - deg) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
}

void TstNumeric::units()
{
    // The tolerance pins this ten-digit factor: the exact 1852 / 3600 differs from it by about
    // 4e-11 and would fail.
    QVERIFY(std::fabs(mpsToKnots(0.5144444444) - 1.0) < 1e-15);
    QVERIFY(std::fabs(knotsToMps(1.0) - 0.5144444444) < 1e-15);
    // A full turn is 6400 mils, so 1600 are a quarter turn.
    QCOMPARE(degToMils(360.0), 6400.0);
    QCOMPARE(milsToDeg(1600.0), 90.0);
    QCOMPARE(radToDeg(kPi), 180.0);
    QCOMPARE(degToRad(180.0), kPi);
    QVERIFY(isNaN(NaN));
    QVERIFY(!isNaN(Inf));
}

// The defaults step in only when all four bytes are zero; one nonzero byte makes the stored
// address count, leading zeros included.
void TstNumeric::ipAddress_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("stored") << QByteArray::fromHex("c0a80a05") << "192.168.10.5";
    QTest::newRow("all zero uses defaults") << QByteArray::fromHex("00000000") << "10.0.0.1";
    QTest::newRow("partly zero is an address") << QByteArray::fromHex("00000001") << "0.0.0.1";
}

void TstNumeric::ipAddress()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    const unsigned char defaults[4] = {10, 0, 0, 1};
    // No length is passed along, so each row has to hold four bytes.
    QCOMPARE(ipAddressToString(reinterpret_cast<const unsigned char *>(stored.constData()), defaults), text);
}

// Nothing here draws or needs a widget, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstNumeric)
#include "tst_numeric.moc"
