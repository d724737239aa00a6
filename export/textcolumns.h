#ifndef TEXTCOLUMNS_H
#define TEXTCOLUMNS_H

#include "export/pdatafieldnames.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

struct P_Data;

// The inputs that switch titles, precisions and whole columns, read from the parameter record
// each time a text is made.
enum class TextCond : quint8 {
    Always,
    ShockShotTypes,  // program type 96, 98 or 117
    TelvType,        // program type 117
    TessaryType,     // program type 222
    HBarHeave,       // h_bar_mode > 1
    ExtInfo,         // ext_info = 1
    HssRes,          // HSS_res = 1
    HBarDecimals4,   // HSS_res = 1 and h_bar_mode = 2
    WaveData,        // the format carries wave data
};

// Value forms: f (fixed), g (general, 6 significant digits), i (signed decimal), u (unsigned
// decimal), b (base 2, '0' fill), x and X (base 16 with blank or '0' fill); LetterCode is the
// code of a sentence's letter field in decimal: 0 and 1 as they are, 2 for any other value;
// None is a header run without a value. Spectrum is f over the wave spectrum: the field names
// its pair in block 0 and the line reads the block the sync byte numbers. ImuStatus is the
// raw IMU status word in 28 characters: its high half as a temperature in f9.2, 2 blanks, its
// second byte in b8, 1 blank, its low byte in b8.
enum class TextForm : quint8 { None, F, G, I, U, B, X, X0, LetterCode, Spectrum, ImuStatus };

struct TextContext
{
    int programType = 0;
    int hBarMode = 0;
    bool extInfo = false;
    bool hssRes = false;
    bool waveData = false;

    bool holds(TextCond c) const;
};

// One column: a header cell (the title right-aligned in titleWidth; no cell when title is null)
// and a line cell (lead blanks from the line template, then the value in its form). The title
// switches to altTitle and the precision to altPrecision while their conditions hold; the
// whole column stands only while its shown condition is as showWhen says.
struct TextColumn
{
    const char *title;
    const char *altTitle;
    TextCond titleCond;
    quint8 titleWidth;
    quint8 lead;
    TextForm form;
    quint8 width;
    qint8 precision;
    qint8 altPrecision;
    TextCond precisionCond;
    TextCond shownCond;
    bool showWhen;
    const char *field;
};

// The columns of one output data format.
struct TextFormat
{
    int id;
    const TextColumn *columns;
    int count;
};

struct TextFormatTable
{
    const TextFormat *formats;
    int count;
};

// The formats of each group of column tables, one source file a group.
TextFormatTable ahrsImuTextFormats();
TextFormatTable telvTextFormats();
TextFormatTable marineTextFormats();
TextFormatTable externalTextFormats();

// The columns of a format, null when it has none.
const TextFormat *findTextFormat(int id);

// Header and line of a format; both append to out without a line end.
void appendTextHeader(QString &out, const TextFormat &format, const TextContext &context);
void appendTextLine(QString &out, const TextFormat &format, const P_Data &d, const TextContext &context);

// A column's field resolved once; null for a header-only column. For tests.
const PDataFieldRef *textColumnField(const TextFormat &format, int column);

// The cell forms, for every text that is built from cells.
namespace TextCell {
void fixed(QString &out, double v, int width, int precision);
void general(QString &out, double v, int width);
void integer(QString &out, qint64 v, int width);
void unsignedInt(QString &out, quint64 v, int width);
void binary(QString &out, quint64 v, int width);
void hex(QString &out, quint64 v, int width, QChar fill);
void title(QString &out, const char *title, int width);
void blanks(QString &out, int n);
} // namespace TextCell

// Building blocks of the tables: one macro a kind of column, and the shared column groups.
#define TC_COL(title, titleWidth, lead, form, width, precision, field)                                     \
    TextColumn{title, nullptr, TextCond::Always, titleWidth, lead, form, width, precision, precision,         \
               TextCond::Always, TextCond::Always, true, field}
