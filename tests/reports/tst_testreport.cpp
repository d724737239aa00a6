// The test report (".amd"): the four layouts against expected files written by hand, the line
// counts of every program type, the title and continuation prefixes, single values at their
// edges, the file written from a ".prm", reports built in two threads at once, and records of
// arbitrary bytes.
#include "reportfixture.h"

#include "params/pparam.h"
#include "reports/testreport.h"
#include "reports/testreportlayout.h"

#include <QAtomicInt>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Forty-one blanks are as wide as a title with its closing blank, so the values on a continuation
// line start in the same column as those under a title.
const QString kBlanks41(41, QLatin1Char(' '));

QStringList expectedLines(const QString &name)
{
    QFile f(QStringLiteral(TELV_TEST_DATA "/reports/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open %1").arg(f.fileName())};
    QByteArray bytes = f.readAll();
    // One closing line end goes before the split. Without this, "a\n" would split into "a" and an
    // empty second line, and the line count would be one too high.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return QString::fromLatin1(bytes).split(QLatin1Char('\n'));
}

// Names the first line that differs, with both texts.
QString firstDifference(const QStringList &actual, const QStringList &expected)
{
    // The common lines are compared before the sizes, so a line missing in the middle is reported
    // where the texts first part and not just as a wrong count.
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        // The number goes in first, then both texts in a single arg call. Chained calls would
        // replace a "%3" that stands in a report line, and one edge case does put a "%2" into the
        // serial number.
        if (actual[i] != expected[i])
            return QStringLiteral("line %1:\n  actual:   [%2]\n  expected: [%3]").arg(i + 1).arg(actual[i], expected[i]);
    }
    // Reached when the shorter list equals the start of the longer one, so the count is the one
    // thing left to tell.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 lines, expected %2").arg(actual.size()).arg(expected.size());
    return QString();
}

// "offset=hex bytes ..." applied to the record, e.g. "644=00 655=0a" or "638=cdcccc3e".
void patch(PParam &p, const QString &pokes)
{
    // Pokes are separated by blanks and each needs both halves around its "=". The offset is
    // decimal, the bytes are hexadecimal in record order, low byte first: "2443=9808" stores
    // 0x0898, which is 2200.
    for (const QString &poke : pokes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = poke.split(QLatin1Char('='));
        p.setBytes(parts[0].toInt(), QByteArray::fromHex(parts[1].toLatin1()));
    }
}

// Tells a title from headings, matrix rows and the date header by its shape alone: 41 characters
// whose last two are an underscore and a blank.
bool isTitle(const QString &prefix)
{
    return prefix.size() == 41 && prefix.endsWith(QLatin1String("_ "));
}

} // namespace

// QtTest calls the private slots in the order of their declaration, initTestCase first, and runs a
// test once for each row that the slot of the same name with "_data" adds.
class TstTestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void expectedFiles_data();
    void expectedFiles();
    void lineCounts_data();
    void lineCounts();
    void prefixesOfEveryLine();
    void fieldsMatchRecordTables();
    void edgeValues_data();
    void edgeValues();
    void codesChangeValuesOnly_data();
    void codesChangeValuesOnly();
    void prmConvertsToAmd();
    void twoThreadsAtOnce();
    void arbitraryRecords_data();
    void arbitraryRecords();
};

void TstTestReport::initTestCase()
{
    // The expected texts hold a fixed local date and time, so the zone has to be set before the
    // first report is built.
    setReportFixtureTimeZone();
}

void TstTestReport::expectedFiles_data()
{
    // The column type must be the very type that QFETCH asks for, which is why the program type
    // constants are cast to int in the rows.
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("file");
    QTest::newRow("IMU") << int(ptIMU) << "imu.amd";
    QTest::newRow("MRU") << int(ptMRU) << "mru.amd";
    QTest::newRow("INS") << int(ptINS) << "ins.amd";
    QTest::newRow("TELV") << int(ptTELV) << "telv.amd";
}

