// The calibration report and what accepting a run writes: the ".amd" text of every method from
// fixed member values, compared byte for byte with reports written out by hand; the grade
// words at their bounds; the calibration and marker bytes in the block; and the files, which
// never replace one another and whose failures are named.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/magnetics/magtruth.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace magtruth;

namespace {

// The data parameters the report reads, as a run left them.
void putReportParams(PParam &p)
{
    // These values are picked so that the expected text shows each conversion: T_H 25 prints as
    // 2.5, and the zeros in PR_treshold_LC and P_Zone_min print as "n/a". A change here has to be
    // carried by hand into the constants below.
    p.setF32(ParamOffset::Mdec, 10.5f);
    // The three alignment angles are consecutive 4-byte floats, hence the steps of 4 and 8.
    p.setF32(ParamOffset::AlAngles, 0.5f);
    p.setF32(ParamOffset::AlAngles + 4, -1.25f);
    p.setF32(ParamOffset::AlAngles + 8, 90.0f);
    // The grade rows of gradeWords_data change word at 100, 200 and 300 with the threshold at 100,
    // so the two belong together.
    p.setU16(ParamOffset::ClbSuccessThreshold, 100);
    p.setU8(ParamOffset::T_H, 25);
    p.setU8(ParamOffset::PR_treshold_LC, 0);
    p.setU8(ParamOffset::Az_Zone_min, 15);
    p.setU8(ParamOffset::P_Zone_min, 0);
    p.setU8(ParamOffset::Zone_ctr_lim, 5);
}

// One run's members, the same for every method except where a method has its own.
void putRun(PMagFieldClb &c, int type)
{
    c.clbType = type;
    // The elements are given row by row, and the report prints them in the same order: 1.5, 0.25,
    // -0.125 on the first line.
    c.Tm_c = mat3({1.5, 0.25, -0.125, 0, 1, 0, 0, 0, 2});
    c.Hm0 = vec3(100.5, -20.25, 0);
    c.refFieldT = 52000.125;
    c.refFieldH = 15000.5;
    c.refFieldMinusZ = -49800.25;
    c.vgFieldX = 15000;
    c.vgFieldY = -2500.5;
    c.vgFieldZ = 49800.25;
    c.positionSamples = {200};
    // Only the Zone-3D text shows these azimuths; the other methods are expected to print NaN
    // although the list is filled.
    c.positionReference = {10, 45.5};
    c.positionMag0X = {1234.5};
    c.positionMag0Y = {-0.25};
    c.positionMag0Z = {-45000};
    c.positionPitch0 = {1.5};
    c.positionRoll0 = {-2.25};
    // Printed as sixteen binary digits with the highest bit first, so 0x0005 becomes
    // 0000000000000101.
    c.positionUswList = {0x0005};
    c.cutThreshold = 1000;
    c.pitchTolerance = 1.5;
    c.sampleInterval = 0.01;
    // The 2D text rounds these to 0.50 and 1.23; 2D-2T repeats the larger one on a line of its
    // own.
    c.accuracyValues = {0.5, 1.234};
    // With this set, Zone-3D and VG3D print the heading accuracy in place of a grade in words:
    // 2.37 becomes "+/- 2.4" and 0.1 becomes "+/- 0.1".
    c.zoneReliable = type == MagFieldClbZone3D || type == MagFieldClbVG3D;
    c.headingAccuracy = type == MagFieldClbZone3D ? 2.37 : 0.1;
    // 150 lies between the bounds 100 and 200, which gives the "Good calibration" of the 3D text.
    c.fieldHalfSpread = 150;
    // The four bounds cover the special cases: a zero prints as "n/a", 45.56 rounds to 45.6, -10
    // keeps its sign, and NaN prints as "nan".
    c.zoneAzimuthMin = 0;
    c.zoneAzimuthMax = 45.56;
    c.zonePitchMin = -10;
    c.zonePitchMax = qQNaN();
    // Two samples are recorded, but only VG3D puts the heading column in front of its rows.
    c.allHeading = {359.5, 10};
    c.allPitch = {1.5, -2};
    c.allRoll = {0.25, 3};
    c.allMagX = {30000.5, -1.25};
    c.allMagY = {-200, 0};
    c.allMagZ = {-45000.125, 7};
    // The corrected lists are one entry shorter than the measured ones on purpose: the second
    // sample row must still be printed, with zeros in its last three columns.
    c.allCorrX = {1};
    c.allCorrY = {2};
    c.allCorrZ = {-3};
    // The Zone-3D text has one row per position, taken from these means, where the other methods
    // list the samples. They equal the first sample, so the row looks the same.
    c.posMeanPitch = {1.5};
    c.posMeanRoll = {0.25};
    c.posMeanMagX = {30000.5};
    c.posMeanMagY = {-200};
    c.posMeanMagZ = {-45000.125};
    c.posCorrMagX = {1};
    c.posCorrMagY = {2};
    c.posCorrMagZ = {-3};
}

// The reports, written out by hand from the values above.
const char kCalibration[] = "Calibration Parameters:\n"
                            "Tm_c\n"
                            "       1.500000000000000    0.250000000000000   -0.125000000000000\n"
                            "       0.000000000000000    1.000000000000000    0.000000000000000\n"
                            "       0.000000000000000    0.000000000000000    2.000000000000000\n"
                            "Hm0\n"
                            "     100.500000000000000  -20.250000000000000    0.000000000000000\n"
                            "\n"
                            "Current magnetic field:\n"
                            "    T = 52000.1250, H = 15000.5000, Z = -49800.2500\n";
const char kNoAzimuth[] = "Ref. Azimuth:\n"
                          "    NaN\n"
                          "\n";
// The "Positions:" heading is part of this piece, so that either kPosition or the shorter Zone-3D
// position line can follow it directly.
const char kDeclination[] = "Magnetic declination:\n"
                            "    10.50\n"
                            "\n"
                            "Positions:\n";
const char kPosition[] = "    #1: 200 points, Mag0 = 1234.500000  -0.250000 -45000.000000, Tilt0 =  1.5000 -2.2500, USW = "
                         "0000000000000101\n"
                         "\n";
const char kAlignment[] = "Alignment angles:\n"
                          "    0.50 -1.25 90.00\n"
                          "\n";
// There is no empty line at the end because 3D and VG3D add further lines to the same block; the
// 2D methods append the empty line themselves.
const char kThresholds[] = "Cut threshold:\n"
                           "    1000\n"
                           "\n"
                           "Inclination threshold:\n"
                           "    1.5\n"
                           "\n"
                           "H_filter parameters:\n"
                           "    T_H = 2.5\n";
const char kSamples[] = "Sensor Output:\n"
                        "      1.50      0.25   30000.500000    -200.000000  -45000.125000       1.000000       2.000000      -3.000000\n"
                        "     -2.00      3.00      -1.250000       0.000000       7.000000       0.000000       0.000000       0.000000\n";

// Puts the report together from the shared pieces in the order the sections must appear, adding
// what belongs to one method only. A type outside the five cases gives an empty text.
QByteArray expectedReport(int type)
{
    QByteArray r;
    switch (type) {
    case MagFieldClb2D:
    case MagFieldClb2D2T:
        r += type == MagFieldClb2D ? "    2D CALIBRATION BY ELLIPS\n\n" : "    2D-2T CALIBRATION BY ELLIPS\n\n";
        r += kCalibration;
        r += "\n";
        r += kNoAzimuth;
        r += kDeclination;
        r += kPosition;
        r += kAlignment;
        r += kThresholds;
        r += "\n";
        r += "Calibration accuracy:\n"
             "    +/- 0.50  +/- 1.23  \n";
        // 2D-2T: the positions' grades, then the one the calibration stands on, the worst.
        if (type == MagFieldClb2D2T)
            r += "    Calibration: +/- 1.23\n";
        r += "\n";
        r += kSamples;
        break;
    case MagFieldClb3D:
        r += "    3D CALIBRATION BY ELLIPSOID\n\n";
        r += kCalibration;
        r += "\n";
        r += kNoAzimuth;
        r += kDeclination;
        r += kPosition;
        r += kAlignment;
        r += kThresholds;
        r += "    PR_threshold_LC = n/a\n"
             "\n"
             "Calibration accuracy:\n"
             "    Good calibration\n"
             "\n";
        r += kSamples;
        break;
    case MagFieldClbZone3D:
        r += "    Zone-3D CALIBRATION BY ELLIPSOID\n\n";
        r += kCalibration;
        // Only this method prints its reference azimuths, each with two decimals: 45.5 becomes
        // 45.50.
        r += "\n"
             "Ref. Azimuth:\n"
             "    10.00 45.50\n"
             "\n";
        r += kDeclination;
        // The Zone-3D position line leaves out Mag0 and Tilt0, so kPosition cannot be used here.
        r += "    #1: 200 points, USW = 0000000000000101\n"
             "\n";
        r += kAlignment;
        // Follows the order Az_Zone_min 15, P_Zone_min 0, Zone_ctr_lim 5; the zero in the middle
        // shows as "n/a".
        r += "Zone settings (Az_Zone_min, P_Zone_min, Zone_ctr_lim):\n"
             "    15 n/a 5\n"
             "\n"
             "Calibration accuracy:\n"
             "    +/- 2.4  \n"
             "\n"
             "Detected calibration zone (Azimuth, Pitch):\n"
             "    n/a 45.6 -10.0 nan\n"
             "\n"
             "Sensor Output:\n"
             "      1.50      0.25   30000.500000    -200.000000  -45000.125000       1.000000       2.000000      -3.000000\n";
        break;
    case MagFieldClbVG3D:
        r += "    VG3D CALIBRATION BY ELLIPSOID\n\n";
        r += kCalibration;
        // This line continues the "Current magnetic field" section with the three vgField values,
        // which is why kCalibration ends without an empty line.
        r += "    X = 15000.0000, Y = -2500.5000, Z = 49800.2500\n"
             "\n";
        r += kNoAzimuth;
        r += kDeclination;
        r += kPosition;
        r += kAlignment;
        r += kThresholds;
        // The HK line is sampleInterval with four decimals, 0.01 becoming 0.0100.
        r += "    PR_threshold_LC = n/a\n"
             "    HK = 0.0100\n"
             "\n"
             "Calibration accuracy:\n"
             "    +/- 0.1  \n"
             "\n"
             "Sensor Output:\n"
             "    359.50      1.50      0.25   30000.500000    -200.000000  -45000.125000       1.000000       2.000000      -3.000000\n"
             "     10.00     -2.00      3.00      -1.250000       0.000000       7.000000       0.000000       0.000000       0.000000\n";
        break;
    }
    return r;
}

// Returns the line just below the accuracy heading, or an empty string when the heading is missing
// or is the last line, so that a broken report fails the comparison instead of reading past the
// list.
QString accuracyLine(const QString &report)
{
    const QStringList lines = report.split(QLatin1Char('\n'));
    const int i = int(lines.indexOf(QStringLiteral("Calibration accuracy:")));
    return i >= 0 && i + 1 < lines.size() ? lines[i + 1] : QString();
}

// Copies the bytes out instead of casting the pointer, because an offset such as 510 is not a
// multiple of four. The caller must leave four bytes after the offset, and the value is read in
// the byte order of the host.
float blockFloat(const QByteArray &block, int offset)
{
    float f;
    std::memcpy(&f, block.constData() + offset, 4);
    return f;
}

} // namespace

