/*
 * Checks PParam's conversions between stored codes and what is shown for them, and the package
 * sizes and data rates worked out from codes. Most tests come in pairs: a slot ending in _data
 * fills a table, and Qt Test then runs the slot of the same name once per row, where QFETCH reads
 * the columns back. The enumerated parameters share one static list, enumCases, and their rows
 * carry only an index into it. Most conversions are called as static functions with a plain code;
 * a few tests first store a value in a PParam and check that the overloads reading the stored
 * field agree.
 */
#include <QtTest>

#include "params/pparam.h"

namespace {

using TextFn = QString (*)(int);
using CodeFn = int (*)(const QString &);

struct Pair
{
    int code;
    const char *text;
};

// One enumerated parameter: the pairs that map both ways, what an unlisted code shows and
// what an unlisted text reads as.
struct EnumCase
{
    const char *name;
    // PParam has overloads of these names without an argument, which read the stored field. The
    // pointer type here selects the static overload that takes a code.
    TextFn text;
    CodeFn code;
    // Codes and texts must both be unique within a case, because each pair is checked in both
    // directions. Two codes with one text could not both be read back.
    QList<Pair> pairs;
    QString fallbackText;
    // Expected for a text that matches nothing, and for a null string. It can differ from what
    // fallbackText itself reads as: for GNSS_enabled an unknown text gives 0, but "enabled" gives
    // 1.
    int fallbackCode;
};

// The lambda captures nothing, so it converts to a plain CodeFn pointer. The cast to int lets
// functions with different integer return types share that one pointer type.
#define CODE(f) [](const QString &t) { return int(PParam::f(t)); }

const QList<EnumCase> &enumCases()
{
    // Built on the first call and kept until the program ends, so references into it stay valid
    // and an index put in a row by a _data slot still means the same case when the test runs.
    static const QList<EnumCase> cases = {
        {"pressure sensor", &PParam::pressureSensorTypeText, CODE(pressureSensorTypeCode),
         {{1, "type1"}, {2, "type2"}}, "absent", 0},
        {"baro_enabled", &PParam::baroEnabledText, CODE(baroEnabledCode),
         {{0, "disabled"}, {1, "primary"}, {2, "secondary"}}, "", 2},
        {"external sensor", &PParam::externalSensorText, CODE(externalSensorCode),
         {{1, "OBD-Link"}, {2, "Encoder"}}, "absent", 0},
        {"Sensors_output_axes", &PParam::sensorsOutputAxesText, CODE(sensorsOutputAxesCode),
         {{1, "IMU"}}, "Object", 0},
        {"Sensors_output_var", &PParam::sensorsOutputVarText, CODE(sensorsOutputVarCode),
         {{0, "Instant"}, {1, "Average"}}, "Incremental", 2},
        {"Algorithm_type", &PParam::algorithmTypeText, CODE(algorithmTypeCode),
         {{0, "DEFAULT"}, {1, "INS"}, {2, "AHRS"}, {3, "Ostrel"}, {4, "VG"}, {5, "IMU"}, {6, "VR"}, {7, "IMU & GNSS"}},
         "UNKNOWN", 0},
        {"correction type", &PParam::correctionTypeText, CODE(correctionTypeCode),
         {{0, "proportional"}, {1, "constant"}, {2, "mixed"}, {3, "PI"}, {4, "OFK"}, {5, "CE"}}, "UNKNOWN", 0},
        {"Estimator", &PParam::estimatorText, CODE(estimatorCode), {{0, "Off"}}, "On", 1},
        {"Mdec_AUTO", &PParam::mdecModeText, CODE(mdecModeCode), {{1, "auto"}}, "fixed", 0},
        {"GNSS_enabled", &PParam::gnssReceiverStateText, CODE(gnssReceiverStateCode),
         {{0, "disabled"}}, "enabled", 0},
        {"Alpha_K_est", &PParam::headingMisalignmentEstimationText,
         CODE(headingMisalignmentEstimationCode), {{0, "enabled"}}, "disabled", 1},
        {"Mag_auto_clb", &PParam::magAutocalibrationText, CODE(magAutocalibrationCode),
         {{1, "on2D"}, {2, "on3D"}}, "off", 0},
        {"estimate_gyro_scale", &PParam::gyroScaleEstimationText, CODE(gyroScaleEstimationCode),
         {{0, "disabled"}}, "enabled", 0},
        {"DeviceType", &PParam::deviceTypeText, CODE(deviceTypeCode),
         {{0, "KRY"}, {1, "AHRS"}, {2, "VG"}, {3, "MC"}, {4, "QUELLI"}, {5, "QUELLM"}, {6, "QUELLA"}}, "UNKNOWN", 7},
    };
    return cases;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test has to be declared there, and
// its table slot must carry the same name plus _data.
class TstParamCodes : public QObject
{
    Q_OBJECT

private slots:
    void baudRate_data();
    void baudRate();
    void baudCode_data();
    void baudCode();
    void baudRateTexts_data();
    void baudRateTexts();
    void packageSizes_data();
    void packageSizes();
    void maxDataRate_data();
    void maxDataRate();
    void maxDataRateOfStoredFormat();

    void enumeratedTexts_data();
    void enumeratedTexts();
    void switchesWithOwnFallbackCode_data();
    void switchesWithOwnFallbackCode();
    void imuTypeTexts_data();
    void imuTypeTexts();
    void storedFieldTexts();
};

void TstParamCodes::baudRate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("text");
    // Codes 0 and 7 give the same rate and text, so "115200" can be read back as only one of them;
    // the table of baudCode expects 7.
    QTest::newRow("0 is the default") << 0 << 115200 << "115200";
    QTest::newRow("1") << 1 << 4800 << "4800";
    QTest::newRow("2") << 2 << 9600 << "9600";
    QTest::newRow("3") << 3 << 14400 << "14400";
    QTest::newRow("4") << 4 << 19200 << "19200";
    QTest::newRow("5") << 5 << 38400 << "38400";
    QTest::newRow("6") << 6 << 57600 << "57600";
    QTest::newRow("7") << 7 << 115200 << "115200";
    QTest::newRow("8") << 8 << 230400 << "230400";
    QTest::newRow("9") << 9 << 460800 << "460800";
    QTest::newRow("10") << 10 << 921600 << "921600";
    QTest::newRow("11 before 12 in code, not in rate") << 11 << 2000000 << "2000000";
    QTest::newRow("12") << 12 << 375000 << "375000";
    QTest::newRow("13") << 13 << 1843200 << "1843200";
    QTest::newRow("14") << 14 << 3686400 << "3686400";
    QTest::newRow("15") << 15 << 1000000 << "1000000";
    // Outside 0 to 15 the rate still falls back to 115200 but the text is empty, so an unknown
    // code can be told from the default by its text only.
    QTest::newRow("16") << 16 << 115200 << "";
    QTest::newRow("255") << 255 << 115200 << "";
    QTest::newRow("negative") << -1 << 115200 << "";
}

void TstParamCodes::baudRate()
{
    QFETCH(int, code);
    QFETCH(int, baud);
    QFETCH(QString, text);
    QCOMPARE(PParam::baudRate(code), baud);
    QCOMPARE(PParam::baudText(code), text);
    // The way back holds for 1 to 15 only. The text of code 0 reads as 7, and the empty text of an
    // unknown code reads as 0, not as the code it came from.
    if (code >= 1 && code <= 15)
        QCOMPARE(int(PParam::baudCode(text)), code);
}

// The text must match exactly, with no trimming of blanks. Whatever does not match reads as 0,
// which is also the code of the default rate.
void TstParamCodes::baudCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("exact") << "115200" << 7;
    QTest::newRow("trailing blank") << "115200 " << 0;
    QTest::newRow("leading blank") << " 9600" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown rate") << "300" << 0;
}