void TstTestReport::expectedFiles()
{
    QFETCH(int, programType);
    QFETCH(QString, file);
    PParam p;
    fillReportFixture(p, quint8(programType));
    // An empty difference means equal. Otherwise the message carries the line number and both
    // texts, which a plain comparison of two lists would not show as clearly.
    const QString difference = firstDifference(p.testReportLines(), expectedLines(file));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TstTestReport::lineCounts_data()
{
    // The counts are written out here rather than taken from the layouts, so a line lost from a
    // layout cannot also lower the expected number.
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("lines");
    QTest::newRow("IMU") << int(ptIMU) << 4;
    QTest::newRow("Solvane") << int(ptSolvane) << 12;
    QTest::newRow("Tessary") << int(ptTessary) << 12;
    QTest::newRow("WS") << int(ptWS) << 14;
    QTest::newRow("MRU") << int(ptMRU) << 14;
    QTest::newRow("INS") << int(ptINS) << 24;
    QTest::newRow("Brevant") << int(ptBrevant) << 24;
    QTest::newRow("Ondrel") << int(ptOndrel) << 23;
    QTest::newRow("Pelmar") << int(ptPelmar) << 20;
    QTest::newRow("TELV") << int(ptTELV) << 192;
    // Codes that belong to no program type give an empty report, not a default layout.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("255") << 255 << 0;
    QTest::newRow("61, next to IMU") << 61 << 0;
}

void TstTestReport::lineCounts()
{
    QFETCH(int, programType);
    QFETCH(int, lines);
    PParam p;
    fillReportFixture(p, quint8(programType));
    const QStringList report = p.testReportLines();
    QCOMPARE(report.size(), lines);
    // The count alone would not notice one line lost and another added. These three neighbours,
    // with the empty line between them, pin the place where the gyro section starts at index 84.
    if (programType == ptTELV) {
        QVERIFY(report[82].startsWith(QLatin1String("Nominal temperature (code)______________ ")));
        QCOMPARE(report[83], QString());
        QCOMPARE(report[84], QStringLiteral("GYROS PARAMETERS"));
    }
}

// Walks every layout's steps beside the report lines they made: each line starts with its
// row's prefix, every title is 41 characters ending in "_ ", every continuation 41 blanks.
void TstTestReport::prefixesOfEveryLine()
{
    for (const ProgramTypeInfo *t = programTypeInfos(); t != programTypeInfos() + programTypeCount(); ++t) {
        PParam p;
        // The fixture is filled for the type under test, since the type decides which of the
        // layout's steps print.
        fillReportFixture(p, t->code);
        const QStringList report = p.testReportLines();
        const ReportLayout *layout = testReportLayout(t->code);
        QVERIFY2(layout, t->name);
        // Index of the next unclaimed report line. Every step that prints moves it on by the
        // number of lines it made, so one wrong step shifts all later comparisons.
        int at = 0;
        for (int s = 0; s < layout->stepCount; ++s) {
            const ReportStep &step = layout->steps[s];
            // Several program types share a layout. A step that is not meant for this type made no
            // line, so the index must stay where it is.
            if (!step.printsFor(t->code))
                continue;
            // This step makes two lines whose names depend on the pressure sensor type, so there
            // is no row to take a prefix from and just the 41 blanks are checked.
            if (step.kind == ReportStepKind::Altimeter) {
                QVERIFY(report[at++].startsWith(kBlanks41));
                QVERIFY(report[at++].startsWith(kBlanks41));
                continue;
            }
            // The remaining kinds are headers of one line. The fixture's output format gives the
            // "P46" at the front of both the long and the compact header.
            if (step.kind != ReportStepKind::Lines) {
                QVERIFY(report[at++].startsWith(QLatin1String("P46   Test report Date\\Time ")));
                continue;
            }
            for (int i = 0; i < step.lineCount; ++i, ++at) {
                // The bound is checked before the line is indexed: a report shorter than its
                // layout then fails with the type's name and not on an index past the end.
                QVERIFY2(at < report.size(), t->name);
                const QString prefix = QLatin1String(step.lines[i].prefix);
                QVERIFY2(report[at].startsWith(prefix), qPrintable(report[at]));
                // An all-blank prefix must have the exact width, and one ending in "_ " must be a
                // full title. Other prefixes, such as headings or the empty one of a matrix row,
                // have no set width.
                if (prefix.startsWith(QLatin1Char(' ')) && prefix.trimmed().isEmpty())
                    QCOMPARE(prefix, kBlanks41);
                else if (prefix.endsWith(QLatin1String("_ ")))
                    QVERIFY2(isTitle(prefix), qPrintable(prefix));
            }
        }
        // The steps must use up the whole report, otherwise lines were printed that no step
        // accounts for.
        QCOMPARE(at, report.size());
    }
}

// The report takes its fields' places from the record's tables by name: a name they do not
// hold (a typing slip) would print the bytes at offset 0. The one field read unsigned keeps
// the table's element size.
void TstTestReport::fieldsMatchRecordTables()
{
    // Counts the fields that were really looked up, for the check after the loops.
    int checked = 0;
    for (const ReportLayout *l = testReportLayouts(); l != testReportLayouts() + testReportLayoutCount(); ++l) {
        for (int s = 0; s < l->stepCount; ++s) {
            const ReportStep &step = l->steps[s];
            for (int i = 0; i < step.lineCount; ++i) {
                for (const ReportField *f : step.lines[i].fields) {
                    // Unused field slots are null. A Zero field prints 0 without reading the
                    // record, so its name needs no entry in the tables.
                    if (!f || f->form == ReportForm::Zero)
                        continue;
                    const ImageField row = findImageField(f->name);
                    QVERIFY2(row.row, f->name);
                    // Compares sizes and not types, because the field read unsigned differs from
                    // its table row in sign alone.
                    QCOMPARE(fieldTypeSize(f->type()), row.row->elementSize());
                    ++checked;
                }
            }
        }
    }
    // Empty layouts or a skip that catches too much would let the loops pass without checking
    // anything. The lower limit rules that out.
    QVERIFY(checked > 250);
    // "firmwareVersion" is the device's (device information), not the program's own copy.
    QCOMPARE(findImageField("firmwareVersion").offset, ParamOffset::deviceInfo + DeviceInfoOffset::firmwareVersion);
}

// Each row changes some bytes of the fixture and gives the full text of one line. The line number
// is a zero-based index into the report, unlike the one-based numbers in the reader's tests.
void TstTestReport::edgeValues_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("pokes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    const QString c = kBlanks41;

    QTest::newRow("format 46, week 2200") << int(ptTELV) << "2443=9808" << 0
        << "P46   Test report Date\\Time 21.01.2025 17:00:00, GPS reference week number 2200";
    // The compact header has no week number, and format 7 is printed without padding.
    QTest::newRow("compact header without week") << int(ptSolvane) << "2204=07" << 0
        << "P7   Test report Date\\Time 21.01.2025 17:00:00";
    // Eight FF bytes are a NaN as a double. It must print as a date of zeros.
    QTest::newRow("date of no day number") << int(ptIMU) << "2156=ffffffffffffffff" << 0
        << "P46   Test report Date\\Time 00.00.0000 00:00:00";
    QTest::newRow("serial AB12") << int(ptTELV) << "2040=4142313200000000" << 1
        << "Integrated device s/n: AB12 firmware version: FW 3.14.159 build 2718";
    // The text fills all eight bytes and has no closing zero, so the reading must stop at the
    // field's width. The row before it stops at the first zero byte instead.
    QTest::newRow("serial of eight bytes") << int(ptIMU) << "2040=5a58393837363551" << 1
        << "Integrated device s/n: ZX98765Q firmware version: FW 3.14.159 build 2718";
    // 25 32 is the text "%2". Were the line put together by chained arg calls, the firmware
    // version would land inside the serial number.
    QTest::newRow("serial holding a marker") << int(ptIMU) << "2040=2532000000000000" << 1
        << "Integrated device s/n: %2 firmware version: FW 3.14.159 build 2718";
    QTest::newRow("inertial unit 1") << int(ptINS) << "2330=01" << 2 << "*IMU: AHRS s/n IMU77 firmware version: IMU fw 2.7";
    QTest::newRow("inertial unit 9") << int(ptINS) << "2330=09" << 2 << "*IMU: UNKNOWN s/n IMU77 firmware version: IMU fw 2.7";
    QTest::newRow("GNSS texts of full width") << int(ptINS)
        << "2411=4142434445464748494a4b4c4d4e4f50 2445=ff" << 3
        << "*GNSS receiver: ABCDEFGHIJKLMNOP model: OEM729 s/n: BMGR1234 firmware version: OM7MR0810 maximum data rate: 255Hz";
    QTest::newRow("KRY 0a") << int(ptTELV) << "644=00 655=0a" << 6 << "Device type and Sensors set_____________ KRY 0a";
    QTest::newRow("sensors set ff") << int(ptTELV) << "644=07 655=ff" << 6 << "Device type and Sensors set_____________ UNKNOWN ff";
    QTest::newRow("algorithm 8") << int(ptTELV) << "952=08" << 7 << "Algorithm type__________________________ UNKNOWN";
    // The bytes 00 01 are 256. A reader that took just the low byte would see 0, a known code, and
    // print its name instead of UNKNOWN.
    QTest::newRow("cor_H 256") << int(ptTELV) << "16=0001" << 15 << "VGyro correction type __________________ UNKNOWN";
    QTest::newRow("NaN with 4 decimals") << int(ptTELV) << "202=0000c07f" << 11 << "VGyro filter gain, rad/s/(m/s2) kG______ nan";
    // The bytes are the float -0.00001. Four decimals leave nothing of the value, but the minus
    // sign stays.
    QTest::newRow("small negative keeps its sign") << int(ptTELV) << "202=acc527b7" << 11
        << "VGyro filter gain, rad/s/(m/s2) kG______ -0.0000";
    QTest::newRow("T_est 0.4") << int(ptTELV) << "638=cdcccc3e" << 27
        << c + "k_G_est = 0.3750   k_A_est = 0.6250   T_est1 = 60   T_est2 = 0";
    // F6 FF is 65526 read unsigned and would be -10 read signed. The report prints the unsigned
    // value.
    QTest::newRow("T_limit_minsw F6 FF") << int(ptTELV) << "660=f6ff" << 32 << c + "T_limit_min= 65526   T_limit_max= 1003   G_limit= 34";
    QTest::newRow("RefCovLim_H 65535") << int(ptTELV) << "2020=ffff" << 41
        << c + "RefCovLim = 0.00065535   CountLim = 1023   VarianceOptic = 0.00065535";
    // The line prints zeros whatever the block holds; the FF bytes poked here must not show up in
    // it.
    QTest::newRow("zero lines ignore the block") << int(ptTELV) << "2027=ffff 1870=ff" << 42
        << c + "RefFrame_Manual = 0   MinInliers = 0   StrongMatchFraction = 0   MaxTrackingFailures = 0";
    // Three signed bytes in hundredths: 01 gives 0.01, 00 gives 0.00, and 9c is -100 and gives
    // -1.00.
    QTest::newRow("Extrinsics 01 00 9c") << int(ptTELV) << "2031=01009c" << 46
        << "Camera extrinsic clb parameters (deg)___ Teta_x = 0.01   Teta_y = 0.00   Teta_z = -1.00";
    // The value 2 does not print the word ext_info. The next row shows the navigation layout,
    // which has no receiver_type either.
    QTest::newRow("ext_info 2, full") << int(ptTELV) << "1529=02" << 48
        << "GNSS receiver___________________________ enabled receiver_type = 4 Fgps = 10 ro_GPS = 0.50 -0.60 0.70 PDP_filter = 14";
    QTest::newRow("ext_info 0, GNSS off, navigation") << int(ptINS) << "1529=00 1587=00" << 10
        << "GNSS receiver___________________________ disabled Fgps = 10 ro_GPS = 0.50 -0.60 0.70 PDP_filter = 14";
    // With the word at 1513 zero, the older byte at 1569 supplies the time, here the fixture's 45.
    // The next row clears both and gets 0.
    QTest::newRow("t_INS_max_new 0, t_INS_max 45") << int(ptTELV) << "1513=0000" << 57
        << "Max time of SINS auto mode (s)__________ t_INS_max = 45";
    QTest::newRow("both SINS times 0") << int(ptINS) << "1513=0000 1569=00" << 16
        << "Max time of SINS auto mode (s)__________ t_INS_max = 0";
    // A code without a name prints as an empty word, so two blanks stand before h_bar_mode. In the
    // navigation layout nothing follows the title.
    QTest::newRow("baro_enabled 3, full") << int(ptTELV) << "1586=03" << 50 << "Pressure Sensor_________________________  h_bar_mode = 29 ";
    QTest::newRow("baro_enabled 3, navigation") << int(ptINS) << "1586=03" << 12 << "Pressure Sensor_________________________ ";
    QTest::newRow("ro 65535") << int(ptINS) << "733=ffff" << 9 << "Rolling compensation____________________ ro = -0.01   -2.50   327.67   ";
    QTest::newRow("ro_odom -32768") << int(ptINS) << "1448=0080" << 13
        << "External Sensor_________________________ Odometer_type = 21 Pulse_length = 0.015625 Odometer_offset = -327.68 2.00 -3.00 "
           "Encoder_ZUPT_threshold = 0.19 Ext_GNSS_receiver_protocol = 11";
    QTest::newRow("altimeter type2, device line") << int(ptTELV) << "2329=02" << 4 << "*Pressure sensor: type2";
    QTest::newRow("altimeter type2, first") << int(ptTELV) << "2329=02" << 51
        << c + "dig_T1 = 408 dig_T2 = -72 dig_T3 = -14383 dig_P1 = 32741 dig_P2 = 32757";
    // Type 2 has two coefficients more than the other form, stored apart at 1508 and 1510. 39 30
    // is 12345 and c7 cf is -12345.
    QTest::newRow("altimeter type2, second") << int(ptTELV) << "2329=02 1508=3930 1510=c7cf" << 52
        << c + "dig_P3 = 23153 dig_P4 = 6190 dig_P5 = 4 dig_P6 = -32768 dig_P7 = -8711 dig_P8 = 2868 dig_P9 = 12345 dig_P10 = -12345";
    QTest::newRow("altimeter absent, device line") << int(ptTELV) << "2329=00" << 4 << "*Pressure sensor: absent";
    // The AC names are used for every type other than 2, even for the unknown code 5 and for an
    // absent sensor.
    QTest::newRow("altimeter absent, first") << int(ptTELV) << "2329=05" << 51
        << c + "AC1 = 408 AC2 = -72 AC3 = -14383 AC4 = 32741 AC5 = 32757";
    QTest::newRow("altimeter absent, second") << int(ptTELV) << "2329=00" << 52
        << c + "AC6 = 23153 VB1 = 6190 VB2 = 4 MB = -32768 MC = -8711 MD = 2868";
    // The float nearest to 123456789 is 123456792. It is wider than its column and must push the
    // rest of the line to the right, not lose digits.
    QTest::newRow("wide value overflows") << int(ptTELV) << "94=a379eb4c" << 95
        << "Uw00 = 123456792.000000          5.500000          5.625000";
    // One line joins values from separate places of the record: offset 510 is the first column and
    // offset 1632 the fourth.
    QTest::newRow("soft-iron NaN and -1") << int(ptTELV) << "510=0000c07f 1632=000080bf" << 117
        << QStringLiteral("            nan") + "          0.015625" + "         -0.046875" + "         -1.000000" + "          2.031250"
               + "          2.046875" + "         -3.015625" + "         -3.031250" + "         -3.046875" + "          4.015625"
               + "          4.031250" + "          4.046875" + "         -5.015625" + "         -5.031250" + "         -5.046875";
    QTest::newRow("hard-iron infinities") << int(ptTELV) << "1820=000080ff 1772=0000807f" << 124
        << "      12.125000         23.500000         33.250000               inf              -inf";
    // This NaN has its sign bit set, yet it must print as "nan" without a minus.
    QTest::newRow("narrow NaN") << int(ptTELV) << "586=0000c0ff" << 187 << "       nan     0.125000     0.062500";
    // The type is printed as two hexadecimal digits, the two numbers after it in decimal.
    QTest::newRow("CalibrType ff") << int(ptTELV) << "718=ff 719=00 720=07" << 125 << "Calibration type, points, success_______ ff  0  7";
    QTest::newRow("CalibrType 00") << int(ptTELV) << "718=00" << 125 << "Calibration type, points, success_______ 00  123  98";
    QTest::newRow("InitClbType 255") << int(ptTELV) << "1617=ff" << 115 << "Soft-iron correction matrices (InitClbType = 255)";
    QTest::newRow("nominal temperature 32768") << int(ptTELV) << "10=0080" << 82
        << "Nominal temperature (code)______________ -32768   100   -200   300   32767   -32768   1   2   3";
    QTest::newRow("catapult and mags 0") << int(ptINS) << "969=00 1528=00 1544=02" << 17
        << "Kalman Filter parameters________________ Corr_type = 2 Vh_cut = 6.9 Use_mags = 0 catapult_start = 0 A_catapult_cut = 25.5";
    // This flag works the other way round: 0 at offset 1498 prints "enabled", while 0 at offset
    // 1269 in the next row prints "disabled".
    QTest::newRow("estimations reversed") << int(ptTELV) << "1498=00" << 72 << "   Heading misalignment estimation______ enabled Sw_alpha = 0.61";
    QTest::newRow("gyro scale estimation off") << int(ptTELV) << "1269=00" << 73
        << "   Gyro scale estimation (ppm)__________ disabled Sw_k_init = 25.50 Sw_k = 26.75";
    QTest::newRow("output axes Object Instant") << int(ptMRU) << "975=00 976=00" << 13 << "Sensors output axes_____________________ Object Instant";
    QTest::newRow("fixed declination, integral latitude") << int(ptMRU) << "947=00 218=00005c42" << 7
        << "Magnetic declination ___________________ Mdec= -11.25 (fixed) Latitude= 55.000000   Longitude= 37.625000   "
           "Altitude= 156.875   Date= 2024.5000";
    QTest::newRow("measurement rate 65535") << int(ptIMU) << "18=ffff" << 3 << "Measurement rate, Hz ___________________ 65535";
}

void TstTestReport::edgeValues()
{
    QFETCH(int, programType);
    QFETCH(QString, pokes);
    QFETCH(int, line);
    QFETCH(QString, expected);
    PParam p;
    fillReportFixture(p, quint8(programType));
    patch(p, pokes);
    const QStringList report = p.testReportLines();
    // Guards the index below; the failure message is the number of lines the report does have.
    QVERIFY2(line < report.size(), qPrintable(QString::number(report.size())));
    QCOMPARE(report[line], expected);
}

void TstTestReport::codesChangeValuesOnly_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("pokes");
    // One type from each of three layouts, with three codes that could be mistaken for something
    // that selects lines.
    for (int type : {int(ptTELV), int(ptINS), int(ptMRU)}) {
        const QByteArray name = QByteArray::number(type);
        QTest::newRow(name + " DeviceType") << type << "644=06";
        QTest::newRow(name + " sensorsSet") << type << "655=00";
        QTest::newRow(name + " Algorithm_type") << type << "952=07";
    }
}