// The tests fall in two groups. The first works on a bare PParam and PMagFieldClb and checks the
// text and the block in memory; the second goes through a PKernel and calls save, so that files,
// parameters and the load into the device are seen together. Each test builds its own objects, so
// no state passes from one to another.
class TstMagCalReport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds the rows of a test by name, so a slot ending in "_data" must be renamed
    // together with its partner.
    void reportByType_data();
    void reportByType();
    void gradeWords_data();
    void gradeWords();
    void reportDetails_data();
    void reportDetails();
    void calibrationIntoBlock_data();
    void calibrationIntoBlock();
    void saveFiles();
    void saveFailuresNamed();
    void saveWithoutRecording();
};

void TstMagCalReport::reportByType_data()
{
    QTest::addColumn<int>("type");
    // The enumerator is cast because the type streamed into a row has to match the int of the
    // column.
    QTest::newRow("2D") << int(MagFieldClb2D);
    QTest::newRow("2D-2T") << int(MagFieldClb2D2T);
    QTest::newRow("3D") << int(MagFieldClb3D);
    QTest::newRow("Zone-3D") << int(MagFieldClbZone3D);
    QTest::newRow("VG3D") << int(MagFieldClbVG3D);
}

// Compares the whole report. When it differs, the first unequal line is shown with its number,
// since a dump of two long texts would be hard to read.
void TstMagCalReport::reportByType()
{
    QFETCH(int, type);
    PParam params;
    putReportParams(params);
    PMagFieldClb clb;
    putRun(clb, type);
    const QByteArray got = clb.reportText(params).toLatin1();
    const QByteArray want = expectedReport(type);
    if (got != want) {
        const QList<QByteArray> g = got.split('\n'), w = want.split('\n');
        // The loop runs to the longer of the two texts; value() gives an empty array past the end
        // of the shorter one, so missing lines show up as "[]".
        for (int i = 0; i < std::max(g.size(), w.size()); ++i)
            if (g.value(i) != w.value(i))
                QFAIL(qPrintable(QStringLiteral("line %1:\n got [%2]\nwant [%3]")
                                     .arg(i + 1)
                                     .arg(QString::fromLatin1(g.value(i)), QString::fromLatin1(w.value(i)))));
    }
    // Still needed after the loop: texts that differ only in empty lines at the end look equal
    // line by line, and fail here.
    QCOMPARE(got, want);
}