void TstParamCodes::baudCode()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(int(PParam::baudCode(text)), code);
}

// Lists are compared with their order, which follows the rate and not the code: 375000 has code 12
// but stands between 230400 (code 8) and 460800 (code 9).
void TstParamCodes::baudRateTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("IMU") << 60
                         << QStringList{"9600", "14400", "19200", "38400", "57600", "115200", "230400", "375000",
                                        "460800", "921600", "1000000", "1843200", "2000000", "3686400"};
    QTest::newRow("TELV") << 117
                          << QStringList{"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400",
                                         "375000", "460800", "921600", "1000000", "1843200", "2000000", "3686400"};
    // Ends at 460800 and leaves out 375000, although that rate is lower. Type 0 gets the same list
    // as type 96.
    const QStringList plain{"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400", "460800"};
    QTest::newRow("INS") << 96 << plain;
    QTest::newRow("none") << 0 << plain;
}

void TstParamCodes::baudRateTexts()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    PParam p;
    p.setProgramType(type);
    QCOMPARE(p.baudRateTexts(), texts);
}

// The payload cannot be worked out from the total. Many rows differ by 8 bytes, as 42 and 34, but
// code 19 differs by 18, code 55 by nothing, and code 34 has a payload larger than its total.
void TstParamCodes::packageSizes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("payload");
    QTest::newRow("0") << 0 << 42 << 34;
    QTest::newRow("1") << 1 << 42 << 34;
    QTest::newRow("2") << 2 << 42 << 34;
    QTest::newRow("6") << 6 << 24 << 16;
    QTest::newRow("13") << 13 << 100 << 92;
    QTest::newRow("19") << 19 << 27 << 9;
    QTest::newRow("34 payload above total") << 34 << 63 << 84;
    QTest::newRow("45") << 45 << 72 << 45;
    QTest::newRow("55") << 55 << 10 << 10;
    QTest::newRow("58") << 58 << 42 << 34;
    QTest::newRow("63") << 63 << 42 << 34;
    QTest::newRow("64") << 64 << 39 << 32;
    QTest::newRow("66") << 66 << 200 << 192;
    QTest::newRow("77") << 77 << 108 << 100;
    QTest::newRow("78") << 78 << 7 << 6;
    // From here on the codes get 42 and 34, the same sizes as code 0, so the sizes alone do not
    // show that a code is unknown.
    QTest::newRow("79") << 79 << 42 << 34;
    QTest::newRow("255") << 255 << 42 << 34;
    QTest::newRow("negative") << -5 << 42 << 34;
}

