// The text export: header literals and line cells of the AHRS and IMU formats, the switches
// that change them, the shared groups, and the ADC, calibration-report and packet titles.
#include "decoding/pdata.h"
#include "export/pdatafieldnames.h"
#include "export/textcolumns.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The group literals as the column rules quote them.
const QString kAttitude = "        Heading          Pitch           Roll";
// Each title is right-aligned in fifteen characters, so the blanks are part of the expected text.
// This literal already ends with the three magnetometer titles. kRates and kGyros stop after the
// accelerometers and need kMagn added where a format has them.
const QString kCodes = "         Gyro_X         Gyro_Y         Gyro_Z          Acc_X          Acc_Y          Acc_Z"
                       "         Magn_X         Magn_Y         Magn_Z";
const QString kRates = "         Rate_X         Rate_Y         Rate_Z          Acc_X          Acc_Y          Acc_Z";
const QString kGyros = "         Gyro_X         Gyro_Y         Gyro_Z          Acc_X          Acc_Y          Acc_Z";
const QString kMagn = "         Magn_X         Magn_Y         Magn_Z";
const QString kShockShot = "          Shock           Shot";
const QString kReserved12 = "      Reserved1      Reserved2";
// The USW title fills fifteen characters, but its line cell takes 22: five blanks, eight digits, a
// blank, eight digits. Formats that put more columns after it, or end with blanks, add seven
// blanks to the header to make up the difference.
const QString kStatusVdd = "    Temperature            Vdd      USW (L/H)";
const QString kStatusVinp = "    Temperature           Vinp      USW (L/H)";
const QString kAirData = "      Air_Speed         N_Wind         E_Wind     N_Wind_STD     E_Wind_STD        Ext_Lat"
                         "       Ext_Long        Ext_Alt    Ext_Lat_STD   Ext_Long_STD    Ext_Alt_STD";

struct Fixture
{
    // param must stay declared before data. Members are built in declaration order and destroyed
    // in reverse, so the record exists for as long as data holds its address.
    PParam param;
    PData data{&param, nullptr};

    // The two bytes are written after data has been built, so the exporter has to find them
    // through its pointer to param. Both values must fit in eight bits.
    Fixture(int format, int programType)
    {
        param.setU8(ParamOffset::outputDataFormat, quint8(format));
        param.setU8(ParamOffset::programType, quint8(programType));
    }
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. A renamed test must have its _data slot renamed with it, or its QFETCH
// calls find no columns.
class TstTextExport : public QObject
{
    Q_OBJECT

private slots:
    void cellForms_data();
    void cellForms();
    void cellsMatchQt();
    void headers_data();
    void headers();
    void lines_data();
    void lines();
    void sameTextsForTwins();
    void conditionalGroups_data();
    void conditionalGroups();
    void everyNameResolves();
    void adcTexts();
    void calibrationReportLine();
    void packetTitles();
};

// The value column is a double for every form, and cellForms() casts it to the integer type the
// form needs. Values for the integer forms must therefore be whole numbers that a double holds
// exactly, such as 4294967295.
void TstTextExport::cellForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // 0.125 is exact in binary, so this is a real tie: rounding half to even would give 0.12,
    // while the expected text rounds away from zero.
    QTest::newRow("half rounds up") << "f15.2" << 0.125 << "           0.13";
    QTest::newRow("minus zero") << "f15.2" << -0.0 << "           0.00";
    QTest::newRow("negative heading") << "f15.2" << -5.5 << "          -5.50";
    QTest::newRow("no decimals, no point") << "f15.0" << 101325.0 << "         101325";
    // The width is a minimum. Fourteen digits, the point and two decimals make 17 characters, and
    // none are cut off to fit fifteen.
    QTest::newRow("too wide grows") << "f15.2" << 12345678901234.5 << "12345678901234.50";
    QTest::newRow("NaN") << "f15.2" << std::nan("") << "            nan";
    QTest::newRow("general small") << "g15" << 101325.0 << "         101325";
    // The general form keeps six significant digits. 101325 has exactly six and stays plain, while
    // 1234567 has seven and turns to an exponent.
    QTest::newRow("general large") << "g15" << 1234567.0 << "    1.23457e+06";
    QTest::newRow("binary byte") << "b8" << 5.0 << "00000101";
    QTest::newRow("signed") << "i15" << -5.0 << "             -5";
    QTest::newRow("unsigned 32") << "u15" << 4294967295.0 << "     4294967295";
}

