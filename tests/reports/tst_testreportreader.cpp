// Reading a test report (".amd") back into a parameter record: seeded records through the
// writer and back, the writer's own fixture, single edited lines of a report, reports of the
// other layouts, files that cannot be opened and files that are no report at all.
#include "reportfixture.h"

#include "params/pparam.h"
#include "params/reportfile.h"
#include "reports/testreportlayout.h"
#include "reports/testreportreadlines.h"
#include "support/numeric.h"
#include "tests/common/oddfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Lines of the full layout before the filter, sensor and calibration lines.
constexpr int kDeviceLines = 58;

// The writer's fixture with a serial number of word characters only: the fixture's own holds a
// hyphen, which the reader refuses.
void fillReadableFixture(PParam &p)
{
    // The type has to be the full layout's, the one layout the reader takes. The new serial number
    // fills its eight bytes, so nothing of the old one remains.
    fillReportFixture(p, ptTELV);
    p.setBytes(2040, QByteArray("TLV00042"));
}

// Turns a byte offset into a field name for failure messages, with "?" for bytes that belong to no
// field.
QString fieldAt(int offset)
{
    // Offsets below 2048 belong to the device block, the others to the program area. Both tables
    // are asked with the offset from the start of the record.
    const ParamField *f = offset < 2048 ? deviceBlockFields().at(offset) : programAreaFields().at(offset);
    // The device information is one field of its parent table but has a table of its own, counted
    // from its own start, so the base is subtracted before the second look-up.
    if (f && f->offset == ParamOffset::deviceInfo) {
        const ParamField *info = deviceInfoFields().at(offset - ParamOffset::deviceInfo);
        return info ? QStringLiteral("deviceInfo.%1").arg(QLatin1String(info->name)) : QStringLiteral("deviceInfo");
    }
    return f ? QLatin1String(f->name) : QStringLiteral("?");
}

// The first byte in which the two images differ, named by its field.
QString firstDifference(const PParam &actual, const PParam &expected)
{
    // Covers the whole image, including bytes that no line of the report prints: the reader must
    // leave those as the expected record has them.
    for (int i = 0; i < kParamImageSize; ++i) {
        if (actual.image.data()[i] != expected.image.data()[i]) {
            return QStringLiteral("byte %1 (%2): %3, expected %4")
                .arg(i)
                .arg(fieldAt(i))
                .arg(actual.image.data()[i])
                .arg(expected.image.data()[i]);
        }
    }
    return QString();
}

// "offset:type=value" checks, e.g. "1259:u16=150 210:f32=0.02 2289:txt=1".
QString checkValues(const PParam &p, const QString &checks)
{
    // Checks are split at blanks, so an expected value cannot hold one. It can be empty:
    // "2040:txt=" asks for an empty text.
    for (const QString &check : checks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int colon = check.indexOf(QLatin1Char(':'));
        const int equals = check.indexOf(QLatin1Char('='));
        // For "210:f32=0.02" the colon is at 3 and the equals sign at 7, which gives offset 210,
        // the three characters "f32" and the value "0.02".
        const int offset = check.left(colon).toInt();
        const QString type = check.mid(colon + 1, equals - colon - 1);
        const QString want = check.mid(equals + 1);
        QString got;
        // Set by the two floating types, which compare as numbers. The other types compare their
        // printed text with the wanted one.
        bool same = false;
        if (type == QLatin1String("u8")) {
            got = QString::number(p.u8(offset));
        } else if (type == QLatin1String("i8")) {
            got = QString::number(p.i8(offset));
        } else if (type == QLatin1String("u16")) {
            got = QString::number(p.u16(offset));
        } else if (type == QLatin1String("i16")) {
            got = QString::number(p.i16(offset));
        } else if (type == QLatin1String("f32")) {
            // Nine significant digits tell any two floats apart, so a failure message shows even a
            // difference in the last bit. The test itself is exact, on the float nearest to the
            // wanted text.
            got = QString::number(double(p.f32(offset)), 'g', 9);
            same = p.f32(offset) == want.toFloat();
        } else if (type == QLatin1String("f64")) {
            // Dates are given with nine decimals, so a day fraction such as 1/6 cannot match
            // exactly; 0.166666667 is off by about 3e-10, within the tolerance.
            got = QString::number(p.f64(offset), 'f', 9);
            same = std::fabs(p.f64(offset) - want.toDouble()) < 1e-9;
        } else if (type == QLatin1String("txt")) {
            got = p.text(offset, 40);
        }
        if (!same && got != want)
            return QStringLiteral("%1 (%2): %3, expected %4").arg(offset).arg(fieldAt(offset), got, want);
    }
    return QString();
}

// --- seeded records -------------------------------------------------------------------------

// Largest code whose text reads back as the same code.
int maxCode(const char *field)
{
    // Codes above these limits print as UNKNOWN or as an empty word and could not be read back, so
    // random codes stay within them.
    static const struct
    {
        const char *name;
        int max;
    } kCodes[] = {
        {"pressureSensorType", 2}, {"imuType", 7},     {"externalSensorType", 2}, {"DeviceType", 7},
        {"Algorithm_type", 7},     {"cor_H", 5},       {"cor_A", 5},              {"Estimator", 1},
        {"Mdec_AUTO", 1},          {"Mag_auto_clb", 2}, {"GNSS_enabled", 1},      {"baro_enabled", 2},
        {"Alpha_K_est", 1},        {"estimate_gyro_scale", 1}, {"Sensors_output_axes", 1}, {"Sensors_output_var", 2},
    };
    for (const auto &c : kCodes) {
        if (qstrcmp(c.name, field) == 0)
            return c.max;
    }
    // Not in the table. fillField adds one to the result and draws below it, so -1 would leave an
    // empty range: a coded field added to the layout needs a row here.
    return -1;
}

// Draws a word of letters, digits and underscores, the characters the reader takes in a serial
// number or version.
QString word(QRandomGenerator &rng, int maxLength)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    // The bound is exclusive, so adding one lets the word fill its field completely. Length 0 is
    // drawn as well and tests empty texts.
    const int length = int(rng.bounded(maxLength + 1));
    QString w;
    // The subtraction leaves out the closing zero of the character array.
    for (int i = 0; i < length; ++i)
        w += QLatin1Char(kChars[rng.bounded(int(sizeof kChars - 1))]);
    return w;
}

