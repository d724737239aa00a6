// Code tables of the parameter record: baud-rate codes, package sizes of the output data
// formats and the texts of the enumerated parameters with their inverses.

#include "params/pparam.h"

#include <QCoreApplication>

namespace {

// --- baud-rate codes -------------------------------------------------------------------------

struct BaudRow
{
    int code;
    // Rate in bits per second, the unit in which maxDataRate() takes its baud argument.
    int baud;
    // Untranslated source text; baudText() and baudCode() pass it through tr() at the time of the
    // call, so both follow the current language.
    const char *text;
};

// Rows are found by their code, not by position, and the codes do not rise with the rate: 12
// stands for 375000, below the 460800 of code 9. Code 0 has no row, and the callers decide what it
// means.
const BaudRow kBaudRates[] = {
    {1, 4800, QT_TRANSLATE_NOOP("PParam", "4800")},
    {2, 9600, QT_TRANSLATE_NOOP("PParam", "9600")},
    {3, 14400, QT_TRANSLATE_NOOP("PParam", "14400")},
    {4, 19200, QT_TRANSLATE_NOOP("PParam", "19200")},
    {5, 38400, QT_TRANSLATE_NOOP("PParam", "38400")},
    {6, 57600, QT_TRANSLATE_NOOP("PParam", "57600")},
    {7, 115200, QT_TRANSLATE_NOOP("PParam", "115200")},
    {8, 230400, QT_TRANSLATE_NOOP("PParam", "230400")},
    {9, 460800, QT_TRANSLATE_NOOP("PParam", "460800")},
    {10, 921600, QT_TRANSLATE_NOOP("PParam", "921600")},
    {11, 2000000, QT_TRANSLATE_NOOP("PParam", "2000000")},
    {12, 375000, QT_TRANSLATE_NOOP("PParam", "375000")},
    {13, 1843200, QT_TRANSLATE_NOOP("PParam", "1843200")},
    {14, 3686400, QT_TRANSLATE_NOOP("PParam", "3686400")},
    {15, 1000000, QT_TRANSLATE_NOOP("PParam", "1000000")},
};

// Returns a pointer into the static table, or nullptr for a code outside 1..15. There is no
// default here because the callers differ: baudRate() falls back to 115200, baudText() to an empty
// text.
const BaudRow *findBaud(int code)
{
    for (const BaudRow &r : kBaudRates) {
        if (r.code == code)
            return &r;
    }
    return nullptr;
}

// --- package sizes ------------------------------------------------------------------------------

struct PackageRow
{
    // Both sizes are kept in 8 bits, so a format longer than 255 bytes needs wider fields here;
    // the longest row now is 200.
    quint8 total;
    quint8 payload;
};

// Index = output data format code 0..78; 0 and 1 are not formats and take the default.
const PackageRow kPackageSizes[] = {
    {42, 34}, {42, 34},                                  //  0,  1
    {42, 34}, {42, 34}, {42, 34}, {42, 34},              //  2..5
    {24, 16},                                            //  6
    {42, 34}, {42, 34}, {42, 34}, {42, 34},              //  7..10
    {92, 84}, {102, 94}, {100, 92}, {50, 42}, {60, 52},  // 11..15
    {62, 54}, {42, 34}, {60, 24}, {27, 9}, {95, 36},     // 16..20
    {143, 60}, {42, 34}, {42, 34}, {102, 94}, {64, 56},  // 21..25
    {38, 30}, {38, 30}, {115, 50}, {109, 101}, {137, 129}, // 26..30
    {111, 103}, {153, 145}, {47, 12}, {63, 84}, {40, 32}, // 31..35
    {185, 177}, {159, 151}, {80, 72}, {42, 34}, {66, 58}, // 36..40
    {60, 52}, {98, 90}, {194, 186}, {30, 22}, {72, 45},  // 41..45
    {42, 34}, {40, 32}, {99, 48}, {128, 72}, {32, 12},   // 46..50
    {34, 26}, {53, 34}, {196, 188}, {121, 113}, {10, 10}, // 51..55
    {40, 39}, {40, 32},                                  // 56, 57
    {42, 34}, {42, 34}, {42, 34}, {42, 34}, {42, 34}, {42, 34}, // 58..63
    {39, 32}, {52, 51}, {200, 192}, {13, 12}, {56, 55},  // 64..68
    {40, 39}, {80, 72}, {63, 84}, {46, 38}, {88, 80},    // 69..73
    {42, 34}, {43, 20}, {42, 34}, {108, 100}, {7, 6},    // 74..78
};

constexpr int kPackageSizeCount = int(sizeof(kPackageSizes) / sizeof(kPackageSizes[0]));
// Rows are addressed by position, so a row left out would shift the sizes of all later formats.
// The assertion catches a wrong number of rows, but not two rows that changed places; a new format
// code needs a new row and a new count here.
static_assert(kPackageSizeCount == 79, "one row for each code 0..78");

const PackageRow &packageRow(int code)
{
    // Negative codes and codes past the table share the default row with 0 and 1, so the index
    // below is always in range. Code 78 gives {7, 6}, while 79 gives {42, 34}.
    if (code < 2 || code >= kPackageSizeCount)
        return kPackageSizes[0];
    return kPackageSizes[code];
}

// --- enumerated texts ------------------------------------------------------------------------

struct CodeText
{
    int code;
    const char *text;
};

// One enumerated parameter: code -> text by the text pairs (any other code: the fallback text);
// text -> code by the code pairs (any other text: the fallback code). Most parameters use the
// same pairs both ways; the switches whose fallback text has a code of its own list it apart.
struct EnumTable
{
    // Searched by enumText(); the first row with the code wins.
    const CodeText *textPairs;
    int textCount;
    // Must not be null, since shown() reads its first character when the table is translated.
    const char *fallbackText;
    // Searched by enumCode(); may be null only together with a codeCount of 0, as in
    // kImuTypeTable.
    const CodeText *codePairs;
    int codeCount;
    int fallbackCode;
    // When false, the texts skip the translator and are decoded as 8-bit local text, in both
    // directions.
    bool translated;
};

// Expands to two initializers, the pointer and its row count, and so fills two neighbouring fields
// of EnumTable. The argument must be the array itself: sizeof on a pointer would give a wrong
// count.
#define PAIRS(a) a, int(sizeof(a) / sizeof(a[0]))
// Leaves the literal as it is; the lookup in the current language happens later, in shown(), under
// the same "PParam" context.
#define TR(s) QT_TRANSLATE_NOOP("PParam", s)

const CodeText kPressureSensor[] = {{1, TR("type1")}, {2, TR("type2")}};
const CodeText kBaroEnabled[] = {{0, TR("disabled")}, {1, TR("primary")}, {2, TR("secondary")}};
const CodeText kExternalSensor[] = {{1, TR("OBD-Link")}, {2, TR("Encoder")}};
const CodeText kOutputAxes[] = {{1, TR("IMU")}};
const CodeText kOutputVar[] = {{0, TR("Instant")}, {1, TR("Average")}};
const CodeText kAlgorithm[] = {{0, TR("DEFAULT")}, {1, TR("INS")}, {2, TR("AHRS")}, {3, TR("Ostrel")},
                               {4, TR("VG")}, {5, TR("IMU")}, {6, TR("VR")}, {7, TR("IMU & GNSS")}};
const CodeText kCorrection[] = {{0, TR("proportional")}, {1, TR("constant")}, {2, TR("mixed")},
                                {3, TR("PI")}, {4, TR("OFK")}, {5, TR("CE")}};
// Only 0 is listed, so every other code reads "On". The way back gives 1 for it: a code of 5 is
// shown as "On" and returns as 1.
const CodeText kEstimator[] = {{0, TR("Off")}};
const CodeText kMdecMode[] = {{1, TR("auto")}};
const CodeText kGnssStateText[] = {{0, TR("disabled")}};
// Kept apart from the text pairs so that only the exact text "enabled" switches on. With the text
// pairs used both ways, an unknown text would have to share its fallback code with "enabled".
const CodeText kGnssStateCode[] = {{1, TR("enabled")}};
// The sense is reversed against the other switches here: 0 means enabled, and any other code reads
// "disabled".
const CodeText kHeadingEstimation[] = {{0, TR("enabled")}};
const CodeText kMagAutoClb[] = {{1, TR("on2D")}, {2, TR("on3D")}};
const CodeText kGyroScaleText[] = {{0, TR("disabled")}};
const CodeText kGyroScaleCode[] = {{1, TR("enabled")}};
// Device types are 8-bit local text, never translated.
const CodeText kDeviceType[] = {{0, "KRY"}, {1, "AHRS"}, {2, "VG"}, {3, "MC"},
                                {4, "QUELLI"}, {5, "QUELLM"}, {6, "QUELLA"}};
const CodeText kImuType[] = {{0, TR("Auto")}, {1, TR("Kalder")}, {2, TR("Vorrin")}, {3, TR("Vorrin")},
                             {4, TR("Brask")}, {5, TR("Brask_ADC")}, {6, TR("Vorrin_2k")},
                             {7, TR("Skerry IMU / Dostra")}, {8, TR("Lumbrix / Zentor")},
                             {9, TR("HG4930 100Hz")}, {10, TR("HG4930 600Hz")}};

const EnumTable kPressureSensorTable = {PAIRS(kPressureSensor), TR("absent"), PAIRS(kPressureSensor), 0, true};
// An unlisted text gives 2, the code of "secondary", and not 0 as in most of these tables.
const EnumTable kBaroEnabledTable = {PAIRS(kBaroEnabled), "", PAIRS(kBaroEnabled), 2, true};
const EnumTable kExternalSensorTable = {PAIRS(kExternalSensor), TR("absent"), PAIRS(kExternalSensor), 0, true};
const EnumTable kOutputAxesTable = {PAIRS(kOutputAxes), TR("Object"), PAIRS(kOutputAxes), 0, true};
// "Incremental" is not in the pairs but still survives the round trip: code 2 falls back to this
// text, and the text falls back to 2.
const EnumTable kOutputVarTable = {PAIRS(kOutputVar), TR("Incremental"), PAIRS(kOutputVar), 2, true};
// The fallbacks do not mirror each other: an unlisted code reads "UNKNOWN", but that text goes
// back as 0, which is "DEFAULT". Passing a code through its text can therefore change it.
const EnumTable kAlgorithmTable = {PAIRS(kAlgorithm), TR("UNKNOWN"), PAIRS(kAlgorithm), 0, true};
const EnumTable kCorrectionTable = {PAIRS(kCorrection), TR("UNKNOWN"), PAIRS(kCorrection), 0, true};
const EnumTable kEstimatorTable = {PAIRS(kEstimator), TR("On"), PAIRS(kEstimator), 1, true};
const EnumTable kMdecModeTable = {PAIRS(kMdecMode), TR("fixed"), PAIRS(kMdecMode), 0, true};
const EnumTable kGnssStateTable = {PAIRS(kGnssStateText), TR("enabled"), PAIRS(kGnssStateCode), 0, true};
const EnumTable kHeadingEstimationTable = {PAIRS(kHeadingEstimation), TR("disabled"), PAIRS(kHeadingEstimation), 1, true};
const EnumTable kMagAutoClbTable = {PAIRS(kMagAutoClb), TR("off"), PAIRS(kMagAutoClb), 0, true};
const EnumTable kGyroScaleTable = {PAIRS(kGyroScaleText), TR("enabled"), PAIRS(kGyroScaleCode), 0, true};
// The fallback code 7 is one past the last listed type, so "UNKNOWN" goes back to a code that
// reads "UNKNOWN" again and is not mistaken for a real type.
const EnumTable kDeviceTypeTable = {PAIRS(kDeviceType), "UNKNOWN", PAIRS(kDeviceType), 7, false};
// Several IMU types share a text, so these texts have no inverse.
const EnumTable kImuTypeTable = {PAIRS(kImuType), TR("Unknown"), nullptr, 0, 0, true};

#undef TR
#undef PAIRS

// Both directions go through this conversion, so enumCode() compares a text with exactly the form
// that enumText() handed out.
QString shown(const EnumTable &t, const char *text)
{
    if (!t.translated)
        return QString::fromLocal8Bit(text);
    // An empty source text bypasses the translator and gives a null QString, which compares equal
    // to an empty one.
    return *text ? QCoreApplication::translate("PParam", text) : QString();
}

QString enumText(const EnumTable &t, int code)
{
    for (int i = 0; i < t.textCount; ++i) {
        if (t.textPairs[i].code == code)
            return shown(t, t.textPairs[i].text);
    }
    return shown(t, t.fallbackText);
}

// Matches the text as displayed in the current language, case included. A text produced under
// another language may match nothing and then gives the fallback code. If two texts of a table are
// translated alike, the first row wins, so translations within a table have to stay distinct.
int enumCode(const EnumTable &t, const QString &text)
{
    // With a codeCount of 0 the loop does not run, so the null codePairs is never read.
    for (int i = 0; i < t.codeCount; ++i) {
        if (shown(t, t.codePairs[i].text) == text)
            return t.codePairs[i].code;
    }
    return t.fallbackCode;
}

} // namespace

