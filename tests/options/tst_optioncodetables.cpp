// The code tables of the devices options dialog, both ways, with their fallbacks.

#include "options/optioncodetables.h"

#include <QtTest>

using namespace OptionCodeTables;

// Checks the conversions between stored option codes and dialog texts, one direction per test.
// Each data row names a table by a word, textOf or codeOf turns that word into a call of the
// matching function, and a single test body compares the result with the row. The extra column
// carries the second argument for the functions that take one. The directions are tested apart
// because they are not inverses: several codes can load as one text, and an unknown text stores a
// fallback code that differs from table to table.
class TstOptionCodeTables : public QObject
{
    Q_OBJECT

private slots:
    void codeToText_data();
    void codeToText();
    void textToCode_data();
    void textToCode();
};

// Each table is named by a word; the rows hold the stored code and the text it loads as.
static QString textOf(const QString &table, int code, int extra)
{
    // The program type settles the codes that two editions share: 0x33 reads "IMU Orientation" for
    // type 60 and "Tessary Minimal Data" for type 222.
    if (table == "autoStart") return autoStartText(code, extra);
    if (table == "initAlign") return initAlignBlockText(code);
    if (table == "algorithm") return algorithmText(code);
    if (table == "portRate") return gnssPortRateText(code);
    if (table == "nmeaRate") return nmeaRateText(code);
    // The int column is narrowed to a flag here, so code 7 reads "Maximum" with extra 0 and "COM1
    // data rate" with extra 1.
    if (table == "outputRate") return outputRateText(code, extra != 0);
    if (table == "port2Baud") return port2BaudText(code);
    if (table == "port3Baud") return port3BaudText(code);
    if (table == "port3DataSet") return port3DataSetText(code);
    if (table == "com4Mode") return com4ModeText(code);
    if (table == "com4Baud") return com4BaudText(code);
    if (table == "ppsSwitch") return ppsSwitchText(code);
    if (table == "ethernetStatus") return ethernetStatusText(code);
    // Reached when a row misspells its table word. No row expects "?", so such a row fails instead
    // of passing by accident.
    return QStringLiteral("?");
}

static int codeOf(const QString &table, const QString &text, int extra)
{
    // In this direction extra is the packet code remembered from loading. The cast keeps only the
    // low byte, so rows must give a value from 0 to 255.
    if (table == "autoStart") return autoStartCode(text, quint8(extra));
    if (table == "initAlign") return initAlignBlockCode(text);
    if (table == "algorithm") return algorithmCode(text);
    // The GNSS type is covered in this direction only, and the NMEA rate only in textOf. A row has
    // to use a word that its own direction knows.
    if (table == "gnssType") return gnssTypeCode(text);
    if (table == "portRate") return gnssPortRateCode(text);
    if (table == "outputRate") return outputRateCode(text);
    if (table == "port2Baud") return port2BaudCode(text);
    if (table == "port3Baud") return port3BaudCode(text);
    if (table == "port3DataSet") return port3DataSetCode(text);
    if (table == "com4Mode") return com4ModeCode(text);
    if (table == "com4Baud") return com4BaudCode(text);
    if (table == "ppsSwitch") return ppsSwitchCode(text);
    // Zero would not do as the answer for an unknown table word, because 0 is the expected
    // fallback of several tables. No row expects -1.
    return -1;
}