// A float the report prints exactly: at most six significant digits and the printed decimals.
float printableFloat(QRandomGenerator &rng, int decimals)
{
    // With 4 decimals this gives 6 digits and values up to 99.9999, with 0 decimals 4 digits and
    // values up to 9999. Six digits are within what a float keeps through decimal text.
    const int digits = qMin(6, decimals + 4);
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    // Draws evenly from -(limit - 1) to limit - 1. For limit 10000 the draw is 0 to 19998, and
    // taking 9999 away gives -9999 to 9999.
    const qint64 m = qint64(rng.bounded(2 * limit - 1)) - (limit - 1);
    // Goes through the decimal text on purpose: the stored float is then the same one that parsing
    // the printed value gives.
    return QString::number(double(m) / std::pow(10.0, decimals), 'f', decimals).toFloat();
}

// Covers the whole range of each integer type, both ends included. Floats do not come here:
// fillField draws them itself.
qint64 randomInteger(QRandomGenerator &rng, FieldType type)
{
    switch (type) {
    case FieldType::U8:
        return rng.bounded(256);
    case FieldType::I8:
        return int(rng.bounded(256)) - 128;
    case FieldType::U16:
        return rng.bounded(65536);
    case FieldType::I16:
        return int(rng.bounded(65536)) - 32768;
    default:
        return 0;
    }
}

void setInteger(PParam &p, int offset, FieldType type, qint64 v)
{
    // The casts keep the low bits, so signed values are stored in two's complement: -1 becomes 255
    // in one byte and 65535 in two.
    if (fieldTypeSize(type) == 1)
        p.setU8(offset, quint8(v));
    else
        p.setU16(offset, quint16(v));
}

// Draws a value that survives printing and reading for the form in which the field is printed. A
// form that loses information gets just the values its text can tell apart.
void fillField(PParam &p, QRandomGenerator &rng, const ReportField &f)
{
    // Each property is a look-up by the field's name: taken once.
    const FieldType type = f.type();
    const int start = f.offset(), count = f.count();
    const int size = fieldTypeSize(type);
    switch (f.form) {
    case ReportForm::Number:
        // Array fields are filled element by element, spaced by the size of the element type.
        for (int e = 0; e < count; ++e) {
            const int offset = start + e * size;
            if (type != FieldType::F32) {
                setInteger(p, offset, type, randomInteger(rng, type));
            } else if (qstrcmp(f.name, "Sw_k_init") == 0 || qstrcmp(f.name, "Sw_k") == 0) {
                // Read back as whole numbers.
                p.setF32(offset, printableFloat(rng, 0));
            } else {
                // Drawn with as many decimals as the report prints, otherwise the value read back
                // would be a rounded one.
                p.setF32(offset, printableFloat(rng, f.decimals));
            }
        }
        break;
    // The text tells two states apart, so a value such as 7 would be read back as 1 and break the
    // round trip.
    case ReportForm::NonZero:
    case ReportForm::ExtWord:
        p.setU8(start, quint8(rng.bounded(2)));
        break;
    case ReportForm::Hex:
        p.setU8(start, quint8(rng.bounded(256)));
        break;
    // Drawn from the codes that have a text of their own.
    case ReportForm::Text:
        setInteger(p, start, type, rng.bounded(maxCode(f.name) + 1));
        break;
    // The word may be as long as the field, which then has no closing zero.
    case ReportForm::Latin1:
        p.setText(start, count, word(rng, count));
        break;
    case ReportForm::SinsTime: {
        // The word as the reader leaves it: the byte holds what of it fits.
        const quint16 time = quint16(rng.bounded(65536));
        p.setU16(start, time);
        // Mirrors what the reader does with the older byte: 60 is stored as 60, while 300 is
        // stored as 255.
        p.setU8(1569, quint8(qMin<int>(time, 255)));
        break;
    }
    // Printed as 0 and not read from the record, so the cleared bytes stay as they are.
    case ReportForm::Zero:
        break;
    }
}

// Every field the full layout prints, with values it prints exactly, the header's values, the
// pressure coefficients of the sensor type, and the matrices set through their setters.
void fillSeeded(PParam &p, quint32 seed)
{
    QRandomGenerator rng(seed);
    // Clearing comes first, so whatever the layout does not print is zero, as it is in a record
    // read from a report. The same seed then gives the same record.
    p.clear();
    p.setU8(ParamOffset::programType, ptTELV);
    const ReportLayout *layout = testReportLayout(ptTELV);
    // Fills the fields by walking the writer's own layout, so a field added to the layout joins
    // the round trip without a change here.
    for (int s = 0; s < layout->stepCount; ++s) {
        const ReportStep &step = layout->steps[s];
        for (int l = 0; l < step.lineCount; ++l) {
            for (const ReportField *f : step.lines[l].fields) {
                if (f)
                    fillField(p, rng, *f);
            }
        }
    }
    // The header step has no rows of fields, so its three values are set by hand: format, week
    // number and date.
    p.setU8(ParamOffset::outputDataFormat, quint8(rng.bounded(256)));
    p.setU16(ParamOffset::deviceInfo + DeviceInfoOffset::gpsWeek, quint16(rng.bounded(65536)));
    // Whole seconds, because the header prints none smaller. The span of 30 years is 946080000
    // seconds, which still fits in an int.
    const QDateTime time = QDateTime(QDate(2000, 1, 1), QTime(0, 0)).addSecs(qint64(rng.bounded(30 * 365 * 86400)));
    p.setF64(ParamOffset::paramDate, oleDateFromDateTime(time));

    // Eleven coefficients in both forms; the second form has two more.
    const int coefficients = p.pressureSensorType() == 2 ? 13 : 11;
    // Offsets 1589 to 1609 in steps of two. The sensor type that decides on the two extra ones was
    // drawn in the loop above, so this has to follow it.
    for (int i = 0; i < 11; ++i)
        p.setU16(1589 + 2 * i, quint16(rng.bounded(65536)));
    // The last two coefficients lie apart from the others: index 11 goes to 1508 and index 12 to
    // 1510.
    for (int i = 11; i < coefficients; ++i)
        p.setU16(1508 + 2 * (i - 11), quint16(rng.bounded(65536)));

    // The setters also store the parameters derived from a matrix. They run last, on the elements
    // drawn above, as the reader runs them after a whole report. Without them the derived bytes
    // would differ after the round trip.
    p.setGyroMatrix(p.floatMatrix(ParamOffset::N_c, 3, 3));
    p.setAccelMatrix(p.floatMatrix(ParamOffset::Q_c, 3, 3));
    p.setMagMatrix(p.floatMatrix(ParamOffset::H_c, 3, 3));
}

} // namespace