void TstTextExport::cellForms()
{
    QFETCH(QString, form);
    QFETCH(double, value);
    QFETCH(QString, text);
    QString out;
    // The decimals are the text after the point: in "f15.2" the character at index 4 is the 2. The
    // fifteen in the form name is not parsed, as the width is passed as a constant.
    if (form.startsWith('f'))
        TextCell::fixed(out, value, 15, form.mid(4).toInt());
    else if (form == "g15")
        TextCell::general(out, value, 15);
    else if (form == "b8")
        TextCell::binary(out, quint64(value), 8);
    else if (form == "i15")
        TextCell::integer(out, qint64(value), 15);
    else
        TextCell::unsignedInt(out, quint64(value), 15);
    QCOMPARE(out, text);
    // The cells give the text QString::arg gives.
    if (form.startsWith('f'))
        QCOMPARE(out, QString("%1").arg(value, 15, 'f', form.mid(4).toInt(), QLatin1Char(' ')));
}

// The cells are worked without Qt; over a broad seeded sample they must give Qt's own bytes:
// every magnitude, exact halves, values that round to zero from below, tiny and huge values.
void TstTextExport::cellsMatchQt()
{
    // The fixed seed makes every run use the same values, so a failure can be repeated.
    QRandomGenerator g(4242);
    // These cases sit at edges: 9.5 with no decimals carries into a new digit, -1e-300 rounds to
    // zero from below, 5e-324 is the smallest double, and 1e21 no longer fits in 64 bits.
    QVector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, -0.125, 0.375, 1.0 / 1024, -1e-300,
                              5e-324, 1e15, 1e17, 1e18, -1e19, 1e21, 123456789012345678.0, 9.5, 99.995, 0.045,
                              std::nan(""), -std::nan(""), qInf(), -qInf(), 4294967295.0, -2147483648.0};
    for (int i = 0; i < 5000; ++i) {
        // Random bits taken as a double spread over all exponents, so the sample also reaches very
        // large and very small values that a uniform range would hardly ever give.
        quint64 bits = g.generate64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values << v;
        // Decoded values: integers over powers of ten, and exact binary fractions (ties).
        const qint64 code = qint64(g.generate64() >> g.bounded(64));
        // The shift of 0 to 63 bits varies the length of code, which is then divided by 1 up to
        // 1e9. The ldexp values are exact binary fractions: 3 scaled by -3 is 0.375, a true tie at
        // two decimals. The last value runs through magnitudes from about 1e-12 to 1e19 with
        // either sign.
        values << double(code) / std::pow(10.0, g.bounded(10)) << std::ldexp(double(qint32(g.generate())), -g.bounded(40))
               << (g.bounded(2) ? -1 : 1) * g.generateDouble() * std::pow(10.0, g.bounded(-12, 20));
    }
    // Hundreds of thousands of cells: one pattern and one output string serve them all (each
    // cell is emptied before it is made), so the sample costs no allocation it does not need.
    const QString pattern = QStringLiteral("%1");
    QString out;
    for (double v : values) {
        for (int p = 0; p <= 12; ++p) {
            // resize(0) keeps the buffer for the next cell, where clear() would give it up.
            out.resize(0);
            TextCell::fixed(out, v, 15, p);
            const QString qt = pattern.arg(v, 15, 'f', p, QLatin1Char(' '));
            // The message is built only on a mismatch. Seventeen significant digits identify the
            // double exactly, so the failing value can be put back into a test.
            if (out != qt)
                QFAIL(qPrintable(QString("%1 f15.%2: %3, Qt gives %4").arg(v, 0, 'g', 17).arg(p).arg(out, qt)));
        }
    }
    QString s, u, b, x;
    for (int i = 0; i < 20000; ++i) {
        const qint64 v = qint64(g.generate64() >> g.bounded(64)) * (g.bounded(2) ? -1 : 1);
        for (QString *cell : {&s, &u, &b, &x})
            cell->resize(0);
        TextCell::integer(s, v, 15);
        // A negative v wraps to a large unsigned number, -1 becoming 18446744073709551615. That
        // makes the unsigned, binary and hex cells outgrow their widths of 15, 8 and 6, so growth
        // is compared with Qt here too.
        TextCell::unsignedInt(u, quint64(v), 15);
        TextCell::binary(b, quint64(v), 8);
        TextCell::hex(x, quint64(v), 6, QLatin1Char('0'));
        QCOMPARE(s, pattern.arg(qlonglong(v), 15, 10, QLatin1Char(' ')));
        QCOMPARE(u, pattern.arg(qulonglong(v), 15, 10, QLatin1Char(' ')));
        QCOMPARE(b, pattern.arg(qulonglong(v), 8, 2, QLatin1Char('0')));
        QCOMPARE(x, pattern.arg(qulonglong(v), 6, 16, QLatin1Char('0')));
    }
    // The smallest qint64 has no positive counterpart in its own type, so code that negates before
    // taking digits would overflow. Its text is 20 characters, wider than the cell.
    QString minimum;
    TextCell::integer(minimum, std::numeric_limits<qint64>::min(), 15);
    QCOMPARE(minimum, QString("-9223372036854775808"));
}

