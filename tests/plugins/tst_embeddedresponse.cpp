/*
 * Compares text lines built from hand-made calibration records with literal expected lists, and
 * checks a float field model point by point against a double one. The text tests build a record,
 * pass it to a line builder such as ClbStateLines and compare the whole list, so spacing and the
 * closing empty line count too. The default QLocale is the state these tests share: it is set
 * before lines are built, and cleanup puts it back. The model tests sweep grids of places and
 * dates and need no locale.
 */
#include "params/pwmmcalculator.h"
#include "plugins/embedded/embresponse.h"
#include "plugins/embedded/wmm2020.h"
#include "tests/plugins/embeddedfixture.h"

#include <QtTest>

#include <cmath>

// The calibration's texts worked by hand from its line formats, in the C and a German locale,
// and the plug-in's single-precision field model against the program's own evaluator.

using namespace embeddedfixture;

namespace {

// These values are exact in binary, so the expected decimals carry no conversion error. Only
// 0.0625 loses digits, shown as 0.06 in the two-decimal Hm0 line.
const float kTm[9] = {1.0f, 0.5f, -0.25f, 0.0f, 2.0f, 0.125f, -1.5f, 0.0f, 0.75f};
const float kHm0[3] = {12.5f, -3.25f, 0.0625f};

// Gives the shorter way round the circle, so that directions on either side of ±180 count as
// close: 179.9 and -179.9 give 359.8, then -0.2, then 0.2.
double angleDiff(double a, double b)
{
    // fmod keeps the sign of a - b and stays inside ±360, so one correction by 360 is enough to
    // reach ±180.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return std::fabs(d);
}

} // namespace

class TstEmbeddedResponse : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void stateLines_data();
    void stateLines();
    void positionLines_data();
    void positionLines();
    void rawLines_data();
    void rawLines();
    void startReport();

    void wmmAgainstTheProgramsModel();
    void wmmDeclinationKeepsItsQuadrant();
    void wmmDecimalYear_data();
    void wmmDecimalYear();
};

// QtTest runs this after each test function and each data row, also when a check has failed and
// returned early. Without it a German row would leave decimal commas for the tests that follow.
void TstEmbeddedResponse::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TstEmbeddedResponse::stateLines_data()
{
    // The flag changes the label of the third line alone; the value 87 comes from the same place
    // in the record either way.
    QTest::addColumn<bool>("usedPts");
    QTest::addColumn<QString>("third");
    QTest::newRow("after a result") << true << QStringLiteral("%UsedPts   = 87");
    QTest::newRow("after Get") << false << QStringLiteral("Reserved   = 87");
}

void TstEmbeddedResponse::stateLines()
{
    QFETCH(bool, usedPts);
    QFETCH(QString, third);
    const auto s = recordOf<TClbStatePayload>(stateRecord(0x2F, 4, 87, 1, kTm, kHm0));
    // The type is in hex, the counts in decimal. The nine Tm_c values go out row by row, each 9
    // characters wide, with the later rows indented to stand under the first.
    const QStringList want = {QStringLiteral("ClbType    = 2F"),
                              QStringLiteral("UsedPos    = 4"),
                              third,
                              QStringLiteral("Success    = 1"),
                              QStringLiteral("Tm_c       =  1.00000  0.50000 -0.25000"),
                              QStringLiteral("              0.00000  2.00000  0.12500"),
                              QStringLiteral("             -1.50000  0.00000  0.75000"),
                              QStringLiteral("Hm0        =   12.50   -3.25    0.06"),
                              QString()};
    QCOMPARE(ClbStateLines(s, usedPts), want);
}