// The tests share one folder, one cached base report and a counter for file names. A usual case
// takes a copy of the base report, changes lines, writes it under a new name and loads it into an
// empty record.
class TstTestReportReader : public QObject
{
    Q_OBJECT

private:
    // Deleted with all its files when the test object goes.
    QTemporaryDir m_dir;
    // Filled on the first call of base(). Tests may read it directly because initTestCase has
    // called base() before them.
    QStringList m_base;
    // Counts the files written, so that no two reports share a name and a case cannot read the
    // file of an earlier one.
    int m_files = 0;

    // The fixture's report. A data function reads it too, and data functions also run without
    // initTestCase, when the program lists its cases.
    const QStringList &base()
    {
        // The time zone is set before the report is built, because the header's date depends on it
        // and the result is kept for the whole run.
        if (m_base.isEmpty()) {
            setReportFixtureTimeZone();
            PParam p;
            fillReadableFixture(p);
            m_base = p.testReportLines();
        }
        return m_base;
    }

    // Returns the name of the new file, or an empty string if writing failed. An empty name is
    // refused by the reader, so a case that expects success fails either way.
    QString write(const QStringList &lines)
    {
        const QString name = m_dir.filePath(QStringLiteral("r%1.amd").arg(++m_files));
        if (!writeReportFile(name, lines))
            return QString();
        return name;
    }

private slots:
    void initTestCase();
    void tableNamesFields();
    void seededRoundTrip();
    void writerFixture();
    void editedLines_data();
    void editedLines();
    void reasons_data();
    void reasons();
    void otherProgramTypes_data();
    void otherProgramTypes();
    void unopenableFile();
    void namedFiles_data();
    void namedFiles();
    void falseSkipsMatrixSetters();
    void badInput_data();
    void badInput();
    void accentedWords();
};

void TstTestReportReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The line numbers in the cases below count on this length. Calling base() here also fills
    // m_base for the tests.
    QCOMPARE(base().size(), 192);
}

// Every destination of the table names a field of its table, inside the field.
void TstTestReportReader::tableNamesFields()
{
    // A misspelt name or an index past the field's end in the reading table would otherwise show
    // up just as a wrong value somewhere in the record.
    const ReadLine *rows = testReportReadLines();
    for (int r = 0; r < testReportReadLineCount(); ++r) {
        for (const ReadCapture &c : rows[r].captures) {
            // Unused capture slots have no field name.
            if (!c.field)
                continue;
            // The three areas have tables of their own, and a name is looked up in the one that
            // its capture stores into.
            const ParamFieldTable table = c.area == ReadArea::Block     ? deviceBlockFields()
                                          : c.area == ReadArea::Program ? programAreaFields()
                                                                        : deviceInfoFields();
            const ParamField *f = table.find(c.field);
            QVERIFY2(f, qPrintable(QStringLiteral("line %1: %2").arg(r + 1).arg(QLatin1String(c.field))));
            // Indexes count from 0, so for a field of three elements 2 is the last one allowed.
            QVERIFY2(c.element < f->count, qPrintable(QStringLiteral("line %1: %2").arg(r + 1).arg(QLatin1String(c.field))));
        }
    }
}

void TstTestReportReader::seededRoundTrip()
{
    // For each seed the record is printed, read into an empty record and compared byte by byte, so
    // a value lost, moved or rounded on the way is found.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        PParam original;
        fillSeeded(original, seed);
        // The report goes through a real file, so encoding and line ends are part of the round
        // trip.
        const QString name = write(original.testReportLines());
        QVERIFY(!name.isEmpty());
        PParam read;
        QVERIFY2(read.loadTestReport(name), qPrintable(QStringLiteral("seed %1").arg(seed)));
        // The program type is the program's own, not the report's.
        original.setU8(ParamOffset::programType, 0);
        const QString diff = firstDifference(read, original);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(diff)));
        // Keeps the folder from gathering 300 reports.
        QFile::remove(name);
    }
}

// The fixture prints again the same report, but for the values the reader takes in another
// form: the first word of a firmware version, whole numbers of the gyro scale estimation.
void TstTestReportReader::writerFixture()
{
    PParam original;
    fillReadableFixture(original);
    PParam read;
    QVERIFY(read.loadTestReport(write(original.testReportLines())));
    // The reader leaves the type at 0, and a record of type 0 prints no lines, so the type has to
    // be set before the report is printed again.
    read.setProgramType(ptTELV);
    QStringList expected = original.testReportLines();
    // A version is read as one word: "FW 3.14.159 build 2718" keeps "FW", and "IMU fw 2.7" in the
    // next line keeps "IMU".
    expected[1] = QStringLiteral("Integrated device s/n: TLV00042 firmware version: FW");
    expected[2] = QStringLiteral("*IMU: MC s/n IMU77 firmware version: IMU");
    // The fixture's 25.50 and 26.75 are read as whole numbers, 26 and 27, and then printed with
    // two decimals again.
    expected[kDeviceLines + 15] = QStringLiteral("   Gyro scale estimation (ppm)__________ enabled Sw_k_init = 26.00 Sw_k = 27.00");
    const QStringList actual = read.testReportLines();
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
    // The older byte of the time keeps what fits of it.
    QCOMPARE(read.u16(1513), quint16(300));
    QCOMPARE(read.u8(1569), quint8(255));

    // The fixture's own serial number holds a hyphen.
    fillReportFixture(original, ptTELV);
    QVERIFY(!read.loadTestReport(write(original.testReportLines())));
}