void TstTestReport::codesChangeValuesOnly()
{
    QFETCH(int, programType);
    QFETCH(QString, pokes);
    // Both records start from the same fixture and just one is patched, so a difference between
    // the reports can come from nothing but the poke.
    PParam a;
    fillReportFixture(a, quint8(programType));
    PParam b;
    fillReportFixture(b, quint8(programType));
    patch(b, pokes);
    const QStringList ra = a.testReportLines();
    const QStringList rb = b.testReportLines();
    QCOMPARE(rb.size(), ra.size());
    for (int i = 0; i < ra.size(); ++i) {
        const QString title = ra[i].left(41);
        // Titles are compared by their first 41 characters. Lines without a title hold values
        // there, which may change.
        if (isTitle(title))
            QCOMPARE(rb[i].left(41), title);
    }
}

// Takes the path of a conversion: save a record, load it into a second one, write that one's
// report. The second record starts empty, so what it prints has come through the file.
void TstTestReport::prmConvertsToAmd()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PParam source;
    fillReportFixture(source, ptTELV);
    const QString prm = dir.filePath("device.prm");
    QVERIFY(source.save(prm));

    PParam loaded;
    QVERIFY(loaded.load(prm));
    const QString amd = dir.filePath("device.amd");
    QVERIFY(loaded.saveTestReport(amd));

    QFile written(amd);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QByteArray joined;
    for (const QString &line : loaded.testReportLines())
        joined += line.toLatin1() + '\n';
    // Each line, the last one too, ends in a single '\n', and the bytes are the Latin-1 form of
    // what testReportLines returns.
    QCOMPARE(bytes, joined);

    // Loading derives the three scale-factor matrices from the block's calibration, which the
    // fixture leaves empty; every other line is the fixture's.
    QStringList lines = QString::fromLatin1(bytes.chopped(1)).split(QLatin1Char('\n'));
    QStringList expected = expectedLines("telv.amd");
    QCOMPARE(lines.size(), expected.size());
    for (int row : {87, 88, 89, 100, 101, 102, 110, 111, 112}) {
        // The length is checked before the row is blanked in both lists, so a row that is missing
        // or misplaced still fails. Blanking keeps the line numbers, which removing the rows would
        // shift.
        QCOMPARE(lines[row].size(), 51);
        lines[row].clear();
        expected[row].clear();
    }
    const QString difference = firstDifference(lines, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The converter builds the report of each file's record in that file's thread.
void TstTestReport::twoThreadsAtOnce()
{
    PParam telv;
    fillReportFixture(telv, ptTELV);
    PParam ins;
    fillReportFixture(ins, ptINS);
    // Gives the second record its own serial number and switches its pressure sensor off, so data
    // leaking from one thread's report into the other would change the text.
    patch(ins, "2040=494e530000000000 1586=00");
    // The reference reports are built before the threads start, when nothing else is running.
    const QStringList telvExpected = telv.testReportLines();
    const QStringList insExpected = ins.testReportLines();
    QVERIFY(telvExpected != insExpected);

    // The threads just count mismatches. The QtTest macros return from the function they stand in,
    // so the verdict waits for the test's own thread.
    QAtomicInt wrong(0);
    auto build = [&wrong](const PParam *record, const QStringList *expected) {
        for (int i = 0; i < 200; ++i) {
            if (record->testReportLines() != *expected)
                wrong.fetchAndAddRelaxed(1);
        }
    };
    std::thread first(build, &telv, &telvExpected);
    std::thread second(build, &ins, &insExpected);
    // The threads hold pointers to locals of this function, so both must end before it returns.
    // Joining also makes the relaxed counter complete for the read below.
    first.join();
    second.join();
    QCOMPARE(wrong.loadRelaxed(), 0);
    // The loops compared the builder with itself. This ties the result to the hand-written file as
    // well.
    QCOMPARE(telv.testReportLines(), expectedLines("telv.amd"));
}

// The seeds are constants, so a failing record can be built again. The two uniform fills do not
// use theirs.
void TstTestReport::arbitraryRecords_data()
{
    QTest::addColumn<int>("fill");  // -1 random
    QTest::addColumn<quint32>("seed");
    QTest::newRow("all zero") << 0x00 << 0u;
    QTest::newRow("all FF") << 0xff << 0u;
    for (quint32 seed : {1u, 2u, 3u, 1234u, 99991u})
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(seed))) << -1 << seed;
}