void TstEmbeddedResponse::positionLines_data()
{
    QTest::addColumn<bool>("is2D2T");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("want");
    // USW is written as 16 binary digits, highest bit first: 0x8001 gives a one at both ends.
    const QStringList tail = {QStringLiteral("Success    = 1"),
                              QStringLiteral("Angles     =    10.0000     1.5000    -2.2500"),
                              QStringLiteral("Mags       =     0.5000    -0.2500  1000.0000"),
                              QStringLiteral("USW        = 1000000000000001"), QString()};
    const QStringList head = {QStringLiteral("ClbType    = 0A"), QStringLiteral("CurrPos    = 3")};
    QTest::newRow("2D-2T") << true << "C" << (head + QStringList{QStringLiteral("%UsedPts   = 77")} + tail);
    QTest::newRow("Zone 3D") << false << "C" << (head + QStringList{QStringLiteral("RemPos     = 77")} + tail);
    QStringList german = tail;
    // Entries 1 and 2 are the lines with fractions, so they alone differ in German. The thousand
    // stays 1000,0000, with no group separator.
    german[1] = QStringLiteral("Angles     =    10,0000     1,5000    -2,2500");
    german[2] = QStringLiteral("Mags       =     0,5000    -0,2500  1000,0000");
    QTest::newRow("Zone 3D, German") << false << "de_DE"
                                     << (head + QStringList{QStringLiteral("RemPos     = 77")} + german);
}

void TstEmbeddedResponse::positionLines()
{
    QFETCH(bool, is2D2T);
    QFETCH(QString, locale);
    QFETCH(QStringList, want);
    QLocale::setDefault(QLocale(locale));
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1000.0f};
    const auto p = recordOf<TClbPositionPayload>(positionRecord(0x0A, 3, 77, 1, angles, mags, 0x8001));
    QCOMPARE(ClbPositionLines(p, is2D2T), want);
}

void TstEmbeddedResponse::rawLines_data()
{
    QTest::addColumn<bool>("vg3d");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("22000 points") << false << "C" << 22000 << 1
                                  << "    1      1     -1    0.25000   -0.12500    0.50000";
    // Point n holds n, -n, n/4 and -n/8 here: 21999 / 4 = 5499.75 and 21999 / 8 = 2749.875. The
    // last of these is one character wider than its column and pushes the rest along instead of
    // being cut.
    QTest::newRow("last point") << false << "C" << 22000 << 21999
                                << "21999  21999 -21999 5499.75000 -2749.87500    0.50000";
    QTest::newRow("German") << false << "de_DE" << 22000 << 1
                            << "    1      1     -1    0,25000   -0,12500    0,50000";
    // The 65535 is stored last in the record but printed right after the index, and as unsigned: a
    // signed reading would give -1. 17600 records of 20 bytes fill 352000 bytes, as 22000 records
    // of 16 bytes do.
    QTest::newRow("VG3D") << true << "C" << 17600 << 2 << "    2  65535      3     -4    1.50000    2.50000   -3.50000";
}

void TstEmbeddedResponse::rawLines()
{
    QFETCH(bool, vg3d);
    QFETCH(QString, locale);
    QFETCH(int, count);
    QFETCH(int, line);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QByteArray raw = rawPoints();
    if (vg3d) {
        // Record 2 of the 20-byte records: 3, -4, 1.5, 2.5, -3.5, 65535.
        const int at = 2 * 20;
        qToLittleEndian(qint16(3), raw.data() + at);
        qToLittleEndian(qint16(-4), raw.data() + at + 2);
        putFloat(raw, at + 4, 1.5f);
        putFloat(raw, at + 8, 2.5f);
        putFloat(raw, at + 12, -3.5f);
        qToLittleEndian(quint16(65535), raw.data() + at + 16);
    }
    // Line n belongs to record n counted from zero, and one empty line closes the block, hence
    // count + 1. Data cut to 1000 bytes must give no lines at all, although 50 whole 20-byte
    // records would fit in it.
    const QStringList lines = ClbRawDataLines(raw, vg3d);
    QCOMPARE(lines.size(), count + 1);
    QCOMPARE(lines.at(line), text);
    QCOMPARE(lines.last(), QString());
    QVERIFY(ClbRawDataLines(raw.left(1000), vg3d).isEmpty());
}