// A line of the fixture's report replaced (or, with an empty line number list, the report cut
// after `line` lines; with "insert", a line put in before it), the result and values by offset.
void TstTestReportReader::editedLines_data()
{
    // Line numbers count from 1 here, as in the reader's messages. The checks look at the record
    // after the load, also when the report is refused.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("checks");

    const QString R = QStringLiteral("replace");
    // Stands for the 41 blanks at the start of a continuation line.
    const QString C = QString(41, QLatin1Char(' '));
    const int k = kDeviceLines; // filter, sensor and calibration lines follow

    QTest::newRow("unchanged") << 1 << R << base()[0] << true << "2204:u8=46 2443:u16=2345";
    // The title is searched for within the line, so text before it does no harm. The next row
    // shows the same for text after the last value.
    QTest::newRow("text before a title")
        << 10 << R << "xx " + base()[9] << true << "20:u16=45";
    QTest::newRow("text after the last value") << 10 << R << base()[9] + " s" << true << "20:u16=45";
    QTest::newRow("serial number with a hyphen")
        << 2 << R << "Integrated device s/n: TLV-0042 firmware version: FW" << false << "";
    // A serial number is taken as word characters and must be followed by the next title. After
    // "IMU" the point stands in the way, so the line does not match.
    QTest::newRow("serial number with a point")
        << 3 << R << "*IMU: MC s/n IMU.77 firmware version: IMU" << false << "";
    // The version is the last value of its line. Reading ends at the point, and what follows
    // counts as trailing text: "1" is kept and the line accepted.
    QTest::newRow("firmware 1.2 keeps 1")
        << 2 << R << "Integrated device s/n: TLV00042 firmware version: 1.2" << true << "2289:txt=1 2040:txt=TLV00042";
    QTest::newRow("no serial number") << 2 << R << "Integrated device s/n:  firmware version: " << true << "2040:txt= 2289:txt=";
    // One day and two hours later than 1 January 01:00 in local time, so it gives 25570 and the
    // same fraction as the next row's date.
    QTest::newRow("header date")
        << 1 << R << "P7   Test report Date\\Time 02.01.1970 03:00:00, GPS reference week number 65535" << true
        << "2204:u8=7 2443:u16=65535 2156:f64=25570.166666667";
    // 1 January 1970 01:00 UTC is day 25569 + 1/24 + 0.125.
    QTest::newRow("header date, local time 2 hours ahead")
        << 1 << R << "P7   Test report Date\\Time 01.01.1970 03:00:00, GPS reference week number 1" << true
        << "2156:f64=25569.166666667";
    // A date that cannot be parsed counts as one second before the start of 1970: 25569 + 0.125 -
    // 1/86400 = 25569.124988426. The line is still accepted.
    QTest::newRow("header date that is no date")
        << 1 << R << "P7   Test report Date\\Time 32.13.2025 25:00:00, GPS reference week number 1" << true
        << "2156:f64=25569.124988426";
    // The week number is part of the header that the reader expects, so the compact header fails.
    QTest::newRow("header without week") << 1 << R << "P46   Test report Date\\Time 21.01.2025 17:00:00" << false << "";
    QTest::newRow("external sensor OBD-Link") << 6 << R << "*External sensor: OBD-Link" << true << "2446:u8=1";
    QTest::newRow("external sensor Encoder") << 6 << R << "*External sensor: Encoder" << true << "2446:u8=2";
    // The set is read as hexadecimal: a0 is 160.
    QTest::newRow("sensor set in hex") << 7 << R << "Device type and Sensors set_____________ KRY a0" << true
                                       << "644:u8=0 655:u8=160";
    // The text starts with "IMU", which is a name of its own with code 5. The longer one must win
    // and give 7.
    QTest::newRow("algorithm IMU & GNSS") << 8 << R << "Algorithm type__________________________ IMU & GNSS" << true
                                          << "952:u8=7";
    QTest::newRow("algorithm IMU") << 8 << R << "Algorithm type__________________________ IMU" << true << "952:u8=5";
    // Scaled values are rounded, not cut: 0.125 times 100 is 12.5 and becomes 13. The second value
    // is scaled by 1000, so 0.039 becomes 39.
    QTest::newRow("0.125 on x100 gives 13")
        << 11 << R << "Orientation filtering and extrapolation_ 0.125 hk_ext = 0.039" << true << "665:u8=13 943:u8=39";
    QTest::newRow("kA 0.0200 and 1.50")
        << 13 << R << "Azimuth filter gain, rad/s kA___________ 0.0200 1.50" << true << "210:f32=0.02 1259:u16=150";
    // Missing numbers after a matching title are taken as 0 and do not make the line fail.
    QTest::newRow("empty number captures store 0")
        << 13 << R << "Azimuth filter gain, rad/s kA___________ " << true << "210:f32=0 1259:u16=0";
    // The number is 1e40, beyond the largest float of about 3.4e38. The next row goes to the other
    // end: 1e-61 is too small for a float and is stored as 0.
    QTest::newRow("float beyond its range refused")
        << 12 << R << "VGyro filter gain, rad/s/(m/s2) kG______ 1" + QString(40, QLatin1Char('0')) << false << "";
    QTest::newRow("float below its range is 0")
        << 12 << R << "VGyro filter gain, rad/s/(m/s2) kG______ 0." + QString(60, QLatin1Char('0')) + "1" << true << "202:f32=0";
    QTest::newRow("gain 12") << 14 << R << "VGyro correction rate, rad/s wcG_max____ 0.0625 wcG_max_gain = 12" << true
                             << "206:f32=0.0625 963:u8=12";
    QTest::newRow("gain -3") << 15 << R << "Azimuth correction rate, rad/s wcA_max__ 0.5000 wcA_max_gain = -3" << true
                             << "964:i8=-3";
    // A 16-bit field takes the signed and the unsigned range together, from -32768 to 65535, and
    // stores the bits. The rows that follow try both ends and the first number beyond each.
    QTest::newRow("16 bits: 65535") << 29 << R << "Gyro drift estimation___________________ T_Wdr = 65535   dt_GE = 10.14   dK_id_GE = 21.50"
                                    << true << "910:u16=65535";
    QTest::newRow("16 bits: -32768") << 29 << R << "Gyro drift estimation___________________ T_Wdr = -32768   dt_GE = 10.14   dK_id_GE = 21.50"
                                     << true << "910:i16=-32768";
    QTest::newRow("16 bits: 65536 refused")
        << 29 << R << "Gyro drift estimation___________________ T_Wdr = 65536   dt_GE = 10.14   dK_id_GE = 21.50" << false << "";
    QTest::newRow("16 bits: -32769 refused")
        << 29 << R << "Gyro drift estimation___________________ T_Wdr = -32769   dt_GE = 10.14   dK_id_GE = 21.50" << false << "";
    // Too long even for a 64-bit integer. It must be refused, not wrapped into a number that
    // happens to fit.
    QTest::newRow("integer beyond 64 bits refused")
        << 29 << R << "Gyro drift estimation___________________ T_Wdr = 99999999999999999999999   dt_GE = 10.14   dK_id_GE = 21.50"
        << false << "";
    QTest::newRow("-0.125 on x100 gives -12")
        << 50 << R << "   Heading correction___________________ Alpha_gps = -0.125 Beta_gps = 90.00 ro_GPS_second = 1.11 2.22 -3.33 Ant_baseline_set = 23"
        << true << "1468:i16=-12 1470:i16=9000";
    // An 8-bit field likewise takes -128 to 255. -1.28 gives -128 and 2.55 gives 255, the two
    // ends; 2.56 and -1.29 in the next rows lie one step outside.
    QTest::newRow("signed 8 bits") << 47 << R << "Camera extrinsic clb parameters (deg)___ Teta_x = -1.28   Teta_y = 2.55   Teta_z = 0"
                                   << true << "2031:i8=-128 2032:u8=255 2033:u8=0";
    QTest::newRow("8 bits: 2.56 x100 refused")
        << 47 << R << "Camera extrinsic clb parameters (deg)___ Teta_x = -1.28   Teta_y = 2.56   Teta_z = 0" << false << "";
    QTest::newRow("8 bits: -1.29 x100 refused")
        << 47 << R << "Camera extrinsic clb parameters (deg)___ Teta_x = -1.29   Teta_y = 2.55   Teta_z = 0" << false << "";
    // The writer prints zeros here, but other numbers are accepted. The titles must be right, as
    // the next two rows show.
    QTest::newRow("lines 43 and 44 with other numbers")
        << 43 << R << C + "RefFrame_Manual = 5   MinInliers = -7   StrongMatchFraction = 0.25   MaxTrackingFailures = 9" << true << "";
    QTest::newRow("line 43 with another title")
        << 43 << R << C + "RefFrame_Auto = 0   MinInliers = 0   StrongMatchFraction = 0   MaxTrackingFailures = 0" << false << "";
    QTest::newRow("line 44 with another title") << 44 << R << C + "OH_corrH = 0   OH_corrQ = 0   OH_corrP0 = 0" << false << "";
    // The word ext_info may stand between the receiver type and Fgps. Its presence stores 1 at
    // offset 1529, and its absence, in the next row, 0.
    QTest::newRow("ext_info present")
        << 49 << R << "GNSS receiver___________________________ enabled receiver_type = 4 ext_info Fgps = 10 ro_GPS = 0.50 -0.60 0.70 PDP_filter = 14"
        << true << "1529:u8=1 1588:u8=10 1587:u8=1";
    QTest::newRow("ext_info absent")
        << 49 << R << "GNSS receiver___________________________ disabled receiver_type = 4 Fgps = 10 ro_GPS = 0.50 -0.60 0.70 PDP_filter = 14"
        << true << "1529:u8=0 1588:u8=10 1587:u8=0 1570:i16=50 1572:i16=-60";
    // Both coefficient lines are replaced, since they must be of the same form. Values above 32767
    // and negative ones share the same 16-bit storage, and the last two go to 1508 and 1510.
    QTest::newRow("BMP280 lines")
        << 52 << QStringLiteral("bmp280")
        << C + "dig_T1 = 27504 dig_T2 = 26435 dig_T3 = -1000 dig_P1 = 36477 dig_P2 = -10685" << true
        << "1589:u16=27504 1591:u16=26435 1593:i16=-1000 1595:u16=36477 1597:i16=-10685 1599:u16=3024 1601:u16=2855 "
           "1603:u16=140 1605:i16=-7 1607:u16=15500 1609:i16=-14600 1508:u16=6000 1510:u16=0";
    // The line before it still has the AC names, so a second line of the other form does not
    // belong to it.
    QTest::newRow("BMP180 then BMP280")
        << 53 << R << C + "dig_P3 = 3024 dig_P4 = 2855 dig_P5 = 140 dig_P6 = -7 dig_P7 = 15500 dig_P8 = -14600 dig_P9 = 6000 dig_P10 = 0"
        << false << "";
    // 40000 is stored as it is, above the signed range. Offset 1508 stays 0 because this form has
    // no coefficients for it.
    QTest::newRow("coefficient above 32767")
        << 52 << R << C + "AC1 = 408 AC2 = -72 AC3 = -14383 AC4 = 40000 AC5 = 32757" << true << "1595:u16=40000 1508:u16=0";
    QTest::newRow("coefficient above 65535")
        << 52 << R << C + "AC1 = 408 AC2 = -72 AC3 = -14383 AC4 = 65536 AC5 = 32757" << false << "";
    QTest::newRow("SINS time 60") << 58 << R << "Max time of SINS auto mode (s)__________ t_INS_max = 60" << true
                                  << "1569:u8=60 1513:u16=60";
    // The word holds 300, and the older byte holds 255, the most it can.
    QTest::newRow("SINS time 300") << 58 << R << "Max time of SINS auto mode (s)__________ t_INS_max = 300" << true
                                   << "1569:u8=255 1513:u16=300";
    QTest::newRow("SINS time 65536") << 58 << R << "Max time of SINS auto mode (s)__________ t_INS_max = 65536" << false << "";
    // Sa is kept in steps of 0.0001 in one byte, so 0.0123 gives 123. Sa_rtk is kept in millionths
    // in two bytes, so 0.065535 gives 65535.
    QTest::newRow("Sa 0.0123 gives 123")
        << k + 3 << R << "   Accelerometer noise (m/s2)___________ STDa = 0.4375 Sa = 0.0123 Sa_rtk = 0.065535" << true
        << "1550:u8=123 1348:u16=65535";
    // 0.03 would be 300 in steps of 0.0001, too much for the byte.
    QTest::newRow("Sa 0.03 refused")
        << k + 3 << R << "   Accelerometer noise (m/s2)___________ STDa = 0.4375 Sa = 0.03 Sa_rtk = 0.065535" << false << "";
    QTest::newRow("kR_coord 300 refused")
        << k + 8 << R << "   Coeff. increasing noises variation___ kR_coord = 300 kR_V = 75 kR_Ku = 76 kR_coord_rtk = 53 kR_V_rtk = 54 kR_Ku_rtk = 55"
        << false << "";
    QTest::newRow("kR_coord 40000 refused")
        << k + 8 << R << "   Coeff. increasing noises variation___ kR_coord = 40000 kR_V = 75 kR_Ku = 76 kR_coord_rtk = 53 kR_V_rtk = 54 kR_Ku_rtk = 55"
        << false << "";
    QTest::newRow("unsigned 16 bits above 32767")
        << k + 20 << R << C + "Heave_var = 17 T_LP_alt = 12.34 Wave_sensor_mode = 16 WS_reset_period = 40000" << true
        << "1345:u16=40000 1420:u16=1234";
    // The flag is stored reversed: "enabled" gives 0 at offset 1498. In the next row "enabled"
    // gives 1 at offset 1269.
    QTest::newRow("heading estimation enabled, Sw_alpha 0.50")
        << k + 15 << R << "   Heading misalignment estimation______ enabled Sw_alpha = 0.50" << true << "1498:u8=0 1496:u8=50";
    // Read as whole numbers with halves rounded upwards, so 12.5 gives 13 and -12.5 gives -12.
    QTest::newRow("Sw_k_init 12.5 and Sw_k -12.5")
        << k + 16 << R << "   Gyro scale estimation (ppm)__________ enabled Sw_k_init = 12.5 Sw_k = -12.5" << true
        << "1269:u8=1 1270:f32=13 1274:f32=-12";
    // The number ends at the "e". As the last value of the line it leaves "e-05" as trailing text,
    // so 1 is stored. In the next row a title has to follow the number, and the same spelling
    // fails.
    QTest::newRow("exponent in the last capture reads 1")
        << k + 17 << R << "   AHRS KF parameters___________________ e0 = 0.5625 koef_Sigma_Acc = 47 koef_Sigma_Mag = 1e-05" << true
        << "723:u8=1";
    QTest::newRow("exponent before a title fails")
        << k + 17 << R << "   AHRS KF parameters___________________ e0 = 1e-05 koef_Sigma_Acc = 47 koef_Sigma_Mag = 48" << false << "";
    // The three ro_tp values keep their sign in hundredths, while fh_LP uses the whole unsigned
    // range: 655.35 gives 65535.
    QTest::newRow("ro_tp signed x100")
        << k + 19 << R << "Heave calculation_______________________ fh_HP = 0.28 fh_LP = 655.35 ro_tp = -1.25 0.00 3.10 Power_fft_min = 26 Power_fft_HSS = 25 F_fft = 0.27 T0_heave = 18"
        << true << "1576:i16=-125 1578:i16=0 1580:i16=310 1583:u16=65535";
    // In binary 0.29 * 100 comes out just below 29. Cutting off the decimals would store 28, so
    // the value must be rounded.
    QTest::newRow("PV point 0.29 gives 29")
        << k + 22 << R << "PV measuring point, m___________________ 0.29   -0.20   0.30" << true << "1437:i16=29 1439:i16=-20";
    QTest::newRow("IMU Average") << k + 23 << R << "Sensors output axes_____________________ IMU Average" << true
                                 << "975:u8=1 976:u8=1";
    QTest::newRow("Object Incremental") << k + 23 << R << "Sensors output axes_____________________ Object Incremental" << true
                                        << "975:u8=0 976:u8=2";
    QTest::newRow("nominal temperature -5")
        << k + 25 << R << "Nominal temperature (code)______________ -5   100   -200   300   32767   -32768   1   2   3" << true
        << "10:u16=65531 482:u16=100 490:i16=-32768 492:i16=1";
    // Reading a matrix row stops at the first text that is no number. The elements from there on
    // become 0, even though "2.0" follows.
    QTest::newRow("row 1.5 nan 2.0") << k + 30 << R << "1.5 nan 2.0" << true << "2048:f32=1.5 2052:f32=0 2056:f32=0";
    // A leading plus is not taken as part of a number, so the whole row becomes 0.
    QTest::newRow("row with a leading plus") << k + 30 << R << "+1.5 2.0 3.0" << true << "2048:f32=0 2052:f32=0 2056:f32=0";
    // An empty row clears its three elements and no others: the next row, from offset 2072 on,
    // keeps its value.
    QTest::newRow("empty matrix row") << k + 31 << R << "" << true << "2060:f32=0 2064:f32=0 2068:f32=0 2072:f32=0.0625";
    // Rows are told apart by position alone. Those before the inserted line keep their values, the
    // row that meets the empty line becomes 0, and the report fails once a later line is no longer
    // in its place.
    QTest::newRow("extra empty line among B_c rows")
        << k + 35 << QStringLiteral("insert") << "" << false << "274:f32=4.125 286:f32=0 94:f32=0";
    QTest::newRow("InitClbType") << k + 58 << R << "Soft-iron correction matrices (InitClbType = 12)" << true << "1617:u8=12";
    QTest::newRow("calibration 3 12 1") << k + 68 << R << "Calibration type, points, success_______ 3  12  1" << true
                                        << "718:u8=3 719:u8=12 720:u8=1";
    // The type is read as two hexadecimal digits, so 0a is 10 and 83 in the next row is 131.
    QTest::newRow("calibration type 0a") << k + 68 << R << "Calibration type, points, success_______ 0a  12  1" << true
                                         << "718:u8=10";
    QTest::newRow("calibration type 83") << k + 68 << R << "Calibration type, points, success_______ 83  12  1" << true
                                         << "718:u8=131";
    // Two blanks must separate the three numbers, as the writer prints them.
    QTest::newRow("calibration single blanks") << k + 68 << R << "Calibration type, points, success_______ 3 12 1" << false << "";
    QTest::newRow("thermo type alone") << k + 124 << R << "2" << true << "889:u8=2";
    // The number may follow other text on the line, but without a number the line is refused, as
    // the next row shows.
    QTest::newRow("thermo type in words") << k + 124 << R << "type 3" << true << "889:u8=3";
    QTest::newRow("thermo type empty") << k + 124 << R << "" << false << "";
    QTest::newRow("report ends after line 124")
        << k + 124 << QStringLiteral("cut") << "" << true << "889:u8=3 586:f32=0 590:f32=0 606:f32=0";
    QTest::newRow("report ends before line 124") << k + 123 << QStringLiteral("cut") << "" << false << "";
    QTest::newRow("report ends within the device lines") << 30 << QStringLiteral("cut") << "" << false << "";
    // The layout has 192 lines. Whatever follows them is ignored.
    QTest::newRow("lines after the last are not read") << 192 << QStringLiteral("append") << "junk" << true << "";
}