// Whatever the bytes, only the program type decides which lines appear.
void TstTestReport::arbitraryRecords()
{
    QFETCH(int, fill);
    QFETCH(quint32, seed);
    PParam fixture;
    PParam p;
    // Created outside the loop over the types, so every program type gets different random bytes.
    QRandomGenerator random(seed);
    for (const ProgramTypeInfo *t = programTypeInfos(); t != programTypeInfos() + programTypeCount(); ++t) {
        for (int i = 0; i < kParamImageSize; ++i)
            p.image.data()[i] = quint8(fill >= 0 ? fill : int(random.bounded(256)));
        // Has to come after the fill, which overwrites the type byte too.
        p.setU8(ParamOffset::programType, t->code);
        fillReportFixture(fixture, t->code);
        const QStringList report = p.testReportLines();
        const QStringList reference = fixture.testReportLines();
        QCOMPARE(report.size(), reference.size());
        for (int i = 0; i < report.size(); ++i) {
            const QString title = reference[i].left(41);
            // Titles and continuation blanks must match those of the fixture's report. Other lines
            // start with values and may differ.
            if (isTitle(title) || title == kBlanks41)
                QCOMPARE(report[i].left(41), title);
        }
    }
}

// Runs the tests under a QCoreApplication, without a display. The moc include below is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstTestReport)
#include "tst_testreport.moc"