#define TC_F(title, field, precision) TC_COL(title, 15, 0, TextForm::F, 15, precision, field)
#define TC_FW(title, width, field, precision) TC_COL(title, width, 0, TextForm::F, width, precision, field)
#define TC_G(title, field) TC_COL(title, 15, 0, TextForm::G, 15, -1, field)
#define TC_I(title, field) TC_COL(title, 15, 0, TextForm::I, 15, 0, field)
#define TC_U(title, field) TC_COL(title, 15, 0, TextForm::U, 15, 0, field)
#define TC_UW(title, width, field) TC_COL(title, width, 0, TextForm::U, width, 0, field)
// A title whose width is fixed but whose value is a base-2 run after lead blanks.
#define TC_B(title, titleWidth, lead, width, field) TC_COL(title, titleWidth, lead, TextForm::B, width, 0, field)
// A header run without a value (the blanks a header writes after the status word).
#define TC_PAD(n) TC_COL("", n, 0, TextForm::None, 0, 0, nullptr)
// A title that switches while a condition holds.
#define TC_ALT(title, altTitle, cond, form, precision, field)                                              \
    TextColumn{title, altTitle, cond, 15, 0, form, 15, precision, precision, TextCond::Always,               \
               TextCond::Always, true, field}

#define TCG_ATTITUDE(p) TC_F("Heading", "heading", p), TC_F("Pitch", "pitch", p), TC_F("Roll", "roll", p)
#define TCG_SENSOR_CODES                                                                                   \
    TC_I("Gyro_X", "gyroRawX"), TC_I("Gyro_Y", "gyroRawY"), TC_I("Gyro_Z", "gyroRawZ"),                      \
        TC_I("Acc_X", "accRawX"), TC_I("Acc_Y", "accRawY"), TC_I("Acc_Z", "accRawZ"),                        \
        TC_I("Magn_X", "magRawX"), TC_I("Magn_Y", "magRawY"), TC_I("Magn_Z", "magRawZ")
#define TCG_RATES(x, y, z, p) TC_F(x, "gyroX", p), TC_F(y, "gyroY", p), TC_F(z, "gyroZ", p)
#define TCG_ACCS(p) TC_F("Acc_X", "accX", p), TC_F("Acc_Y", "accY", p), TC_F("Acc_Z", "accZ", p)
#define TCG_GYRO_ACC(rp, ap) TCG_RATES("Gyro_X", "Gyro_Y", "Gyro_Z", rp), TCG_ACCS(ap)
#define TCG_RATE_ACC(rp, ap) TCG_RATES("Rate_X", "Rate_Y", "Rate_Z", rp), TCG_ACCS(ap)
#define TCG_MAGNETIC(p) TC_F("Magn_X", "magX", p), TC_F("Magn_Y", "magY", p), TC_F("Magn_Z", "magZ", p)
#define TCG_SHOCK_SHOT(cond)                                                                               \
    TC_ALT("Reserved1", "Shock", cond, TextForm::I, 0, "shock"),                                             \
        TC_ALT("Reserved2", "Shot", cond, TextForm::I, 0, "shot")
// The status word: 5 blanks and the low byte under the 15-character title, 1 blank and the
// high byte after it, 22 characters in all.
#define TCG_USW TC_B("USW (L/H)", 15, 5, 8, "uswLow"), TC_B(nullptr, 0, 1, 8, "uswHigh")
#define TCG_DEVICE_STATUS(voltTitle, voltField, voltPrecision)                                             \
    TC_F("Temperature", "temperature", 1), TC_F(voltTitle, voltField, voltPrecision), TCG_USW
#define TCG_DEVICE_STATUS_RAW(voltTitle, voltField, voltPrecision)                                         \
    TC_I("Temperature", "multiplexedWord"), TC_F(voltTitle, voltField, voltPrecision), TCG_USW
#define TCG_UP_UT TC_U("UP", "up"), TC_U("UT", "ut")
#define TCG_AIR_DATA_AIDING                                                                                \
    TC_F("Air_Speed", "airSpeed", 2), TC_F("N_Wind", "nWind", 2), TC_F("E_Wind", "eWind", 2),                \
        TC_F("N_Wind_STD", "nWindStd", 2), TC_F("E_Wind_STD", "eWindStd", 2), TC_F("Ext_Lat", "extLat", 7),  \
        TC_F("Ext_Long", "extLong", 7), TC_F("Ext_Alt", "extAlt", 3), TC_F("Ext_Lat_STD", "extLatStd", 2),   \
        TC_F("Ext_Long_STD", "extLongStd", 2), TC_F("Ext_Alt_STD", "extAltStd", 2)

// Any column at all, for the groups with conditions.
#define TC_ANY(title, altTitle, titleCond, titleWidth, lead, form, width, precision, altPrecision,          \
               precisionCond, shownCond, showWhen, field)                                                   \
    TextColumn{title, altTitle, titleCond, titleWidth, lead, form, width, precision, altPrecision,           \
               precisionCond, shownCond, showWhen, field}
#define TC_FP(title, field, precision, altPrecision, cond)                                                 \
    TC_ANY(title, nullptr, TextCond::Always, 15, 0, TextForm::F, 15, precision, altPrecision, cond,          \
           TextCond::Always, true, field)