void TstTestReportReader::editedLines()
{
    QFETCH(int, line);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, checks);

    // Works on a copy, since the base report is shared by all cases.
    QStringList lines = m_base;
    if (edit == QLatin1String("replace")) {
        lines[line - 1] = text;
    } else if (edit == QLatin1String("bmp280")) {
        // The second coefficient line belongs to the first one's form, so this edit replaces the
        // next line as well.
        lines[line - 1] = text;
        lines[line] = QString(41, QLatin1Char(' '))
                      + "dig_P3 = 3024 dig_P4 = 2855 dig_P5 = 140 dig_P6 = -7 dig_P7 = 15500 dig_P8 = -14600 dig_P9 = 6000 dig_P10 = 0";
    } else if (edit == QLatin1String("insert")) {
        lines.insert(line - 1, text);
    } else if (edit == QLatin1String("cut")) {
        lines = lines.mid(0, line);
    } else if (edit == QLatin1String("append")) {
        lines << text;
    }
    PParam p;
    QString error;
    QCOMPARE(p.loadTestReport(write(lines), &error), ok);
    // Checked before the error text and for refused reports too: values stored before the failing
    // line stay in the record.
    const QString wrong = checkValues(p, checks);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The reason names the first line that is wrong: the replaced line itself, or one the cut
    // report lacks.
    if (!ok && edit == QLatin1String("replace")) {
        const QString at = QStringLiteral(": line %1").arg(line);
        QVERIFY2(error.contains(at + QLatin1Char(' ')) || error.contains(at + QLatin1Char(':')), qPrintable(error));
    } else if (!ok && edit == QLatin1String("cut")) {
        QVERIFY2(error.contains(QLatin1String(" ends before line ")), qPrintable(error));
    }
}