// The program type chooses between the Shock/Shot and Reserved titles, but not alike for each
// format: type 96 gives Shock and Shot in format 2 and the reserved titles in format 77, and type
// 117 leaves format 27 reserved.
void TstTextExport::headers_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("header");
    QTest::newRow("0 IMU edition") << 0 << 60
                                   << kAttitude + kCodes + kReserved12 + kStatusVdd;
    QTest::newRow("0 TELV") << 0 << 117 << kAttitude + kCodes + kShockShot + kStatusVdd;
    QTest::newRow("2 INS") << 2 << 96
                           << kAttitude + "            Lk0            Lk1            Lk2            Lk3" + kShockShot
                                  + kStatusVdd;
    QTest::newRow("3 Brevant") << 3 << 98 << kAttitude + kRates + kMagn + kShockShot + kStatusVdd;
    QTest::newRow("4") << 4 << 60
                       << "        Heading          Pitch           Roll    Temperature           Vinp      USW (L/H)";
    QTest::newRow("6") << 6 << 60 << kAttitude + kStatusVdd;
    QTest::newRow("26") << 26 << 117
                        << kCodes + "             UP             UT       Reserved" + kStatusVdd;
    QTest::newRow("27 TELV still reserved") << 27 << 117
                                            << kRates + kMagn + "          P_Bar" + kReserved12 + kStatusVinp;
    QTest::newRow("28") << 28 << 60
                        << kGyros + kMagn + "          P_Bar      Timestamp" + kStatusVinp;
    QTest::newRow("35") << 35 << 60 << kRates + "      Reserved1" + kStatusVinp;
    // The seven trailing blanks bring the status title from 15 to the 22 characters of its cell.
    // They belong to the header and must not be trimmed.
    QTest::newRow("39 ends with blanks") << 39 << 60
                                         << kAttitude + kRates + kMagn + "       Reserved" + kStatusVinp + "       ";
    QTest::newRow("44 yaw") << 44 << 60
                            << "         Gyro_X         Gyro_Y         Gyro_Z            Yaw          Pitch           Roll"
                               "    Temperature      USW (L/H)";
    // The time title here is 20 characters wide instead of fifteen, as are the time titles of
    // formats 57 and 72.
    QTest::newRow("47") << 47 << 60
                        << "         Rate_X         Rate_Y         Rate_Z          Acc_X          Acc_Y          Acc_Z"
                           "            IMU_Time";
    QTest::newRow("57") << 57 << 60
                        << kRates + "           TimeFlags      SecondFraction    Temperature";
    QTest::newRow("72") << 72 << 60
                        << kRates + kMagn + "            TimeFlag                Time    Temperature";
    // The seven blanks after the status group keep the air data titles above their cells. Titles
    // too long for fifteen characters get wider columns, such as 18 for Ext_Pos_Latency.
    QTest::newRow("77 INS keeps reserved") << 77 << 96
                                           << kAttitude + kRates + kMagn + kReserved12 + kStatusVdd + "       "
                                                  + kAirData
                                                  + "   Ext_Pos_Latency    Ext_Heading   Ext_Heading_STD"
                                                    "   Ext_Heading_Latency      New_Aiding_Data";
    QTest::newRow("77 TELV") << 77 << 117
                             << kAttitude + kRates + kMagn + kShockShot + kStatusVdd + "       " + kAirData
                                    + "   Ext_Pos_Latency    Ext_Heading   Ext_Heading_STD"
                                      "   Ext_Heading_Latency      New_Aiding_Data";
    QTest::newRow("1 has no columns") << 1 << 117 << QString();
    QTest::newRow("200 has no columns") << 200 << 117 << QString();
    // The columns of format 46 come from a received packet, so there is no header until setUDD()
    // has been called. packetTitles() covers the state after that.
    QTest::newRow("user-defined data before a packet") << 46 << 117 << QString();
}