void TstOptionCodeTables::codeToText_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("extra"); // auto start: the program type; output rate: the COM1 flag
    QTest::addColumn<QString>("text");
    QTest::newRow("auto start 0") << "autoStart" << 0 << 117 << "No Auto start";
    QTest::newRow("auto start 0x33 IMU") << "autoStart" << 0x33 << 60 << "IMU Orientation";
    QTest::newRow("auto start 0x33 other") << "autoStart" << 0x33 << 222 << "Tessary Minimal Data";
    QTest::newRow("auto start 0x37 Solvane") << "autoStart" << 0x37 << 173 << "MRU Calibrated HR Data";
    QTest::newRow("auto start 0x37 other") << "autoStart" << 0x37 << 60 << "Tessary Calibrated HR Data";
    QTest::newRow("auto start 0x82 IMU") << "autoStart" << 0x82 << 60 << "IMU Quaternion Data";
    QTest::newRow("auto start 0x82 unknown type") << "autoStart" << 0x82 << 5 << "AHRS Quaternion Data";
    QTest::newRow("auto start 0x52") << "autoStart" << 0x52 << 117 << "TELV OPVT Output";
    QTest::newRow("auto start 0x9E") << "autoStart" << 0x9E << 117 << "Triskel-200";
    // A code between listed ones that has no entry of its own loads like code 0. Storing that text
    // again gives 0, so 0x62 does not survive a load and a save.
    QTest::newRow("auto start 0x62 unlisted") << "autoStart" << 0x62 << 117 << "No Auto start";
    QTest::newRow("auto start 0xA4") << "autoStart" << 0xA4 << 117 << "Selectable Data Packet";
    // The packet codes run from 0xA4 to 0xAF and share one text. These rows pin the upper end and
    // the next one shows 0xB0 already outside, so a change of the range shows here.
    QTest::newRow("auto start 0xAF") << "autoStart" << 0xAF << 117 << "Selectable Data Packet";
    QTest::newRow("auto start 0xB0") << "autoStart" << 0xB0 << 117 << "No Auto start";
    QTest::newRow("init align 1") << "initAlign" << 1 << 0 << "Extended";
    QTest::newRow("init align 9") << "initAlign" << 9 << 0 << "Absent";
    QTest::newRow("algorithm 7") << "algorithm" << 7 << 0 << "IMU & GNSS";
    QTest::newRow("algorithm 8") << "algorithm" << 8 << 0 << "DEFAULT";
    QTest::newRow("port rate 0") << "portRate" << 0 << 0 << "No";
    QTest::newRow("port rate 6") << "portRate" << 6 << 0 << "20 Hz";
    QTest::newRow("port rate 7") << "portRate" << 7 << 0 << "";
    QTest::newRow("NMEA rate 0") << "nmeaRate" << 0 << 0 << "1 Hz";
    QTest::newRow("NMEA rate 6") << "nmeaRate" << 6 << 0 << "";
    QTest::newRow("output rate 7 mode 3") << "outputRate" << 7 << 0 << "Maximum";
    QTest::newRow("output rate 7 mode 9") << "outputRate" << 7 << 1 << "COM1 data rate";
    QTest::newRow("output rate 8") << "outputRate" << 8 << 0 << "8 Hz";
    QTest::newRow("output rate 12") << "outputRate" << 12 << 1 << "200 Hz";
    QTest::newRow("output rate 13") << "outputRate" << 13 << 0 << "";
    QTest::newRow("port 2 baud 3") << "port2Baud" << 3 << 0 << "";
    QTest::newRow("port 2 baud 4") << "port2Baud" << 4 << 0 << "9600";
    QTest::newRow("port 3 baud 0") << "port3Baud" << 0 << 0 << "115200";
    QTest::newRow("port 3 baud 7") << "port3Baud" << 7 << 0 << "460800";
    // The fallback text is the one code 0 also loads as, yet the text stores 5 in the other
    // direction. Loading 0 or 8 and saving therefore leaves 5.
    QTest::newRow("port 3 baud 8") << "port3Baud" << 8 << 0 << "115200";
    QTest::newRow("port 3 data set 4") << "port3DataSet" << 4 << 0 << "";
    QTest::newRow("COM4 mode 11") << "com4Mode" << 11 << 0 << "GPGGA and GPHDT output";
    // The text for a mode past 11 is a message, not a choice. Stored back, it gives mode 0.
    QTest::newRow("COM4 mode 12") << "com4Mode" << 12 << 0 << "COM4 error option";
    QTest::newRow("COM4 baud 0") << "com4Baud" << 0 << 0 << "115200";
    QTest::newRow("COM4 baud 11") << "com4Baud" << 11 << 0 << "2000000";
    // Codes 0 and 12 both load as 115200, while the text stores 7, the code the other direction
    // expects for that speed.
    QTest::newRow("COM4 baud 12") << "com4Baud" << 12 << 0 << "115200";
    QTest::newRow("PPS 2") << "ppsSwitch" << 2 << 0 << "Input";
    QTest::newRow("PPS 3") << "ppsSwitch" << 3 << 0 << "";
    QTest::newRow("Ethernet 3") << "ethernetStatus" << 3 << 0 << "Failed initialization. Error in baud rate detection.";
    QTest::newRow("Ethernet 6") << "ethernetStatus" << 6 << 0 << "";
}

void TstOptionCodeTables::codeToText()
{
    QFETCH(QString, table);
    QFETCH(int, code);
    QFETCH(int, extra);
    QFETCH(QString, text);
    QCOMPARE(textOf(table, code, extra), text);
}