void TstTestReportReader::reasons_data()
{
    // Unlike editedLines, these cases give the whole message that follows the file name.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    const QString R = QStringLiteral("replace");
    QTest::newRow("another title")
        << 44 << R << QString(41, QLatin1Char(' ')) + "OH_corrH = 0   OH_corrQ = 0   OH_corrP0 = 0"
        << ": line 44 is not the line a test report has there.";
    QTest::newRow("a value beyond its field")
        << 29 << R << "Gyro drift estimation___________________ T_Wdr = 65536   dt_GE = 10.14   dK_id_GE = 21.50"
        << ": line 29: \"65536\" does not fit T_Wdr.";
    // The type of thermo compensation is the last line read.
    QTest::newRow("cut before the thermo type") << kDeviceLines + 123 << QStringLiteral("cut") << QString()
                                                << " ends before line 182 of a test report.";
    // With 65536 characters the line reaches the limit, so it is refused for its length before its
    // title matters.
    QTest::newRow("a line longer than any report line")
        << 3 << R << QString(64 * 1024, QLatin1Char('x')) << ": line 3 is longer than any line of a test report (65536 bytes).";
}

// A refused report says why: the file and the first line that is wrong.
void TstTestReportReader::reasons()
{
    QFETCH(int, line);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, why);
    QStringList lines = m_base;
    if (edit == QLatin1String("cut"))
        lines = lines.mid(0, line);
    else
        lines[line - 1] = text;
    const QString name = write(lines);
    PParam p;
    QString error;
    QVERIFY(!p.loadTestReport(name, &error));
    // The message starts with the file's name as it was given, directly followed by the reason.
    QCOMPARE(error, name + why);
}