void TstTextExport::headers()
{
    QFETCH(int, format);
    QFETCH(int, programType);
    QFETCH(QString, header);
    Fixture f(format, programType);
    QCOMPARE(f.data.getTextHeader(), header);
    // A format without a header must give no line either, so that an export never holds cells
    // without titles.
    if (header.isEmpty())
        QCOMPARE(f.data.getTextData(), QString());
}

// The cell index counts tokens from zero, not columns, because the status word prints as two
// tokens. In format 77 the status word takes tokens 16 and 17, the eleven air data cells 18 to 28,
// and New_Aiding_Data comes out at 33.
void TstTextExport::lines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cell");     // index of the blank-separated token
    QTest::addColumn<QString>("token");
    QTest::newRow("3 heading two decimals") << 3 << "heading" << 12.3456 << 0 << "12.35";
    QTest::newRow("41 heading three decimals") << 41 << "heading" << 12.3456 << 0 << "12.346";
    // 0x0325 is 3 * 256 + 37 = 805: under the Temperature title this format prints the complete
    // raw word, not a temperature.
    QTest::newRow("0 whole multiplexed word") << 0 << "slowWordRaw" << double(0x0325) << 14 << "805";
    QTest::newRow("27 Vinp is the word's voltage") << 27 << "voltage" << 11.5 << 13 << "11.500";
    QTest::newRow("4 Vinp is the plain supply") << 4 << "vinp" << 11.5 << 4 << "11.50";
    QTest::newRow("28 Vinp is the plain supply") << 28 << "vinp" << 11.5 << 12 << "11.50";
    QTest::newRow("39 Vinp is the plain supply") << 39 << "vinp" << 11.5 << 14 << "11.50";
    QTest::newRow("44 yaw is the heading") << 44 << "heading" << 271.25 << 3 << "271.25";
    QTest::newRow("27 pressure") << 27 << "baroPressure" << 101325.0 << 9 << "101325";
    QTest::newRow("28 large pressure") << 28 << "baroPressure" << 1234567.0 << 9 << "1.23457e+06";
    // The field is stored as an unsigned 16-bit value but printed as signed: 65531 - 65536 = -5.
    QTest::newRow("0 shock word as signed") << 0 << "shock" << 65531.0 << 12 << "-5";
    // The opposite case: -1 goes into a signed 32-bit field and the cell prints the same bits as
    // unsigned.
    QTest::newRow("39 reserved as unsigned") << 39 << "imuTimeStamp" << -1.0 << 12 << "4294967295";
    QTest::newRow("57 time flags sixteen digits") << 57 << "imuStatusWord" << 5.0 << 6 << "0000000000000101";
    QTest::newRow("77 new aiding data") << 77 << "newAidingData" << 3.0 << 33 << "0000000000000011";
}

// One field is set by name through the field table, a line is made, and one token is compared. The
// program type is 117 throughout, so formats that switch to Shock and Shot do so here.
void TstTextExport::lines()
{
    QFETCH(int, format);
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(int, cell);
    QFETCH(QString, token);
    Fixture f(format, 117);
    const PDataField *def = findPDataField(field.toLatin1().constData());
    QVERIFY(def);
    // The table's offset counts bytes from the start of currentData.
    char *at = reinterpret_cast<char *>(&f.data.currentData) + def->offset;
    // The value is converted to the field's own type before its bytes are copied, so exactly the
    // field's width is written. A row whose field has another type needs a new case here; the
    // default fails instead of comparing an unset field.
    switch (def->type) {
    case PDataFieldType::F64: { const double v = value; memcpy(at, &v, 8); break; }
    case PDataFieldType::U16: { const quint16 v = quint16(value); memcpy(at, &v, 2); break; }
    case PDataFieldType::I32: { const qint32 v = qint32(value); memcpy(at, &v, 4); break; }
    default: QFAIL("field type not covered by this test");
    }
    // Dropping the empty parts removes the padding. This works only while a blank separates
    // neighbouring cells; a value that filled its cell completely would join the token before it
    // and shift the later indexes.
    const QStringList tokens = f.data.getTextData().split(' ', Qt::SkipEmptyParts);
    QVERIFY(cell < tokens.size());
    QCOMPARE(tokens.at(cell), token);
}