// --- baud rates ---------------------------------------------------------------------------------

int PParam::baudRate(int code)
{
    const BaudRow *r = findBaud(code);
    // Code 0 and unknown codes count as 115200, so callers always get a positive rate to divide
    // by.
    return r ? r->baud : 115200;
}

QString PParam::baudText(int code)
{
    // Code 0 is shown as code 7, "115200", in line with the rate baudRate() returns for it. Other
    // unknown codes, such as 16, give an empty text although baudRate() still answers 115200.
    if (code == 0)
        code = 7;
    const BaudRow *r = findBaud(code);
    return r ? tr(r->text) : QString();
}

quint8 PParam::baudCode(const QString &text)
{
    for (const BaudRow &r : kBaudRates) {
        if (tr(r.text) == text)
            return quint8(r.code);
    }
    // 0 marks a text that is not in the table; read back through baudText() it appears as
    // "115200".
    return 0;
}

// Builds the choice by program type: all 15 rates for ptTELV, 14 for ptIMU, which lacks 4800, and
// 9 for the others. The texts are plain digits and each has a row in kBaudRates, so baudCode()
// finds them as long as translations keep the digits unchanged.
QStringList PParam::baudRateTexts() const
{
    const quint8 type = programType();
    const bool wide = type == ptTELV || type == ptIMU;
    QStringList list;
    if (type != ptIMU)
        list << QStringLiteral("4800");
    list << QStringLiteral("9600") << QStringLiteral("14400") << QStringLiteral("19200")
         << QStringLiteral("38400") << QStringLiteral("57600") << QStringLiteral("115200")
         << QStringLiteral("230400");
    // Inserted before 460800 to keep the list ascending; the table order would put it after
    // 2000000.
    if (wide)
        list << QStringLiteral("375000");
    list << QStringLiteral("460800");
    if (wide) {
        list << QStringLiteral("921600") << QStringLiteral("1000000") << QStringLiteral("1843200")
             << QStringLiteral("2000000") << QStringLiteral("3686400");
    }
    return list;
}