void TstTestReportReader::otherProgramTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("ptIMU") << int(ptIMU);
    QTest::newRow("ptMRU") << int(ptMRU);
    QTest::newRow("ptWS") << int(ptWS);
    QTest::newRow("ptINS") << int(ptINS);
    QTest::newRow("ptPelmar") << int(ptPelmar);
}

// The header without the week number fails on line 1, the navigation layout on line 7; neither
// stores anything past the failing line.
void TstTestReportReader::otherProgramTypes()
{
    QFETCH(int, type);
    PParam original;
    fillReportFixture(original, quint8(type));
    const QStringList lines = original.testReportLines();
    // An empty report would be refused as well, but for ending too early, and the test would say
    // nothing about the other layouts.
    QVERIFY(!lines.isEmpty());
    PParam p;
    QVERIFY(!p.loadTestReport(write(lines)));
    QCOMPARE(p.u16(18), quint16(0)); // f_out comes after line 7
}

void TstTestReportReader::unopenableFile()
{
    PParam filled;
    fillReadableFixture(filled);
    // Fills the parameters derived from the matrix too, so the comparison at the end also covers
    // bytes that come from calculation.
    filled.setGyroMatrix(filled.floatMatrix(ParamOffset::N_c, 3, 3));
    // A copy of the whole image, taken before the first attempt to load.
    const P_ParamImage before = filled.image;
    const QString missing = m_dir.filePath(QStringLiteral("missing.amd"));
    QString error;
    QVERIFY(!filled.loadTestReport(missing, &error));
    QCOMPARE(error, missing + QStringLiteral(" does not exist."));
    // A folder and an empty name are refused as well. Each call gets the same record, so the one
    // comparison below covers all three.
    QVERIFY(!filled.loadTestReport(m_dir.path()));
    QVERIFY(!filled.loadTestReport(QString()));
    QVERIFY(std::memcmp(before.data(), filled.image.data(), kParamImageSize) == 0);
}