// Each bound belongs to the better grade: 100 is still "Excellent" and 100.01 is "Good", 300 is
// still "Acceptable" and 300.01 is "Unsuccessful". NaN compares false with every bound and must
// come out as the worst word.
void TstMagCalReport::gradeWords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("spread");
    QTest::addColumn<QString>("line");
    for (int type : {int(MagFieldClb3D), int(MagFieldClbVG3D)}) {
        const char *name = type == MagFieldClb3D ? "3D" : "VG3D";
        QTest::addRow("%s, 0", name) << type << 0.0 << "    Excellent calibration";
        QTest::addRow("%s, 100", name) << type << 100.0 << "    Excellent calibration";
        QTest::addRow("%s, 100.01", name) << type << 100.01 << "    Good calibration";
        QTest::addRow("%s, 200", name) << type << 200.0 << "    Good calibration";
        QTest::addRow("%s, 300", name) << type << 300.0 << "    Acceptable calibration";
        QTest::addRow("%s, 300.01", name) << type << 300.01 << "    Unsuccessful calibration";
        QTest::addRow("%s, NaN", name) << type << qQNaN() << "    Unsuccessful calibration";
    }
}

void TstMagCalReport::gradeWords()
{
    QFETCH(int, type);
    QFETCH(double, spread);
    QFETCH(QString, line);
    PParam params;
    putReportParams(params);
    PMagFieldClb clb;
    putRun(clb, type);
    // putRun sets this for VG3D, which would then print its heading accuracy; cleared, both
    // methods grade by fieldHalfSpread.
    clb.zoneReliable = false;
    clb.fieldHalfSpread = spread;
    QCOMPARE(accuracyLine(clb.reportText(params)), line);
}