// --- package sizes and data rates -----------------------------------------------------------------

int PParam::packageSize(int code)
{
    return packageRow(code).total;
}

int PParam::payloadSize(int code)
{
    return packageRow(code).payload;
}

// Whole packages per second that fit on the line. If bitsPerByte() is 10, 115200 baud and 42 bytes
// give 115200 / 420 = 274, which is returned as 270.
int PParam::maxDataRate(int baud, int packageLength)
{
    // A length of 0 or less names no package: no rate can be promised for it.
    if (packageLength <= 0 || baud <= 0)
        return 0;
    // The product is formed in 64 bits so that a large length cannot overflow int. The division
    // drops the fraction, so the result does not promise more than the line can carry.
    const qint64 rate = qint64(baud) / (qint64(bitsPerByte()) * packageLength);
    // Rates above 10 are cut down to a multiple of ten, 19 to 10 for example; smaller ones are
    // returned as they are, since cutting would turn 7 into 0.
    if (rate > 10) {
        const quint16 low = quint16(rate & 0xFFFF);
        return low / 10 * 10;
    }
    return int(rate);
}

// --- enumerated texts -------------------------------------------------------------------------------

QString PParam::pressureSensorTypeText(int code) { return enumText(kPressureSensorTable, code); }
// The narrowing loses nothing here or in the functions below: the listed and fallback codes all
// lie in 0..10. A table with a code above 255 would need a wider return type.
quint8 PParam::pressureSensorTypeCode(const QString &text) { return quint8(enumCode(kPressureSensorTable, text)); }
QString PParam::baroEnabledText(int code) { return enumText(kBaroEnabledTable, code); }
quint8 PParam::baroEnabledCode(const QString &text) { return quint8(enumCode(kBaroEnabledTable, text)); }
QString PParam::externalSensorText(int code) { return enumText(kExternalSensorTable, code); }
quint8 PParam::externalSensorCode(const QString &text) { return quint8(enumCode(kExternalSensorTable, text)); }
QString PParam::sensorsOutputAxesText(int code) { return enumText(kOutputAxesTable, code); }
quint8 PParam::sensorsOutputAxesCode(const QString &text) { return quint8(enumCode(kOutputAxesTable, text)); }
QString PParam::sensorsOutputVarText(int code) { return enumText(kOutputVarTable, code); }
quint8 PParam::sensorsOutputVarCode(const QString &text) { return quint8(enumCode(kOutputVarTable, text)); }
QString PParam::algorithmTypeText(int code) { return enumText(kAlgorithmTable, code); }
quint8 PParam::algorithmTypeCode(const QString &text) { return quint8(enumCode(kAlgorithmTable, text)); }
QString PParam::correctionTypeText(int code) { return enumText(kCorrectionTable, code); }
// Returns 16 bits, unlike its neighbours, so a caller storing the result has to use a field of
// that width.
quint16 PParam::correctionTypeCode(const QString &text) { return quint16(enumCode(kCorrectionTable, text)); }
QString PParam::estimatorText(int code) { return enumText(kEstimatorTable, code); }
quint8 PParam::estimatorCode(const QString &text) { return quint8(enumCode(kEstimatorTable, text)); }
QString PParam::mdecModeText(int code) { return enumText(kMdecModeTable, code); }
quint8 PParam::mdecModeCode(const QString &text) { return quint8(enumCode(kMdecModeTable, text)); }
QString PParam::gnssReceiverStateText(int code) { return enumText(kGnssStateTable, code); }
quint8 PParam::gnssReceiverStateCode(const QString &text) { return quint8(enumCode(kGnssStateTable, text)); }
QString PParam::headingMisalignmentEstimationText(int code) { return enumText(kHeadingEstimationTable, code); }
quint8 PParam::headingMisalignmentEstimationCode(const QString &text) { return quint8(enumCode(kHeadingEstimationTable, text)); }
QString PParam::magAutocalibrationText(int code) { return enumText(kMagAutoClbTable, code); }
quint8 PParam::magAutocalibrationCode(const QString &text) { return quint8(enumCode(kMagAutoClbTable, text)); }
QString PParam::gyroScaleEstimationText(int code) { return enumText(kGyroScaleTable, code); }
quint8 PParam::gyroScaleEstimationCode(const QString &text) { return quint8(enumCode(kGyroScaleTable, text)); }
QString PParam::deviceTypeText(int code) { return enumText(kDeviceTypeTable, code); }
quint8 PParam::deviceTypeCode(const QString &text) { return quint8(enumCode(kDeviceTypeTable, text)); }
QString PParam::imuTypeText(int code) { return enumText(kImuTypeTable, code); }

QString PParam::pressureSensorTypeText() const
{
    // The field offset counts from the start of the device info block, so the two constants must
    // be added; the externalSensorType field works the same way, while the other getters here use
    // a ParamOffset alone.
    return pressureSensorTypeText(u8(ParamOffset::deviceInfo + DeviceInfoOffset::pressureSensorType));
}

QString PParam::baroEnabledText() const
{
    return baroEnabledText(u8(ParamOffset::baro_enabled));
}

QString PParam::externalSensorText() const
{
    return externalSensorText(u8(ParamOffset::deviceInfo + DeviceInfoOffset::externalSensorType));
}

QString PParam::sensorsOutputAxesText() const
{
    return sensorsOutputAxesText(u8(ParamOffset::Sensors_output_axes));
}

QString PParam::sensorsOutputVarText() const
{
    return sensorsOutputVarText(u8(ParamOffset::Sensors_output_var));
}

QString PParam::imuTypeText() const
{
    // Display only: types 2 and 3 both read "Vorrin", so the code has to be kept from the record
    // and cannot be recovered from this text.
    return imuTypeText(u8(ParamOffset::IMU_type));
}