void TstParamCodes::packageSizes()
{
    QFETCH(int, code);
    QFETCH(int, total);
    QFETCH(int, payload);
    QCOMPARE(PParam::packageSize(code), total);
    QCOMPARE(PParam::payloadSize(code), payload);
    // The stored format is one byte, so only codes that fit are checked through a record; -5 would
    // be stored as 251 and test another code.
    if (code >= 0 && code < 256) {
        PParam p;
        p.setOutputDataFormat(quint8(code));
        QCOMPARE(p.packageSize(), total);
        QCOMPARE(p.payloadSize(), payload);
    }
}

// The rate is baud / (11 x length) with the fraction dropped, then lowered to a multiple of ten if
// it is at least ten. Rounding the 8 of the first row the same way would leave a rate of 0.
void TstParamCodes::maxDataRate_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rate");
    QTest::newRow("9600 / 1100 = 8.7, not rounded") << 9600 << 100 << 8;
    QTest::newRow("460800 / 462 = 997.4 -> 990") << 460800 << 42 << 990;
    QTest::newRow("115200 / 462 = 249.4 -> 240") << 115200 << 42 << 240;
    QTest::newRow("4800 / 462 = 10.4 -> 10") << 4800 << 42 << 10;
    QTest::newRow("9600 / 462 = 20.8 -> 20") << 9600 << 42 << 20;
    QTest::newRow("2000000 / 77 = 25974 -> 25970") << 2000000 << 7 << 25970;
    // 100000000 / 11 = 9090909 = 0x8AB75D; its low 16 bits 0xB75D = 46941 -> 46940.
    QTest::newRow("only the low 16 bits are rounded") << 100000000 << 1 << 46940;
    // A length of zero or less gives 0 instead of a division by zero or a negative rate.
    QTest::newRow("no package") << 115200 << 0 << 0;
    QTest::newRow("negative length") << 115200 << -4 << 0;
}

void TstParamCodes::maxDataRate()
{
    QFETCH(int, baud);
    QFETCH(int, length);
    QFETCH(int, rate);
    QCOMPARE(PParam::maxDataRate(baud, length), rate);
    // The divisors in the row names rest on this value: 42 bytes x 11 bits = 462, and 7 x 11 = 77.
    QCOMPARE(PParam::bitsPerByte(), 11.0);
}

// The overload with one argument takes the package length from the stored format, so the format
// has to be set before each call.
void TstParamCodes::maxDataRateOfStoredFormat()
{
    PParam p;
    p.setOutputDataFormat(55);              // 10-byte packages
    QCOMPARE(p.maxDataRate(115200), 1040);  // 115200 / 110 = 1047.3
    p.setOutputDataFormat(200);             // no such format: 42 bytes
    QCOMPARE(p.maxDataRate(115200), 240);
}

void TstParamCodes::enumeratedTexts_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < enumCases().size(); ++i)
        QTest::newRow(enumCases().at(i).name) << i;
}

// Every code turns into its text and back; every other code shows the fallback text; a text
// outside the table reads as the fallback code.
void TstParamCodes::enumeratedTexts()
{
    QFETCH(int, index);
    const EnumCase &c = enumCases().at(index);
    QSet<int> listed;
    for (const Pair &pr : c.pairs) {
        QCOMPARE(c.text(pr.code), QString::fromLatin1(pr.text));
        QCOMPARE(c.code(QString::fromLatin1(pr.text)), pr.code);
        listed.insert(pr.code);
    }
    // Covers every value a byte can hold, so a text added to PParam for a code not listed in the
    // case fails here. For GNSS_enabled only 0 is listed, and 1 to 255 must all show "enabled".
    for (int code = 0; code < 256; ++code) {
        const QString t = c.text(code);
        if (listed.contains(code))
            QCOMPARE(c.code(t), code);
        else
            QCOMPARE(t, c.fallbackText);
    }
    QCOMPARE(c.code(QStringLiteral("no such text")), c.fallbackCode);
    QCOMPARE(c.code(QString()), c.fallbackCode);
}