void TstMagCalReport::reportDetails_data()
{
    QTest::addColumn<int>("type");
    // The number picks the case in reportDetails that alters the standard run, so a new row needs
    // a case with the same number there.
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("no positions: the empty line follows") << int(MagFieldClb3D) << 0
                                                           << "Positions:\n\nAlignment angles:\n";
    // The highest and the lowest bit are set, which shows that all sixteen digits are printed and
    // in which order.
    QTest::newRow("USW 0x8001") << int(MagFieldClbVG3D) << 1 << ", USW = 1000000000000001\n";
    QTest::newRow("PR_treshold_LC 15") << int(MagFieldClb3D) << 2 << "    PR_threshold_LC = 15\n";
    // A zero T_H is printed as a number, unlike the zero settings that become "n/a".
    QTest::newRow("T_H 0") << int(MagFieldClb2D) << 3 << "    T_H = 0.0\n\n";
    QTest::newRow("zone settings all set") << int(MagFieldClbZone3D) << 4 << "    15 20 5\n";
    // Without a reliable zone, Zone-3D gives these words instead of the heading accuracy.
    QTest::newRow("zone not confirmed") << int(MagFieldClbZone3D) << 5 << "    Successful calibration\n\n";
    // With no accuracy values the line keeps its four spaces of indent and nothing else.
    QTest::newRow("2D without calculations") << int(MagFieldClb2D) << 6 << "Calibration accuracy:\n    \n\n";
    // The number is a whole one below 2^53, so a double holds it exactly and the fifteen decimals
    // are all zero.
    QTest::newRow("wide numbers are never cut") << int(MagFieldClb3D) << 7
                                                << "    123456789012345.000000000000000";
    QTest::newRow("wild readings set aside") << int(MagFieldClb3D) << 8
                                             << "    Good calibration\n    Wild readings set aside: 3\n\n";
}