void TstEmbeddedResponse::startReport()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Starts zeroed, then gets its fields by byte offset, which ties the test to the block's
    // layout and not to member names. memcpy is used because an offset such as 466 is not aligned
    // for a 4-byte value.
    TKRYParamPayload block{};
    auto *b = reinterpret_cast<quint8 *>(&block);
    const float al[3] = {1.25f, -2.5f, 0.0f};
    std::memcpy(block.AlAngles, al, sizeof al);
    const qint32 cut = -5;
    std::memcpy(b + 466, &cut, 4);
    // Stored as scaled integers: 1234 is shown as 12,3 and the byte 25 further down as 2,5, while
    // 80 is shown unscaled.
    const quint16 inclination = 1234, success = 80;
    std::memcpy(b + 684, &inclination, 2);
    std::memcpy(b + 708, &success, 2);
    b[920] = 25;
    b[921] = 3;
    b[922] = 10;
    b[923] = 20;
    b[924] = 30;
    TStartReport r;
    r.Latitude = 50.5f;
    r.Longitude = 30.25f;
    r.Altitude = -15.0f;
    r.Date = QDate(2021, 3, 15);
    // The report takes the last four values, from 18000.5 on. Its Mdec line shows r.Mdec, 5,50,
    // and not the 7.0 at the front here.
    r.Wmm = TWmmResult{7.0f, 60.0f, 50000.0f, 18000.5f, 17900.25f, -1200.0625f, 47000.125f};
    r.Mdec = 5.5f;
    const QStringList want = {
        QStringLiteral("Latitude               = 50,50"),
        QStringLiteral("Longitude              = 30,25"),
        QStringLiteral("Altitude               = -15,00"),
        QStringLiteral("Date                   = ") + QLocale().toString(r.Date, QLocale::ShortFormat),
        QStringLiteral("RHor                   = 18000,5000"),
        QStringLiteral("RX                     = 17900,2500"),
        QStringLiteral("RY                     = -1200,0625"),
        QStringLiteral("RZ                     = 47000,1250"),
        QStringLiteral("Mdec                   = 5,50"),
        QStringLiteral("Alignment angles       = 1,25   -2,50   0,00"),
        QStringLiteral("Cut threshold          = -5"),
        QStringLiteral("Inclination threshold  = 12,3"),
        QStringLiteral("Success threshold      = 80"),
        QStringLiteral("H-filter time constant = 2,5"),
        QStringLiteral("Pitch/Roll threshold   = 3"),
        QStringLiteral("Zone azimuth min       = 10"),
        QStringLiteral("Zone pitch min         = 20"),
        QStringLiteral("Zone centre threshold  = 30")};
    QCOMPARE(StartReportLines(r, block), want);
}