void TstTestReportReader::namedFiles_data()
{
    // The half report is cut inside a line, which the reason names (its number follows the cut);
    // the sparse file's first line runs into its 4 GiB of zeros.
    oddfiles::addRowsWithReasons({QString(),
                                  " ends before line 1 of a test report.",
                                  ": line ",
                                  ": line 1 is longer than any line of a test report (65536 bytes).",
                                  " is a folder, not a file.",
                                  " is not a plain file (a pipe, a socket or a device).",
                                  QString()});
}

// Whatever the operator names comes back at once: a pipe or a folder is not opened, a line
// longer than any report line ends the reading (the sparse file holds no line end in its
// 4 GiB). A file that is never opened leaves the record as it was.
void TstTestReportReader::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    QFETCH(QString, why);
    const oddfiles::Kind k = oddfiles::Kind(kind);
    const QString written = write(m_base);
    QFile report(written);
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    // The reference is the same report read from an ordinary file into an empty record.
    PParam expected;
    QVERIFY(expected.loadTestReport(written));

    const QString path = m_dir.filePath(QStringLiteral("named-%1.amd").arg(kind));
    // The sparse file starts with just 20 bytes of the report, so its first line has no end before
    // the zeros.
    QVERIFY(oddfiles::make(k, path, k == oddfiles::Kind::Sparse ? bytes.left(20) : bytes));
    PParam p;
    // The record is filled beforehand. For a refused file that shows whether it was touched, and
    // for an accepted one the load must replace all of it to equal the reference.
    fillReadableFixture(p);
    const P_ParamImage before = p.image;
    QElapsedTimer clock;
    clock.start();
    QString error;
    QCOMPARE(p.loadTestReport(path, &error), taken);
    // A refusal comes before anything is read: at once, on any machine.
    if (!taken) {
        // A generous limit: reading through 4 GiB or waiting on a pipe would go beyond it.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY2(error.startsWith(path + why), qPrintable(error));
    }
    if (taken)
        QCOMPARE(firstDifference(p, expected), QString());
    else if (k == oddfiles::Kind::Folder || k == oddfiles::Kind::Fifo)
        QVERIFY(std::memcmp(before.data(), p.image.data(), kParamImageSize) == 0);
}

// The derived gyro, accelerometer and magnetometer parameters follow the matrices only after a
// report that was read whole.
void TstTestReportReader::falseSkipsMatrixSetters()
{
    PParam p;
    // First a whole report, to show that the derived values do become non-zero. Without that, the
    // zeros checked below would prove nothing.
    QVERIFY(p.loadTestReport(write(m_base)));
    QVERIFY(p.f32(ParamOffset::R_cm0) != 0.0f);
    QVERIFY(p.f32(ParamOffset::K_cm0) != 0.0f);
    QVERIFY(p.f32(ParamOffset::M_cm0) != 0.0f);

    QStringList lines = m_base;
    lines[kDeviceLines + 123] = QString(); // the thermo compensation type, after the matrices
    QVERIFY(!p.loadTestReport(write(lines)));
    QCOMPARE(p.f32(ParamOffset::N_c), 1.25f); // stored before the failing line
    // The offsets are scaled and constant parts for all three sensors. They stay 0 because the
    // setters run after the last needed line has been accepted.
    for (int offset : {int(ParamOffset::R_cp), int(ParamOffset::R_cm0), int(ParamOffset::K_cp), int(ParamOffset::K_cm0),
                       int(ParamOffset::M_cp), int(ParamOffset::M_cm0)})
        QCOMPARE(p.f32(offset), 0.0f);
}

void TstTestReportReader::badInput_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    const QString tooLong = QStringLiteral(": line 1 is longer than any line of a test report (65536 bytes).");
    QTest::newRow("empty file") << QByteArray() << " ends before line 1 of a test report.";
    // The length is passed because the bytes include zeros, at which a plain C string would end.
    // The first line ends at the sixth byte and has no title.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x80\n\x00\x00", 8).repeated(100)
                            << ": line 1 is not the line a test report has there.";
    // 300 KiB without a line end: the reading must stop at the limit instead of collecting the
    // whole line.
    QTest::newRow("one long line") << QByteArray(300 * 1024, 'P') << tooLong;
    QTest::newRow("long lines") << (QByteArray(100 * 1024, 'x') + '\n').repeated(3) << tooLong;
    // The date is any 19 characters, so the title is taken and the report ends after it.
    QTest::newRow("invalid UTF-8 in a title")
        << QByteArray("P46   Test report Date\\Time \xff\xfe.01.2025 17:00:00, GPS reference week number 1\n")
        << " ends before line 2 of a test report.";
}

void TstTestReportReader::badInput()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const QString name = m_dir.filePath(QStringLiteral("bad.amd"));
    QFile f(name);
    // All rows use the same file name, so the content of the row before must be cut off.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
    // Closing writes out the buffered bytes before the reader opens the file.
    f.close();
    PParam p;
    QString error;
    QVERIFY(!p.loadTestReport(name, &error));
    QCOMPARE(error, name + why);
}

// Words with accented letters pass through the system encoding and back into 8-bit text.
void TstTestReportReader::accentedWords()
{
    PParam original;
    fillReadableFixture(original);
    // Three letters and five zero bytes cover the field's full width of eight, so nothing of the
    // fixture's text is left behind them.
    original.setBytes(2331, QByteArray("\xc9t\xe9", 3) + QByteArray(5, '\0')); // "Été" in 8 bits
    PParam read;
    QVERIFY(read.loadTestReport(write(original.testReportLines())));
    // Compares all eight bytes, so the zeros after the word must come back as well.
    QCOMPARE(read.bytes(2331, 8), original.bytes(2331, 8));
}

// Runs the tests under a QCoreApplication, without a display. The moc include below belongs to the
// Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TstTestReportReader)
#include "tst_testreportreader.moc"