#define TCG_POSITION(p1, p2, p3)                                                                           \
    TC_F("Latitude", "latitude", p1), TC_F("Longitude", "longitude", p2),                                   \
        TC_ALT("Altitude", "Heave", TextCond::HBarHeave, TextForm::F, p3, "altitude")
#define TCG_VELOCITY TC_F("V_East", "vEast", 2), TC_F("V_North", "vNorth", 2), TC_F("V_Up", "vUp", 2)
#define TCG_GNSS_PVT(p1, p2, p3)                                                                           \
    TC_F("Lat_GNSS", "latGnss", p1), TC_F("Long_GNSS", "longGnss", p2), TC_F("Height_GNSS", "heightGnss", p3), \
        TC_F("Hor_spd", "horSpd", 2), TC_F("Trk_gnd", "trkGnd", 2), TC_F("Ver_spd", "verSpd", 2),            \
        TC_U("ms_gps", "msGps")
// With ext_info both bytes are base-2 runs after 7 blanks, else the first is a decimal number.
#define TCG_GNSS_INFO                                                                                      \
    TC_ANY("TS", nullptr, TextCond::Always, 15, 0, TextForm::I, 15, 0, 0, TextCond::Always,                  \
           TextCond::ExtInfo, false, "ts"),                                                                 \
        TC_ANY("GNSS_info_1", nullptr, TextCond::Always, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,      \
               TextCond::ExtInfo, true, "gnssInfo1"),                                                       \
        TC_ANY("GNSS_info", nullptr, TextCond::Always, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,        \
               TextCond::ExtInfo, false, "gnssInfo"),                                                       \
        TC_ANY("GNSS_info_2", nullptr, TextCond::Always, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,      \
               TextCond::ExtInfo, true, "gnssInfo2")
#define TCG_GNSS_INFO_SOLN_SVS                                                                             \
    TC_ANY("TS", nullptr, TextCond::Always, 15, 0, TextForm::I, 15, 0, 0, TextCond::Always,                  \
           TextCond::ExtInfo, false, "ts"),                                                                 \
        TC_ANY("GNSS_info_1", nullptr, TextCond::Always, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,      \
               TextCond::ExtInfo, true, "gnssInfo1"),                                                       \
        TC_I("#solnSVs", "solnSVs")
// Heave (or altitude), surge and sway; the Tessary edition names the last two "Reserved"
// with the numbers the format gives.
#define TCG_HEAVE_MOTION(heavePrecision, heaveAltPrecision, heaveCond, r1, r2, sp, spAlt, spCond)          \
    TC_ANY("Altitude", "Heave", TextCond::HBarHeave, 15, 0, TextForm::F, 15, heavePrecision,                 \
           heaveAltPrecision, heaveCond, TextCond::Always, true, "heave"),                                   \
        TC_ANY("Surge", r1, TextCond::TessaryType, 15, 0, TextForm::F, 15, sp, spAlt, spCond,                \
               TextCond::Always, true, "surge"),                                                            \
        TC_ANY("Sway", r2, TextCond::TessaryType, 15, 0, TextForm::F, 15, sp, spAlt, spCond,                 \
               TextCond::Always, true, "sway")
#define TCG_HEAVE_VELOCITY(r1, r2)                                                                         \
    TC_ALT("V_Vert", "V_Heave", TextCond::HBarHeave, TextForm::F, 2, "vHeave"),                             \
        TC_ALT("V_Surge", r1, TextCond::TessaryType, TextForm::F, 2, "vSurge"),                              \
        TC_ALT("V_Sway", r2, TextCond::TessaryType, TextForm::F, 2, "vSway")
#define TCG_WAVE_OR_PRESSURE                                                                               \
    TC_ANY("P_Bar", "Hs_wave", TextCond::WaveData, 15, 0, TextForm::F, 15, 0, 2, TextCond::WaveData,         \
           TextCond::Always, true, "pBar")
#define TCG_GNSS_LATENCY                                                                                   \
    TC_I("#solnSVs", "solnSVs"), TC_COL("Latency_ms_pos", 19, 0, TextForm::I, 19, 0, "latencyMsPosByte"),   \
        TC_COL("Latency_ms_vel", 19, 0, TextForm::I, 19, 0, "latencyMsVelByte")
#define TCG_HBAR_NEW_GPS TC_F("H_Bar", "hBar", 2), TC_I("New_GPS", "newGps")

#endif // TEXTCOLUMNS_H