// Covers 4 dates, 17 latitudes, 12 longitudes and 2 altitudes, 1632 points in all. The latitudes
// stop at 80 degrees; the dates include the first day of 2020 and the last of 2024.
void TstEmbeddedResponse::wmmAgainstTheProgramsModel()
{
    PWmmCalculator model;
    const QDate dates[] = {QDate(2020, 1, 1), QDate(2021, 7, 19), QDate(2023, 2, 28), QDate(2024, 12, 31)};
    double worstAngle = 0, worstNt = 0;
    for (const QDate &date : dates)
        for (int lat = -80; lat <= 80; lat += 10)
            for (int lon = -180; lon < 180; lon += 30)
                for (double alt : {0.0, 3000.0}) {
                    PWmmCalculator::Inputs in;
                    in.latitude = lat;
                    in.longitude = lon;
                    in.altitude = alt;
                    in.year = date.year();
                    in.month = date.month();
                    in.day = date.day();
                    const PWmmCalculator::Field f = model.evaluate(in);
                    TWmmResult r;
                    CalcMagneticField(TWmmInput{float(lat), float(lon), float(alt), float(EmbDaysOfDate(date))}, r);
                    const QString where = QStringLiteral("%1, %2, %3 m, %4").arg(lat).arg(lon).arg(alt).arg(date.toString(Qt::ISODate));
                    // Noted before the checks, but a failed check returns at once, so the summary
                    // at the end is printed only when all points pass. Inclination stays within
                    // ±90 and needs no wrapping, unlike declination.
                    worstAngle = std::max({worstAngle, angleDiff(r.D, f.declination), std::fabs(r.I - f.inclination)});
                    QVERIFY2(angleDiff(r.D, f.declination) <= 0.05, qPrintable(where));
                    QVERIFY2(std::fabs(r.I - f.inclination) <= 0.05, qPrintable(where));
                    const double pairs[][2] = {{r.F, f.totalIntensity}, {r.H, f.horizontalIntensity},
                                               {r.X, f.northComponent}, {r.Y, f.eastComponent},
                                               {r.Z, f.verticalComponent}};
                    for (const auto &p : pairs) {
                        worstNt = std::max(worstNt, std::fabs(p[0] - p[1]));
                        QVERIFY2(std::fabs(p[0] - p[1]) <= 15.0, qPrintable(where));
                    }
                }
    qDebug("largest difference: %.4f deg, %.2f nT", worstAngle, worstNt);
}

void TstEmbeddedResponse::wmmDeclinationKeepsItsQuadrant()
{
    // Places where the field points south of east or west: beyond the north magnetic pole.
    PWmmCalculator model;
    // Counts the places really compared; without the final check a grid with no southward field
    // would pass untested.
    int seen = 0;
    for (int lat = 84; lat <= 89; ++lat)
        for (int lon = -180; lon < 180; lon += 15) {
            PWmmCalculator::Inputs in;
            in.latitude = lat;
            in.longitude = lon;
            in.year = 2022;
            in.month = 1;
            in.day = 1;
            const PWmmCalculator::Field f = model.evaluate(in);
            // A negative north component puts the declination beyond ±90. An arctangent of Y/X
            // alone would lose that: X = -1000 and Y = 1000 would give -45 instead of 135.
            if (f.northComponent >= 0)
                continue;
            ++seen;
            TWmmResult r;
            CalcMagneticField(TWmmInput{float(lat), float(lon), 0.0f, float(EmbDaysOfDate(QDate(2022, 1, 1)))}, r);
            QVERIFY(std::fabs(r.D) > 90.0f);
            // Wider than the 0.05 of the other grid because the horizontal field is weak near the
            // magnetic pole: 10 nT across a field of 2000 nT already turns it by about 0.29
            // degrees.
            QVERIFY2(angleDiff(r.D, f.declination) < 0.5, qPrintable(QStringLiteral("%1, %2").arg(lat).arg(lon)));
            QVERIFY(r.X < 0);
            QVERIFY(std::fabs(r.Y - f.eastComponent) < 15.0);
        }
    QVERIFY(seen > 0);
}

void TstEmbeddedResponse::wmmDecimalYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("year");
    QTest::newRow("epoch") << QDate(2020, 1, 1) << 2020.0;
    // The year grows by (month - 1) / 12 and (day - 1) / 365, so 31 December adds 11/12 and
    // 30/365, about 2021.9989.
    QTest::newRow("31 December") << QDate(2021, 12, 31) << 2021.0 + 11.0 / 12 + 30.0 / 365;
    QTest::newRow("1 July") << QDate(2022, 7, 1) << 2022.5;
}

void TstEmbeddedResponse::wmmDecimalYear()
{
    QFETCH(QDate, date);
    QFETCH(double, year);
    // The added 0.75 is a part of a day, which the expected years leave out. QCOMPARE on floats
    // allows a relative difference of about 1 in 100000, some 0.02 year here.
    QCOMPARE(WmmDecimalYear(float(EmbDaysOfDate(date)) + 0.75f), float(year));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstEmbeddedResponse)
#include "tst_embeddedresponse.moc"
