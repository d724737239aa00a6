/*
 * Translates between the device's option codes and the texts of the options dialogs. Each option
 * has an array of code and text rows; toText and toCode search it in either direction, with the
 * fallbacks held in a Table. Auto start and output rate have codes with more than one reading, so
 * their functions settle those before they turn to the rows. A text is matched as it would be
 * shown now, so it must be in the current language. The fallbacks for code and text are separate
 * and need not name the same row.
 */
#include "options/optioncodetables.h"

#include "protocol/outputformatcodes.h"

#include <QCoreApplication>

// Only marks the text for translation and leaves the literal as it is; the lookup happens on each
// call, so the arrays hold source texts.
#define TR(s) QT_TRANSLATE_NOOP("OptionsDevices", s)

namespace OptionCodeTables {

namespace {

struct CodeText
{
    // Codes may have gaps and are searched for, never used as an index.
    int code;
    const char *text;
};

// One table: its rows, what an unknown code and an unknown text give, and how texts are
// compared (through the translator with a disambiguation, or as they stand).
struct Table
{
    const CodeText *rows;
    int count;
    const char *otherText; // null: empty text
    // Stored for a text that matches no row. It need not be the code of otherText, nor have a row
    // at all.
    int otherCode;
    // False for baud rates and the Ethernet status, which are shown as written in every language.
    bool translated;
    const char *disambiguation;
};

// Both directions build their texts here, which is what lets toCode recognise what toText
// produced. A null text gives an empty string, without asking the translator.
QString shown(const Table &t, const char *text)
{
    if (!text)
        return QString();
    return t.translated ? QCoreApplication::translate("OptionsDevices", text, t.disambiguation)
                        : QString::fromLatin1(text);
}

QString toText(const Table &t, int code)
{
    for (int i = 0; i < t.count; ++i)
        if (t.rows[i].code == code)
            return shown(t, t.rows[i].text);
    return shown(t, t.otherText);
}

// The comparison is exact, case included, and the first matching row wins. The fallback text gets
// no special treatment: it finds its code only if a row carries it, otherwise otherCode is
// returned.
quint8 toCode(const Table &t, const QString &text)
{
    for (int i = 0; i < t.count; ++i)
        if (shown(t, t.rows[i].text) == text)
            return quint8(t.rows[i].code);
    return quint8(t.otherCode);
}

// The row count comes from sizeof, so rows must be the array itself; a pointer would give a wrong
// count.
#define TABLE(rows, otherText, otherCode, translated, disambiguation)                                                  \
    Table { rows, int(sizeof rows / sizeof rows[0]), otherText, otherCode, translated, disambiguation }

// The auto-start formats; the program-type variants of 0x33, 0x37 and 0x82 follow apart.
const CodeText kAutoStart[] = {
    {0x31, TR("Tessary ADC Data")},        {0x32, TR("Tessary Calibrated Data")},
    {0x33, TR("Tessary Minimal Data")},    {0x34, TR("Tessary NMEA")},
    {0x35, TR("TSS1")},                    {0x36, TR("Tessary Quaternion Data")},
    {0x37, TR("Tessary Calibrated HR Data")}, {0x38, TR("ABB Smart Winch Drive")},
    {0x3F, TR("AHRS Calibrated and Aiding Data")}, {0x42, TR("TSS1+HEHDT")},
    {0x43, TR("Seatex 019")},              {0x44, TR("PSMCC")},
    {0x45, TR("PRDID")},                   {0x46, TR("Cobham UAV 200 Satcom")},
    {0x47, TR("Seatex 014")},              {0x48, TR("WS")},
    {0x49, TR("Simrad EM3000")},           {0x4A, TR("MRU Normal 85")},
    {0x4B, TR("MRU Normal 10")},           {0x4C, TR("Pelmar")},
    {0x4D, TR("MRU Normal 37")},           {0x4E, TR("MRU Normal 0E")},
    {0x4F, TR("Seatex 010")},              {0x50, TR("TELV Sensors")},
    {0x51, TR("TELV ADC Data")},           {0x52, TR("TELV OPVT Output")},
    {0x53, TR("TELV Minimal Data")},       {0x54, TR("TELV NMEA")},
    {0x55, TR("INS Sensors NMEA")},        {0x56, TR("TELV QPVT Output")},
    {0x57, TR("TELV OPVT2A Output")},      {0x58, TR("TELV OPVT2AHR Output")},
    {0x59, TR("TELV OPVT2AW Output")},     {0x60, TR("TELV OPVTHSS Output")},
    {0x61, TR("TELV OPVTAD Output")},      {0x63, TR("Seatex PR")},
    {0x64, TR("TELV OPVTHSSHR Output")},   {0x65, TR("TELV OPVT Short Output")},
    {0x66, TR("TELV OPVT Raw IMU Output")}, {0x67, TR("TELV OPVT GNSSext Output")},
    {0x68, TR("SPAN RawIMU")},             {0x6A, TR("NAV440")},
    {0x70, TR("TELV OPVT GNSSext_2 Output")}, {0x80, TR("AHRS ADC Data")},
    {0x81, TR("AHRS Calibrated HR Data")}, {0x82, TR("AHRS Quaternion Data")},
    {0x83, TR("AHRS Calibrated Data")},    {0x88, TR("AHRS NMEA")},
    {0x8C, TR("IMU ADC Data")},            {0x8D, TR("IMU Calibrated Data")},
    {0x8E, TR("IMU NMEA")},                {0x8F, TR("IMU GA Data")},
    {0x92, TR("IMU Platform Stabilization")}, {0x95, TR("User Defined Data")},
    {0x9A, TR("IMU TGA Data")},            {0x9B, TR("IMU GAm Data")},
    {0x9C, TR("Harvel GA Data")},          {0x9D, TR("IMU GAM Data")},
    {0x9E, TR("Triskel-200")},
};
// The other reading of a shared code, for one program type; both readings store the code.
struct Variant
{
    int code;
    int programType;
    const char *text;
};
// These are matched on code and program type together: 0x33 reads "IMU Orientation" for type 60
// and "Tessary Minimal Data" for the others.
const Variant kAutoStartVariants[] = {
    {0x33, 60, TR("IMU Orientation")},
    {0x37, 173, TR("MRU Calibrated HR Data")},
    {0x82, 60, TR("IMU Quaternion Data")},
};
const char *const kNoAutoStart = TR("No Auto start");
const char *const kSelectablePacket = TR("Selectable Data Packet");

const CodeText kInitAlign[] = {{0, TR("Short")}, {1, TR("Extended")}, {2, TR("Absent")}};
const CodeText kAlgorithm[] = {{0, TR("DEFAULT")}, {1, TR("INS")}, {2, TR("AHRS")}, {3, TR("Ostrel")},
                               {4, TR("VG")},      {5, TR("IMU")}, {6, TR("VR")},   {7, TR("IMU & GNSS")}};
const CodeText kGnssType[] = {{0, TR("NovAtel")},    {1, TR("Tersus")},  {2, TR("Skelvane")},
                              {3, TR("Hemisphere")}, {4, TR("Unicore")}, {5, TR("Ublox")}};
// Code 0 means no output here, so the rates sit one code higher than in the NMEA table below: "5
// Hz" is 4 here and 3 there. The two tables cannot stand in for each other.
const CodeText kPortRate[] = {{0, TR("No")},   {1, TR("1 Hz")},  {2, TR("2 Hz")}, {3, TR("4 Hz")},
                              {4, TR("5 Hz")}, {5, TR("10 Hz")}, {6, TR("20 Hz")}};
const CodeText kNmeaRate[] = {{0, TR("1 Hz")}, {1, TR("2 Hz")}, {2, TR("4 Hz")},
                              {3, TR("5 Hz")}, {4, TR("10 Hz")}, {5, TR("20 Hz")}};
// Code 7 reads "Maximum" here; "COM1 data rate" is its other reading.
const CodeText kOutputRate[] = {{0, TR("1 Hz")},  {1, TR("2 Hz")},   {2, TR("4 Hz")},    {3, TR("5 Hz")},
                                {4, TR("10 Hz")}, {5, TR("20 Hz")},  {6, TR("50 Hz")},   {7, TR("Maximum")},
                                {8, TR("8 Hz")},  {9, TR("25 Hz")},  {10, TR("40 Hz")},  {11, TR("100 Hz")},
                                {12, TR("200 Hz")}};
const char *const kCom1DataRate = TR("COM1 data rate");
// Code 3 has no row and shows as an empty text.
const CodeText kPort2Baud[] = {{0, "115200"}, {1, "230400"}, {2, "460800"}, {4, "9600"}};
const CodeText kPort3Baud[] = {{1, "9600"},   {2, "19200"},  {3, "38400"}, {4, "57600"},
                               {5, "115200"}, {6, "230400"}, {7, "460800"}};
const CodeText kPort3DataSet[] = {{0, TR("No")}, {1, TR("Raw GNSS")}, {2, TR("GPRMC")}, {3, TR("Min Raw GNSS")}};
const CodeText kCom4Mode[] = {{0, TR("Disabled")},
                              {1, TR("OBDII odometer")},
                              {2, TR("GPRMC output")},
                              {3, TR("IMU TGA output")},
                              {4, TR("HEHDT output")},
                              {5, TR("COM1 duplicated data")},
                              {6, TR("NMEA input")},
                              {7, TR("Simrad EM3000 output")},
                              {8, TR("Monitoring Point input")},
                              {9, TR("Seatex 014 output")},
                              {10, TR("GPGGA output")},
                              {11, TR("GPGGA and GPHDT output")}};
const CodeText kCom4Baud[] = {{1, "4800"},   {2, "9600"},   {3, "14400"},  {4, "19200"},
                              {5, "38400"},  {6, "57600"},  {7, "115200"}, {8, "230400"},
                              {9, "460800"}, {10, "921600"}, {11, "2000000"}};
const CodeText kPpsSwitch[] = {{0, TR("Output")}, {1, TR("Disabled")}, {2, TR("Input")}};
const CodeText kEthernetStatus[] = {
    {0, "Unknown."},
    {1, "Successful initialization."},
    {2, "Failed initialization. PCB version is not v3.0 or device use ublox receiver."},
    {3, "Failed initialization. Error in baud rate detection."},
    {4, "Failed initialization. Error in entering AT mode."},
    {5, "Failed initialization. Error in sending AT command."}};

// Code 0 has no row, so it shows the fallback "No Auto start"; that text in turn matches no row
// and stores 0, which closes the round trip.
const Table kAutoStartTable = TABLE(kAutoStart, kNoAutoStart, 0, true, nullptr);
const Table kOutputRateTable = TABLE(kOutputRate, nullptr, 0, true, nullptr);

// Both ends of the range belong to it.
bool isPacketCode(int code)
{
    return code >= kTelvFirstPacketCode && code <= kTelvLastPacketCode;
}

} // namespace

// The order matters: a variant's code also has a row in the main table, so the table would hide
// the variant if it were searched first. Packet codes share one text, whichever code of the range
// is stored.
QString autoStartText(int code, int programType)
{
    for (const Variant &v : kAutoStartVariants)
        if (v.code == code && v.programType == programType)
            return QCoreApplication::translate("OptionsDevices", v.text);
    if (isPacketCode(code))
        return QCoreApplication::translate("OptionsDevices", kSelectablePacket);
    return toText(kAutoStartTable, code);
}

// The packet text stands for a whole range and cannot say which code was meant, so the caller
// supplies the one it remembered; it is returned without a range check.
quint8 autoStartCode(const QString &text, quint8 rememberedPacketCode)
{
    if (text == QCoreApplication::translate("OptionsDevices", kSelectablePacket))
        return rememberedPacketCode;
    // No program type is needed here, as a variant stores the same code as the main reading: "IMU
    // Quaternion Data" and "AHRS Quaternion Data" both give 0x82.
    for (const Variant &v : kAutoStartVariants)
        if (text == QCoreApplication::translate("OptionsDevices", v.text))
            return quint8(v.code);
    return toCode(kAutoStartTable, text);
}

// An unknown code reads "Absent", which is also the text of code 2, so storing it back gives 2.
// The disambiguation must be the same in both directions, or the translated texts may differ and
// the match fail.
QString initAlignBlockText(int code)
{
    return toText(TABLE(kInitAlign, TR("Absent"), 2, true, "InitAlignBlockType"), code);
}

quint8 initAlignBlockCode(const QString &text)
{
    return toCode(TABLE(kInitAlign, TR("Absent"), 2, true, "InitAlignBlockType"), text);
}

// Unknown codes read "DEFAULT" and unknown texts store 0, its code, so both fallbacks lead to the
// same row.
QString algorithmText(int code)
{
    return toText(TABLE(kAlgorithm, TR("DEFAULT"), 0, true, "AlgorithmType"), code);
}

quint8 algorithmCode(const QString &text)
{
    return toCode(TABLE(kAlgorithm, TR("DEFAULT"), 0, true, "AlgorithmType"), text);
}

// An unknown text gives 6, one past the last listed receiver, so it cannot be mistaken for any of
// them.
quint8 gnssTypeCode(const QString &text)
{
    return toCode(TABLE(kGnssType, nullptr, 6, true, nullptr), text);
}

QString gnssPortRateText(int code)
{
    return toText(TABLE(kPortRate, nullptr, 0, true, nullptr), code);
}

// An unknown or empty text stores 0, which is "No".
quint8 gnssPortRateCode(const QString &text)
{
    return toCode(TABLE(kPortRate, nullptr, 0, true, nullptr), text);
}

// An unknown code gives an empty text, not the nearest rate.
QString nmeaRateText(int code)
{
    return toText(TABLE(kNmeaRate, nullptr, 0, true, nullptr), code);
}

// The flag matters for code 7 alone, choosing between its two readings.
QString outputRateText(int code, bool com1DataRate)
{
    if (code == 7 && com1DataRate)
        return QCoreApplication::translate("OptionsDevices", kCom1DataRate);
    return toText(kOutputRateTable, code);
}

// Takes either reading of code 7 without being told which one was shown. Any unknown text stores
// 0, which is "1 Hz".
quint8 outputRateCode(const QString &text)
{
    if (text == QCoreApplication::translate("OptionsDevices", kCom1DataRate))
        return 7;
    return toCode(kOutputRateTable, text);
}

QString port2BaudText(int code)
{
    return toText(TABLE(kPort2Baud, nullptr, 2, false, nullptr), code);
}

// An unknown text stores 2, "460800". That includes the empty text an unlisted code shows, so
// showing code 3 and storing it back gives 2.
quint8 port2BaudCode(const QString &text)
{
    return toCode(TABLE(kPort2Baud, nullptr, 2, false, nullptr), text);
}

// The fallbacks differ: unlisted code 0 reads "115200", and that text finds its own row and stores
// 5, while an unknown text stores 7, "460800".
QString port3BaudText(int code)
{
    return toText(TABLE(kPort3Baud, "115200", 7, false, nullptr), code);
}

quint8 port3BaudCode(const QString &text)
{
    return toCode(TABLE(kPort3Baud, "115200", 7, false, nullptr), text);
}

QString port3DataSetText(int code)
{
    return toText(TABLE(kPort3DataSet, nullptr, 3, true, nullptr), code);
}

// The empty text of an unlisted code matches no row and stores 3, "Min Raw GNSS".
quint8 port3DataSetCode(const QString &text)
{
    return toCode(TABLE(kPort3DataSet, nullptr, 3, true, nullptr), text);
}

// The fallback text has no row, so an unlisted code stays visible as an error, and storing that
// text gives 0, "Disabled".
QString com4ModeText(int code)
{
    return toText(TABLE(kCom4Mode, TR("COM4 error option"), 0, true, nullptr), code);
}

quint8 com4ModeCode(const QString &text)
{
    return toCode(TABLE(kCom4Mode, TR("COM4 error option"), 0, true, nullptr), text);
}

QString com4BaudText(int code)
{
    return toText(TABLE(kCom4Baud, "115200", 0, false, nullptr), code);
}

// The fallback 0 has no row of its own: it reads back as "115200", and storing that text gives 7,
// the listed code for that speed.
quint8 com4BaudCode(const QString &text)
{
    return toCode(TABLE(kCom4Baud, "115200", 0, false, nullptr), text);
}

QString ppsSwitchText(int code)
{
    return toText(TABLE(kPpsSwitch, nullptr, 1, true, nullptr), code);
}

// An unknown or empty text stores 1, "Disabled", rather than choosing a direction.
quint8 ppsSwitchCode(const QString &text)
{
    return toCode(TABLE(kPpsSwitch, nullptr, 1, true, nullptr), text);
}

// Only code 0 reads "Unknown."; a code above 5 gives an empty text.
QString ethernetStatusText(int code)
{
    return toText(TABLE(kEthernetStatus, nullptr, 0, false, nullptr), code);
}

} // namespace OptionCodeTables