void TstMagCalReport::reportDetails()
{
    QFETCH(int, type);
    QFETCH(int, change);
    QFETCH(QString, fragment);
    PParam params;
    putReportParams(params);
    PMagFieldClb clb;
    putRun(clb, type);
    switch (change) {
    case 0:
        // Only the sample counts are cleared; the other position lists keep their entry, so the
        // report has to take the number of positions from this list.
        clb.positionSamples.clear();
        break;
    case 1:
        clb.positionUswList = {0x8001};
        break;
    case 2:
        params.setU8(ParamOffset::PR_treshold_LC, 15);
        break;
    case 3:
        params.setU8(ParamOffset::T_H, 0);
        break;
    case 4:
        params.setU8(ParamOffset::P_Zone_min, 20);
        break;
    case 5:
        clb.zoneReliable = false;
        break;
    case 6:
        clb.accuracyValues.clear();
        break;
    case 7:
        clb.Tm_c(0, 0) = 123456789012345.0;
        break;
    case 8:
        clb.wildCount = 3;
        break;
    }
    const QString report = clb.reportText(params);
    // Only a fragment is looked for, as the full text is covered by reportByType; on failure the
    // whole report is printed.
    QVERIFY2(report.contains(fragment), qPrintable(report));
}

void TstMagCalReport::calibrationIntoBlock_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("copyOffset");
    QTest::addColumn<int>("initClbType");
    QTest::addColumn<int>("calibrType");
    QTest::addColumn<int>("clbCount");
    QTest::addColumn<int>("clbSuccess");
    // clbSuccess 42 and accuracyCode 17; three positions.
    QTest::newRow("2D") << int(MagFieldClb2D) << 1680 << 2 << 0x81 << 1 << 42;
    // The count byte holds the number of positions, 3, for 2D-2T and Zone-3D, and 1 for the other
    // methods.
    QTest::newRow("2D-2T") << int(MagFieldClb2D2T) << 1680 << 2 << 0x82 << 3 << 42;
    // 3D and VG3D store accuracyCode, 17, in the success byte; the other methods store clbSuccess,
    // 42.
    QTest::newRow("3D") << int(MagFieldClb3D) << 1680 << 2 << 0x83 << 1 << 17;
    // Zone-3D has its own copy at 1728 and the init type 3, while the other four share 1680 and
    // the type 2.
    QTest::newRow("Zone-3D") << int(MagFieldClbZone3D) << 1728 << 3 << 0x84 << 3 << 42;
    QTest::newRow("VG3D") << int(MagFieldClbVG3D) << 1680 << 2 << 0x85 << 1 << 17;
}