void TstTextExport::sameTextsForTwins()
{
    // 2 and 76 share their columns; the status word takes 22 characters.
    Fixture a(2, 96), b(76, 96);
    for (Fixture *f : {&a, &b}) {
        f->data.currentData.heading = -5.5;
        f->data.currentData.uswLow = 0x80;
        f->data.currentData.uswHigh = 0x01;
    }
    QCOMPARE(a.data.getTextHeader(), b.data.getTextHeader());
    QCOMPARE(a.data.getTextData(), b.data.getTextData());
    const QString line = a.data.getTextData();
    QVERIFY(line.startsWith("          -5.50"));
    QVERIFY(line.endsWith("     10000000 00000001"));
    // Eleven cells of fifteen come before the status word: three attitude, four Lk, two shock and
    // shot, and two for temperature and supply.
    QCOMPARE(line.size(), 11 * 15 + 22);
    // A value wider than its cell moves every later column.
    a.data.currentData.heading = 1e13;
    // 1e13 with two decimals is 14 digits, a point and 2 digits, 17 characters in all and two over
    // its cell.
    QCOMPARE(a.data.getTextData().size(), line.size() + 2);
}

// The groups whose titles, forms and template blanks follow the parameter record, built as a
// small table of their own.
void TstTextExport::conditionalGroups_data()
{
    // The rows expect these effects: extInfo turns the integer TS cell into a second binary one,
    // hBarMode 2 renames Altitude to Heave in both groups, and program type 222 replaces Surge and
    // Sway with reserved titles while their cells stay the same.
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<bool>("extInfo");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("line");
    const QString pos = "       Latitude      Longitude";
    const QString posLine = "      0.0000000      0.0000000      0.0000000";
    QTest::newRow("plain") << 0 << 0 << false
                           << pos + "       Altitude             TS      GNSS_info       Altitude          Surge           Sway"
                           << posLine + "              5       00000011           0.00           0.00           0.00";
    QTest::newRow("ext_info") << 0 << 0 << true
                              << pos + "       Altitude    GNSS_info_1    GNSS_info_2       Altitude          Surge           Sway"
                              << posLine + "       00000101       00000011           0.00           0.00           0.00";
    QTest::newRow("h_bar_mode 2") << 0 << 2 << false
                                  << pos + "          Heave             TS      GNSS_info          Heave          Surge           Sway"
                                  << posLine + "              5       00000011           0.00           0.00           0.00";
    QTest::newRow("Tessary") << 222 << 1 << false
                             << pos + "       Altitude             TS      GNSS_info       Altitude      Reserved3      Reserved4"
                             << posLine + "              5       00000011           0.00           0.00           0.00";
}

void TstTextExport::conditionalGroups()
{
    QFETCH(int, programType);
    QFETCH(int, hBarMode);
    QFETCH(bool, extInfo);
    QFETCH(QString, header);
    QFETCH(QString, line);
    static const TextColumn columns[] = {
        TCG_POSITION(7, 7, 7), TCG_GNSS_INFO,
        TCG_HEAVE_MOTION(2, 4, TextCond::HBarDecimals4, "Reserved3", "Reserved4", 2, 3, TextCond::HssRes),
    };
    // A made-up id: the resolved fields are looked up under the table's own entry.
    static const TextFormat format{-1, columns, int(sizeof columns / sizeof columns[0])};
    // The context is filled by hand, so the switches are tested without a parameter record behind
    // them.
    TextContext c;
    c.programType = programType;
    c.hBarMode = hBarMode;
    c.extInfo = extInfo;
    QString h;
    appendTextHeader(h, format, c);
    QCOMPARE(h, header);
    // Field resolution for a table outside the registry: the builder resolves by name.
    P_Data d = zeroPData();
    // Different values tell the sources apart: 5 prints as "5" under TS or as 00000101 under
    // GNSS_info_1, while the flags print as 00000011.
    d.gnssTimeStatus = 5;
    d.gnssInfoFlags = d.gnssInfoFlags2 = 3;
    QString l;
    appendTextLine(l, format, d, c);
    QCOMPARE(l, line);
}