void TstParamCodes::switchesWithOwnFallbackCode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Looks a case up by name, so reordering the list does not shift these rows. A name that is
    // not found gives -1, which the test rejects before it indexes the list.
    auto find = [](const char *name) {
        for (int i = 0; i < enumCases().size(); ++i) {
            if (qstrcmp(enumCases().at(i).name, name) == 0)
                return i;
        }
        return -1;
    };
    // The shown fallback of these switches has a code of its own when read back.
    QTest::newRow("Estimator On") << find("Estimator") << "On" << 1;
    QTest::newRow("GNSS enabled") << find("GNSS_enabled") << "enabled" << 1;
    QTest::newRow("gyro scale enabled") << find("estimate_gyro_scale") << "enabled" << 1;
    // This switch runs the other way round from the two above: 0 is enabled and 1 is disabled.
    QTest::newRow("heading estimation disabled") << find("Alpha_K_est") << "disabled" << 1;
    QTest::newRow("Mdec fixed") << find("Mdec_AUTO") << "fixed" << 0;
    QTest::newRow("axes Object") << find("Sensors_output_axes") << "Object" << 0;
    QTest::newRow("var Incremental") << find("Sensors_output_var") << "Incremental" << 2;
    QTest::newRow("baro empty text") << find("baro_enabled") << "" << 2;
    // "KRY" is code 0, but the lower-case form matches nothing and gives 7, one past the last
    // listed code.
    QTest::newRow("device type is case-sensitive") << find("DeviceType") << "kry" << 7;
}

void TstParamCodes::switchesWithOwnFallbackCode()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, code);
    QVERIFY(index >= 0);
    QCOMPARE(enumCases().at(index).code(text), code);
}

// Codes 2 and 3 share a text, so this type cannot be a case in enumCases, which needs every text
// to lead back to its code. Only the direction from code to text is checked.
void TstParamCodes::imuTypeTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Auto";
    QTest::newRow("1") << 1 << "Kalder";
    QTest::newRow("2") << 2 << "Vorrin";
    QTest::newRow("3 shares 2's text") << 3 << "Vorrin";
    QTest::newRow("4") << 4 << "Brask";
    QTest::newRow("5") << 5 << "Brask_ADC";
    QTest::newRow("6") << 6 << "Vorrin_2k";
    QTest::newRow("7") << 7 << "Skerry IMU / Dostra";
    QTest::newRow("8") << 8 << "Lumbrix / Zentor";
    QTest::newRow("9") << 9 << "HG4930 100Hz";
    QTest::newRow("10") << 10 << "HG4930 600Hz";
    QTest::newRow("11") << 11 << "Unknown";
    QTest::newRow("255") << 255 << "Unknown";
}

void TstParamCodes::imuTypeTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(PParam::imuTypeText(code), text);
}

// Sets the raw bytes of a record and reads them through the overloads without an argument, which
// shows that each one looks at the right offset. The two sensor types are addressed relative to
// the start of deviceInfo, the other fields directly.
void TstParamCodes::storedFieldTexts()
{
    PParam p;
    p.setU8(ParamOffset::deviceInfo + DeviceInfoOffset::pressureSensorType, 2);
    p.setU8(ParamOffset::deviceInfo + DeviceInfoOffset::externalSensorType, 1);
    p.setU8(ParamOffset::baro_enabled, 1);
    p.setU8(ParamOffset::Sensors_output_axes, 1);
    // 9 is not a listed code, so this field also takes the fallback text through the stored path.
    p.setU8(ParamOffset::Sensors_output_var, 9);
    p.setU8(ParamOffset::IMU_type, 7);
    QCOMPARE(p.pressureSensorTypeText(), QStringLiteral("type2"));
    QCOMPARE(p.externalSensorText(), QStringLiteral("OBD-Link"));
    QCOMPARE(p.baroEnabledText(), QStringLiteral("primary"));
    QCOMPARE(p.sensorsOutputAxesText(), QStringLiteral("IMU"));
    QCOMPARE(p.sensorsOutputVarText(), QStringLiteral("Incremental"));
    QCOMPARE(p.imuTypeText(), QStringLiteral("Skerry IMU / Dostra"));
    // The correction type is a 16-bit field: 0x0105 is not 5.
    QCOMPARE(PParam::correctionTypeText(0x0105), QStringLiteral("UNKNOWN"));
    // The low byte of 0x0105 is 5, so a code cut to one byte would have shown this text above
    // instead of "UNKNOWN".
    QCOMPARE(PParam::correctionTypeText(5), QStringLiteral("CE"));
}

QTEST_GUILESS_MAIN(TstParamCodes)
#include "tst_paramcodes.moc"