void TstMagCalReport::calibrationIntoBlock()
{
    QFETCH(int, type);
    QFETCH(int, copyOffset);
    QFETCH(int, initClbType);
    QFETCH(int, calibrType);
    QFETCH(int, clbCount);
    QFETCH(int, clbSuccess);
    PParam params;
    PMagFieldClb clb;
    putRun(clb, type);
    // All nine elements differ, so a transposed or shifted matrix cannot pass.
    clb.Tm_c = mat3({1.1, 1.2, 1.3, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3});
    clb.Hm0 = vec3(-7.5, 8.25, 9.125);
    clb.positionSamples = {100, 200, 300};
    clb.clbSuccess = 42;
    clb.accuracyCode = 17;
    // This constructor copies the bytes, which is needed because applyCalibration changes the
    // block in place.
    const QByteArray before(reinterpret_cast<const char *>(params.deviceBlock().bytes), 2048);
    clb.applyCalibration(params);
    const QByteArray block(reinterpret_cast<const char *>(params.deviceBlock().bytes), 2048);
    const float matrix[9] = {1.1f, 1.2f, 1.3f, 2.1f, 2.2f, 2.3f, 3.1f, 3.2f, 3.3f};
    const float vector[3] = {-7.5f, 8.25f, 9.125f};
    // Both places have the same layout: nine floats row by row, then the three of the vector from
    // byte 36 on, 48 bytes in all. For base 510 the element 1.2 is at 514 and the vector starts at
    // 546.
    for (int base : {510, copyOffset}) {
        for (int k = 0; k < 9; ++k)
            QCOMPARE(blockFloat(block, base + 4 * k), matrix[k]);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(blockFloat(block, base + 36 + 4 * k), vector[k]);
    }
    QCOMPARE(int(quint8(block[1617])), initClbType);
    // The cast to quint8 matters where char is signed: 0x81 would otherwise read as -127.
    QCOMPARE(int(quint8(block[718])), calibrType);
    QCOMPARE(int(quint8(block[719])), clbCount);
    QCOMPARE(int(quint8(block[720])), clbSuccess);
    // Nothing else of the block changes: not the other copy, not the settings.
    const int other = copyOffset == 1680 ? 1728 : 1680;
    for (int i = 0; i < 2048; ++i) {
        // Lists every byte that may change: 510 to 557, the 48 bytes of the method's own copy,
        // 1617, and 718 to 720. A new field written by applyCalibration must be added here.
        const bool written = (i >= 510 && i < 558) || (i >= copyOffset && i < copyOffset + 48) || i == 1617
                             || (i >= 718 && i <= 720);
        if (!written)
            QVERIFY2(block[i] == before[i], qPrintable(QString::number(i)));
    }
    QCOMPARE(block.mid(other, 48), before.mid(other, 48));
    // The decoder now corrects with what was written.
    QVERIFY(maxDiff(params.softIron, mat3({1.1, 1.2, 1.3, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3})) < 1e-6);
}

void TstMagCalReport::saveFiles()
{
    // A report and a "-2" parameter file of the same second exist already (for the next minute
    // of seconds, so that the clock cannot slip past them): the accepts take "-3", or "-4" when
    // two fall within one second, and replace nothing.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data/");
    QVERIFY(QDir().mkpath(folder));
    const QTime now = QTime::currentTime();
    QStringList earlier;
    // Sixty stamps with two files each make 120 files; addSecs wraps at midnight, so the names
    // stay valid then too.
    for (int s = 0; s < 60; ++s) {
        const QString stamp = now.addSecs(s).toString(QStringLiteral("hhmmss"));
        // The plain name is taken only by a report and "-2" only by a parameter file, so a name is
        // usable only if it is free for both endings, which leads to "-3".
        for (const QString &name : {QStringLiteral("ABC_MagField_%1_3D.amd"), QStringLiteral("ABC_MagField_%1_3D-2.prm")}) {
            QFile f(folder + name.arg(stamp));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
            earlier << f.fileName();
        }
    }
    PKernel kernel;
    kernel.setSettleBound(kernelfixture::kShortSettleMs);
    PParam *p = kernel.dataParams();
    putReportParams(*p);
    p->setText(ParamOffset::Device_Name, 8, QStringLiteral("ABC"));
    p->setU8(ParamOffset::allowDataSaving, 1);
    kernel.data()->setDataFolder(folder);
    PMagFieldClb *clb = kernel.magFieldClb();
    // The spy has to exist before save is called, or a signal sent early would be missed.
    QSignalSpy loaded(clb, &PMagFieldClb::paramLoadCompleted);
    for (int round = 0; round < 2; ++round) {
        putRun(*clb, MagFieldClb3D);
        // A direct connection runs save before invokeMethod returns, so the error text and the
        // files can be checked at once. The call returns false if no such method can be invoked by
        // name.
        QVERIFY(QMetaObject::invokeMethod(clb, "save", Qt::DirectConnection));
        QVERIFY2(clb->saveErrorText.isEmpty(), qPrintable(clb->saveErrorText));
    }
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The 120 earlier files plus a report and a parameter file for each of the two rounds.
    QCOMPARE(files.size(), 124);
    for (const QString &name : earlier)
        files.removeOne(QFileInfo(name).fileName());
    QCOMPARE(files.size(), 4);
    const QRegularExpression taken(QStringLiteral("^ABC_MagField_\\d{6}_3D-[34]\\.(amd|prm)$"));
    for (const QString &f : files)
        QVERIFY2(taken.match(f).hasMatch(), qPrintable(files.join(' ')));
    // Sorted by name, the two files of one accept stand side by side, ".amd" before ".prm";
    // without the four characters of the ending their names must be equal.
    QCOMPARE(files[0].chopped(4), files[1].chopped(4));
    QCOMPARE(files[2].chopped(4), files[3].chopped(4));
    QVERIFY(files[0].chopped(4) != files[2].chopped(4));
    for (const QString &name : earlier) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }
    QFile amd(folder + files[0]);
    QVERIFY(amd.open(QIODevice::ReadOnly));
    // The report holds the values before the calibration went into the parameters.
    QCOMPARE(amd.readAll(), expectedReport(MagFieldClb3D));
    PParam saved;
    QVERIFY(saved.load(folder + files[1]));
    QCOMPARE(saved.f32(ParamOffset::Tm_c), 1.5f);
    QCOMPARE(int(saved.u8(718)), 0x83);
    // No device is there: the load fails, and the result is given out.
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    // The first argument of the signal tells whether the load succeeded.
    QCOMPARE(loaded.first().first().toBool(), false);
}