void TstOptionCodeTables::textToCode_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extra"); // auto start: the remembered packet code
    QTest::addColumn<int>("code");
    QTest::newRow("auto start IMU Orientation") << "autoStart" << "IMU Orientation" << 0 << 0x33;
    QTest::newRow("auto start Tessary Minimal") << "autoStart" << "Tessary Minimal Data" << 0 << 0x33;
    QTest::newRow("auto start MRU HR") << "autoStart" << "MRU Calibrated HR Data" << 0 << 0x37;
    QTest::newRow("auto start IMU Quaternion") << "autoStart" << "IMU Quaternion Data" << 0 << 0x82;
    QTest::newRow("auto start packet kept") << "autoStart" << "Selectable Data Packet" << 0xA7 << 0xA7;
    // The remembered code is handed back as it is, even outside 0xA4 to 0xAF. Keeping it within
    // the packet range is up to whoever remembers it.
    QTest::newRow("auto start packet any value") << "autoStart" << "Selectable Data Packet" << 0x12 << 0x12;
    // The remembered code counts for the packet text alone: 0xA7 is passed in and 0 still comes
    // out.
    QTest::newRow("auto start none") << "autoStart" << "No Auto start" << 0xA7 << 0;
    QTest::newRow("auto start unknown") << "autoStart" << "Telemetry" << 0 << 0;
    QTest::newRow("init align Short") << "initAlign" << "Short" << 0 << 0;
    QTest::newRow("init align unknown") << "initAlign" << "" << 0 << 2;
    QTest::newRow("algorithm VR") << "algorithm" << "VR" << 0 << 6;
    QTest::newRow("algorithm unknown") << "algorithm" << "X" << 0 << 0;
    QTest::newRow("GNSS type Ublox") << "gnssType" << "Ublox" << 0 << 5;
    QTest::newRow("GNSS type Bynav") << "gnssType" << "Bynav" << 0 << 6;
    // The fallback is 6, the code of Bynav, so an unknown receiver name cannot be told from Bynav
    // once stored.
    QTest::newRow("GNSS type unknown") << "gnssType" << "Trimble" << 0 << 6;
    QTest::newRow("port rate 1 Hz") << "portRate" << "1 Hz" << 0 << 1;
    QTest::newRow("port rate No") << "portRate" << "No" << 0 << 0;
    // The same text has different codes by table: "1 Hz" is 0 here but 1 in the port rate table,
    // where 0 means "No".
    QTest::newRow("output rate 1 Hz (NMEA store)") << "outputRate" << "1 Hz" << 0 << 0;
    QTest::newRow("output rate 10 Hz") << "outputRate" << "10 Hz" << 0 << 4;
    QTest::newRow("output rate 25 Hz") << "outputRate" << "25 Hz" << 0 << 9;
    QTest::newRow("output rate Maximum") << "outputRate" << "Maximum" << 0 << 7;
    // Shares code 7 with "Maximum". The code alone cannot bring the text back; loading needs the
    // COM1 flag as well.
    QTest::newRow("output rate COM1") << "outputRate" << "COM1 data rate" << 0 << 7;
    QTest::newRow("output rate unknown") << "outputRate" << "7 Hz" << 0 << 0;
    QTest::newRow("port 2 baud 9600") << "port2Baud" << "9600" << 0 << 4;
    QTest::newRow("port 2 baud 460800") << "port2Baud" << "460800" << 0 << 2;
    // The port baud tables fall back to 460800, which is code 2 for port 2 and code 7 for port 3,
    // and not to code 0.
    QTest::newRow("port 2 baud unknown") << "port2Baud" << "19200" << 0 << 2;
    QTest::newRow("port 3 baud 115200") << "port3Baud" << "115200" << 0 << 5;
    QTest::newRow("port 3 baud unknown") << "port3Baud" << "4800" << 0 << 7;
    QTest::newRow("port 3 data set GPRMC") << "port3DataSet" << "GPRMC" << 0 << 2;
    QTest::newRow("port 3 data set NMEA Set") << "port3DataSet" << "NMEA Set" << 0 << 3;
    QTest::newRow("COM4 mode Simrad") << "com4Mode" << "Simrad EM3000 output" << 0 << 7;
    QTest::newRow("COM4 mode error text") << "com4Mode" << "COM4 error option" << 0 << 0;
    QTest::newRow("COM4 baud 2000000") << "com4Baud" << "2000000" << 0 << 11;
    QTest::newRow("COM4 baud 115200") << "com4Baud" << "115200" << 0 << 7;
    QTest::newRow("COM4 baud unknown") << "com4Baud" << "3686400" << 0 << 0;
    QTest::newRow("PPS Output") << "ppsSwitch" << "Output" << 0 << 0;
    // The codes do not follow the order of the offered list: Output is 0, Disabled is 1 and Input
    // is 2. A list position must not be stored as the code.
    QTest::newRow("PPS Disabled") << "ppsSwitch" << "Disabled" << 0 << 1;
    QTest::newRow("PPS unknown") << "ppsSwitch" << "" << 0 << 1;
}

void TstOptionCodeTables::textToCode()
{
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(int, extra);
    QFETCH(int, code);
    QCOMPARE(codeOf(table, text, extra), code);
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp; without
// it the meta-object code would be missing at link time.
QTEST_MAIN(TstOptionCodeTables)
#include "tst_optioncodetables.moc"