// Columns refer to fields by text, which the compiler cannot check. This test finds a misspelt or
// removed name in the export name list or in a registered format.
void TstTextExport::everyNameResolves()
{
    for (int i = 0; i < pDataFieldNameCount(); ++i) {
        const PDataFieldName &n = pDataFieldNames()[i];
        QVERIFY2(resolvePDataFieldName(n.exportName).valid, n.exportName);
    }
    // The range covers every format number the one-byte parameter can hold. Numbers without a
    // column table give null and are skipped.
    for (int id = 0; id < 256; ++id) {
        const TextFormat *f = findTextFormat(id);
        if (!f)
            continue;
        for (int c = 0; c < f->count; ++c) {
            // A column may have no field name, and then there is nothing to resolve.
            if (!f->columns[c].field)
                continue;
            const PDataFieldRef *ref = textColumnField(*f, c);
            QVERIFY2(ref && ref->valid, f->columns[c].field);
        }
    }
}

void TstTextExport::adcTexts()
{
    Fixture f(0, 117);
    QCOMPARE(f.data.getAdcTextHeader(),
             QString("      Gyro_X      Gyro_Y      Gyro_Z       Acc_X       Acc_Y       Acc_Z      Magn_X      Magn_Y"
                     "      Magn_Z Temperature        Zero"));
    P_RunAdcDataPl adc{};
    adc.rawGyro[0] = -1234;
    adc.multiplexedWord = 1003;
    adc.adcZero = 77;
    f.data.setAdcData(adc);
    const QString line = f.data.getAdcTextData();
    // ADC cells are 12 characters wide, not fifteen, and there are eleven of them.
    QCOMPARE(line.size(), 11 * 12);
    QCOMPARE(line.left(12), QString("       -1234"));
    // Index 9 follows the nine sensor cells. Its title is Temperature, but it prints the
    // multiplexed word as it stands.
    QCOMPARE(line.mid(9 * 12, 12), QString("        1003"));
    QCOMPARE(line.mid(10 * 12, 12), QString("          77"));
}

void TstTextExport::calibrationReportLine()
{
    Fixture f(0, 117);
    P_Data &d = f.data.currentData;
    d.heading = 1.005;
    d.temperature = 20.0;
    d.accTemperatureYZ[0] = 21.0;
    d.accTemperatureYZ[1] = 25.0;
    d.uswLow = 0x80;
    d.uswHigh = 0x01;
    const QString line = f.data.getClbReportTextData();
    QCOMPARE(line.size(), 16 * 15 + 5 + 8 + 1 + 8);
    // Column 14 is the mean of the three temperatures with one decimal: (20 + 21 + 25) / 3 = 22.0.
    QCOMPARE(line.mid(14 * 15, 15), QString("           22.0"));
    QVERIFY(line.endsWith("     10000000 00000001"));
}

void TstTextExport::packetTitles()
{
    Fixture f(46, 117);
    // Items 1, 7 and 32: a time word, the attitude and the gyro rates.
    QByteArray udd = QByteArray::fromHex("03010720") + QByteArray(4 + 6 + 6, '\x01');
    // The packet has to be set before the titles are asked for. Its first byte is the item count
    // 3, then come the item numbers 0x01, 0x07 and 0x20, then 16 bytes of data; the title repeats
    // the count and the numbers.
    QVERIFY(f.data.setUDD(udd));
    QCOMPARE(f.data.getUDDTextTitle(), QString("User Defined Data: 3 0x01 0x07 0x20"));
    QVERIFY(f.data.getTextHeader().startsWith("  GPS_INS_Time_Round"));
    // Only user-defined data was set, so the title of the other packet kind stays empty.
    QCOMPARE(f.data.getVAPKTextTitle(), QString());
}

// This main function creates a QCoreApplication, so the test runs without a display. The moc
// output is included below it because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_GUILESS_MAIN(TstTextExport)
#include "tst_textexport.moc"