void TstMagCalReport::saveFailuresNamed()
{
    // The data folder is a file: neither file can be written; the parameters still change and
    // the load still starts.
    QTemporaryDir dir;
    const QString blocker = dir.path() + QStringLiteral("/data");
    // An ordinary file now stands where the folder should be, so no path below it can be opened
    // for writing.
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    PKernel kernel;
    kernel.setSettleBound(kernelfixture::kShortSettleMs);
    PParam *p = kernel.dataParams();
    putReportParams(*p);
    // Here the name in the files comes from IDN, as no Device_Name is set in this test.
    p->setText(ParamOffset::IDN, 8, QStringLiteral("DEV1"));
    p->setU8(ParamOffset::allowDataSaving, 1);
    kernel.data()->setDataFolder(blocker + QLatin1Char('/'));
    PMagFieldClb *clb = kernel.magFieldClb();
    QSignalSpy loaded(clb, &PMagFieldClb::paramLoadCompleted);
    putRun(*clb, MagFieldClbVG3D);
    QVERIFY(QMetaObject::invokeMethod(clb, "save", Qt::DirectConnection));
    // Each failed file has one line, the report first and the parameter file second.
    const QStringList lines = clb->saveErrorText.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QLatin1String("DEV1_MagField_")) && lines[0].contains(QLatin1String("_VG3D.amd")),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].contains(QLatin1String("_VG3D.prm")), qPrintable(lines[1]));
    QCOMPARE(p->f32(ParamOffset::Tm_c), 1.5f);
    QCOMPARE(int(p->u8(718)), 0x85);
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
}

// With allowDataSaving at 0 an accept writes no file and reports no error, yet the calibration
// still goes into the parameters and the load still starts.
void TstMagCalReport::saveWithoutRecording()
{
    QTemporaryDir dir;
    PKernel kernel;
    kernel.setSettleBound(kernelfixture::kShortSettleMs);
    PParam *p = kernel.dataParams();
    p->setU8(ParamOffset::allowDataSaving, 0);
    kernel.data()->setDataFolder(dir.path() + QLatin1Char('/'));
    PMagFieldClb *clb = kernel.magFieldClb();
    QSignalSpy loaded(clb, &PMagFieldClb::paramLoadCompleted);
    putRun(*clb, MagFieldClbZone3D);
    QVERIFY(QMetaObject::invokeMethod(clb, "save", Qt::DirectConnection));
    QVERIFY(clb->saveErrorText.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(int(p->u8(1617)), 3);
    // Byte 32 is the ninth float of the Zone-3D matrix, its last element, which putRun sets to 2.
    QCOMPARE(p->f32(ParamOffset::Tm_c_Z + 32), 2.0f);
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
}

// The main without a GUI still creates a QCoreApplication, which the waits on the signals need for
// their event loop.
QTEST_GUILESS_MAIN(TstMagCalReport)
#include "tst_magcalreport.moc"
