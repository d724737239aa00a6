/*
 * Checks what PParam does with sub-blocks and device information, how PFirmwareVersion parses and
 * compares versions, and how reports reach the disk. The fixtures are raw device bytes copied into
 * structs; the setters convert or copy them into the parameter image, which the tests then read by
 * ParamOffset position or through the text lines. The file tests share one temporary folder and
 * keep apart by using different file names. Two of them lower the file-size limit of the whole
 * process and have to put it back before they check the outcome.
 */
#include <QtTest>

#include "params/pfirmwareversion.h"
#include "params/pparam.h"
#include "params/reportfile.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// A long sub-block as the device sends it (60 bytes, little-endian):
//   f_out 100, t_ia 120, Mdec 1234 (12.34 deg), Latitude 123456789 (12.3456789 deg),
//   Longitude -987654321 (-98.7654321 deg), Altitude 15075 (150.75 m), date 20-03-15,
//   AlAngles 150 -275 9000, ro 100 -50 250, ro_gps 0 1234 -1, h_bar_mode 1, fh_HP 5,
//   fh_LP 25 (2.5 Hz), ro_tp 10 20 -30, name "TELV-42", baro_enabled 1, unused byte EE.
const char kLongBlockHex[] =
    "6400" "7800" "d2040000" "15cd5b07" "4f9721c5" "e33a0000" "14030f"
    "9600" "edfe" "2823"
    "6400" "ceff" "fa00"
    "0000" "d204" "ffff"
    "01" "05" "19"
    "0a00" "1400" "e2ff"
    "54454c562d343200" "01" "ee";

// A short sub-block (50 bytes): f_out 200, t_ia 60, Mdec 2.5, Latitude 55.75, Longitude -37.5,
// Altitude 120.25, Mdec_date 2021.5, AlAngles 1.0 -0.5 180.0, name "SOLV0001" (all eight
// characters, no NUL), three unused bytes, W_type 2, Multi_Modes 3, Shot_detect 1.
const char kShortBlockHex[] =
    "c800" "3c00" "00002040" "00005f42" "000016c2" "0080f042" "00b0fc44"
    "0000803f" "000000bf" "00003443"
    "534f4c5630303031" "aabbcc" "02" "03" "01";

// memcpy reads sizeof b bytes from the array, so the hex must give exactly 60; Q_ASSERT checks
// this in debug builds only. The fields fall into place on a little-endian host.
P_ParamBlock longBlock()
{
    const QByteArray bytes = QByteArray::fromHex(kLongBlockHex);
    Q_ASSERT(bytes.size() == int(sizeof(P_ParamBlock)));
    P_ParamBlock b;
    std::memcpy(&b, bytes.constData(), sizeof b);
    return b;
}

// Built in the same way from 50 bytes. In this form the angles and the position arrive as floats,
// not as scaled integers.
P_ParamBlockShort shortBlock()
{
    const QByteArray bytes = QByteArray::fromHex(kShortBlockHex);
    Q_ASSERT(bytes.size() == int(sizeof(P_ParamBlockShort)));
    P_ParamBlockShort b;
    std::memcpy(&b, bytes.constData(), sizeof b);
    return b;
}

// Makes a deep copy, so the result keeps the state at the time of the call while p changes
// further.
QByteArray imageBytes(const PParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
}

// Copies the characters without a closing zero, so a text that fills its field runs straight into
// the next one. The record must have been cleared before, and the text must fit its field.
void putText(P_DeviceInfo &info, int offset, const char *text)
{
    std::memcpy(info.bytes + offset, text, std::strlen(text));
}

// Returns a marker for a file that cannot be opened, so a missing file is not mistaken for an
// empty one.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TstParamBlock : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void longBlockFields();
    void longBlockDate_data();
    void longBlockDate();
    void longBlockSummary();
    void shortBlockFields();
    void shortBlockSummary();
    void summaryLayoutByProgramType_data();
    void summaryLayoutByProgramType();

    void firmwareVersionLines_data();
    void firmwareVersionLines();
    void deviceInfoOfZeroRecord();
    void deviceInfoTexts();

    void firmwareVersionParse_data();
    void firmwareVersionParse();
    void firmwareVersionCompare_data();
    void firmwareVersionCompare();
    void firmwareVersionFromNumbers();

    void reportFileContent();
    void reportFilesOfRecord();
    void reportRefusedTargets_data();
    void reportRefusedTargets();
    void reportNoRoomKeepsOldFile();
    void parameterFileNoRoomKeepsOldFile();

private:
    // One folder serves the whole run and is removed with the object. Files from one test are
    // still there in the next, so a new test needs a file name of its own.
    QTemporaryDir dir;
};

// Qt Test calls this before each test function and each row of its table, and does not run the
// test if the check here fails.
void TstParamBlock::init()
{
    QVERIFY(dir.isValid());
}

// --- sub-blocks -------------------------------------------------------------------------------

void TstParamBlock::longBlockFields()
{
    PParam p;
    p.setU8(ParamOffset::W_type, 7);            // not part of the long form
    p.setU8(ParamOffset::GNSS_enabled, 9);      // beside baro_enabled
    p.setF32(ParamOffset::Mdec_date, 2019.5f);
    const PMatrix alignmentBefore = p.alignment;
    QSignalSpy changed(&p, &PParam::changed);
    // PParam is a QObject and cannot be copied, so a second object takes over the image alone.
    // This has to happen after the marker values are set and before the sub-block goes in.
    PParam before;
    before.image = p.image;

    p.setParamBlock(longBlock());

    QCOMPARE(p.u16(ParamOffset::f_out), quint16(100));
    QCOMPARE(p.u16(ParamOffset::t_ia), quint16(120));
    // Declination, altitude and angles arrive in hundredths, latitude and longitude in steps of
    // 1e-7 degree: 1234 / 100 = 12.34 and 123456789 / 1e7 = 12.3456789.
    QCOMPARE(p.f32(ParamOffset::Mdec), 12.34f);
    QCOMPARE(p.f32(ParamOffset::Latitude), 12.3456789f);
    QCOMPARE(p.f32(ParamOffset::Longitude), -98.7654321f);
    QCOMPARE(p.f32(ParamOffset::Altitude), 150.75f);
    QCOMPARE(p.f32(ParamOffset::Mdec_date), 2020.205f);
    QCOMPARE(p.f32(ParamOffset::AlAngles), 1.5f);
    QCOMPARE(p.f32(ParamOffset::AlAngles + 4), -2.75f);
    QCOMPARE(p.f32(ParamOffset::AlAngles + 8), 90.0f);
    // Lever arms are the device's words as they came.
    QCOMPARE(p.bytes(ParamOffset::ro, 6), QByteArray::fromHex("6400cefffa00"));
    QCOMPARE(p.bytes(ParamOffset::ro_gps, 6), QByteArray::fromHex("0000d204ffff"));
    QCOMPARE(p.bytes(ParamOffset::ro_tp, 6), QByteArray::fromHex("0a001400e2ff"));
    QCOMPARE(p.u8(ParamOffset::h_bar_mode), quint8(1));
    QCOMPARE(p.u8(ParamOffset::fh_HP), quint8(5));
    // 25 in the sub-block's 0.1 Hz is 2.5 Hz, 250 in the block's 0.01 Hz.
    QCOMPARE(p.u16(ParamOffset::fh_LP), quint16(250));
    QCOMPARE(p.bytes(ParamOffset::Device_Name, 8), QByteArray("TELV-42\0", 8));
    QCOMPARE(p.u8(ParamOffset::baro_enabled), quint8(1));

    // Nothing else is touched, nothing derived follows and nothing is signalled.
    QCOMPARE(p.u8(ParamOffset::W_type), quint8(7));
    QCOMPARE(p.u8(ParamOffset::GNSS_enabled), quint8(9));
    QCOMPARE(p.alignment, alignmentBefore);
    QCOMPARE(changed.count(), 0);
    // The ranges join neighbouring fields: 4 bytes for f_out and t_ia, 28 for Mdec, longitude,
    // altitude, the three angles and the date (4 + 4 + 4 + 12 + 4), 12 for ro_gps and ro_tp, and 5
    // for fh_HP, fh_LP, h_bar_mode and baro_enabled. If setParamBlock() learns to write another
    // field, its bytes need a range here.
    const QList<QPair<int, int>> written = {
        {ParamOffset::f_out, 4}, {ParamOffset::Latitude, 4}, {ParamOffset::Mdec, 28},
        {ParamOffset::Device_Name, 8}, {ParamOffset::ro, 6}, {ParamOffset::ro_gps, 12},
        {ParamOffset::fh_HP, 5}};
    const QByteArray after = imageBytes(p);
    QByteArray expectedOthers = imageBytes(before);
    QByteArray gotOthers = after;
    // Blanks the written ranges in both images, so that the rest has to match byte for byte. Each
    // replacement is as long as what it replaces, which keeps the later offsets valid.
    for (const auto &range : written) {
        expectedOthers.replace(range.first, range.second, QByteArray(range.second, '\0'));
        gotOthers.replace(range.first, range.second, QByteArray(range.second, '\0'));
    }
    QCOMPARE(gotOthers, expectedOthers);
}

void TstParamBlock::longBlockDate_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<float>("stored");

    // 2020 + 2/12 + 14/365 rounded to the thousandth.
    QTest::newRow("15 March 2020") << 20 << 3 << 15 << 2020.205f;
    // Month and day both count from zero in the fraction: 6/12 + 0/365 = 0.5.
    QTest::newRow("1 July 2021") << 21 << 7 << 1 << 2021.5f;
    QTest::newRow("1 January 2000") << 0 << 1 << 1 << 2000.0f;
    // No such day: the stored date stays.
    QTest::newRow("30 February") << 20 << 2 << 30 << 2019.5f;
    QTest::newRow("month 0") << 20 << 0 << 1 << 2019.5f;
    QTest::newRow("month 13") << 20 << 13 << 1 << 2019.5f;
    QTest::newRow("day 0") << 20 << 5 << 0 << 2019.5f;
}

void TstParamBlock::longBlockDate()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(float, stored);

    PParam p;
    // None of the valid rows gives 2019.5, so this value shows whether the setter wrote a date or
    // left the old one.
    p.setF32(ParamOffset::Mdec_date, 2019.5f);
    P_ParamBlock b = longBlock();
    b.Mdec_year = quint8(year);
    b.Mdec_month = quint8(month);
    b.Mdec_day = quint8(day);
    p.setParamBlock(b);
    QCOMPARE(p.f32(ParamOffset::Mdec_date), stored);
}

// Shows the units in which the image's words are read. Lever arms are hundredths of a metre, so ro
// 100 prints as 1.00 and ro_gps -1 as -0.01; fh_HP 5 prints as 0.05, and fh_LP, stored as 250, as
// 2.5. The date appears as years since 2000, month and day, although Mdec_date holds 2020.205.
void TstParamBlock::longBlockSummary()
{
    PParam p;
    p.setU8(ParamOffset::programType, 96);
    p.setParamBlock(longBlock());

    const QStringList expected = {
        "Measurement rate (Hz)        = 100",
        "Initial alignment time (s)   = 120",
        "Magnetic declination (deg)   = 12.34",
        "Latitude (deg)               = 12.3457",
        "Longitude (deg)              = -98.7654",
        "Altitude (m)                 = 150.75",
        "Date (Year from 2000)        = 20",
        "Date (Month)                 = 3",
        "Date (Day)                   = 15",
        "Alignment angle A1 (deg)     = 1.50",
        "Alignment angle A2 (deg)     = -2.75",
        "Alignment angle A3 (deg)     = 90.00",
        "Device mount, right (m)      = 1.00",
        "Device mount, forward (m)    = -0.50",
        "Device mount, up (m)         = 2.50",
        "Antenna pos., right (m)      = 0.00",
        "Antenna pos., forward (m)    = 12.34",
        "Antenna pos., up (m)         = -0.01",
        "Barometric altitude          = 1",
        "Cutoff freq. for Heave HP filter = 0.05",
        "Cutoff freq. for Heave LP filter = 2.5",
        "Target position, right (m)   = 0.10",
        "Target position, forward (m) = 0.20",
        "Target position, up (m)      = -0.30",
        "Device name                  = TELV-42",
        "Baro enabled                 = 1",
    };
    QCOMPARE(p.paramBlockSummaryLines(), expected);
}

void TstParamBlock::shortBlockFields()
{
    PParam p;
    // The short form does not carry these two fields; their values are checked again at the end.
    p.setU16(ParamOffset::fh_LP, 156);
    p.setU8(ParamOffset::baro_enabled, 1);
    QSignalSpy changed(&p, &PParam::changed);

    p.setParamBlockShort(shortBlock());

    QCOMPARE(p.u16(ParamOffset::f_out), quint16(200));
    QCOMPARE(p.u16(ParamOffset::t_ia), quint16(60));
    // Floats go in as the device's bytes.
    QCOMPARE(p.bytes(ParamOffset::Mdec, 4), QByteArray::fromHex("00002040"));
    QCOMPARE(p.bytes(ParamOffset::Latitude, 4), QByteArray::fromHex("00005f42"));
    QCOMPARE(p.bytes(ParamOffset::Longitude, 8), QByteArray::fromHex("000016c20080f042"));
    // Sixteen bytes cover the three angles and the date behind them. The sub-block has the date
    // before the angles, so the setter has to change the order and cannot copy the stretch whole.
    QCOMPARE(p.bytes(ParamOffset::AlAngles, 16), QByteArray::fromHex("0000803f000000bf0000344300b0fc44"));
    QCOMPARE(p.f32(ParamOffset::Mdec_date), 2021.5f);
    QCOMPARE(p.text(ParamOffset::Device_Name, 8), QStringLiteral("SOLV0001"));
    QCOMPARE(p.u8(ParamOffset::W_type), quint8(2));
    QCOMPARE(p.u8(ParamOffset::Multi_Modes), quint8(3));
    QCOMPARE(p.u8(ParamOffset::Shot_detect), quint8(1));
    // The long form's fields stay as they were.
    QCOMPARE(p.u16(ParamOffset::fh_LP), quint16(156));
    QCOMPARE(p.u8(ParamOffset::baro_enabled), quint8(1));
    QCOMPARE(changed.count(), 0);
}

void TstParamBlock::shortBlockSummary()
{
    PParam p;
    p.setU8(ParamOffset::programType, 173);
    p.setParamBlockShort(shortBlock());
    // The eight characters run into the next field: the name stops at eight.
    p.setU8(ParamOffset::Device_Name + 8, 'X');

    const QStringList expected = {
        "Measurement rate (Hz)        = 200",
        "Initial alignment time (s) = 60",
        "Magnetic declination (deg)   = 2.50",
        "Latitude (deg)               = 55.7500",
        "Longitude (deg)              = -37.5000",
        "Altitude (meters)            = 120.25",
        "Date (years)                 = 2021.5000",
        "Alignment angle A1 (deg)     = 1.00",
        "Alignment angle A2 (deg)     = -0.50",
        "Alignment angle A3 (deg)     = 180.00",
        "Device name                  = SOLV0001",
    };
    QCOMPARE(p.paramBlockSummaryLines(), expected);
}

// The layout follows the program type in the image, not the form of a stored sub-block: none is
// stored here at all. Of the types tried, 173 alone gives the short layout of 11 lines, and an
// unknown type falls to the long one.
void TstParamBlock::summaryLayoutByProgramType_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("lines");
    QTest::newRow("Solvane") << 173 << 11;
    QTest::newRow("INS") << 96 << 26;
    QTest::newRow("TELV") << 117 << 26;
    QTest::newRow("unknown") << 0 << 26;
}

void TstParamBlock::summaryLayoutByProgramType()
{
    QFETCH(int, programType);
    QFETCH(int, lines);
    PParam p;
    p.setU8(ParamOffset::programType, quint8(programType));
    QCOMPARE(p.paramBlockSummaryLines().size(), lines);
}

// --- firmware version and device information ---------------------------------------------------

void TstParamBlock::firmwareVersionLines_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("line");
    // The length 27 takes in the zero byte and the text behind it: 19 + 1 + 7. Without it the
    // array would end at the zero byte and nothing would be left to cut off.
    QTest::newRow("up to the NUL") << QByteArray("TELV v2.0.52.429b 1\0garbage", 27) << "TELV v2.0.52.429b 1";
    QTest::newRow("forty characters, no NUL") << QByteArray(40, 'A') << QString(40, 'A');
    QTest::newRow("empty") << QByteArray() << "";
}

void TstParamBlock::firmwareVersionLines()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, line);
    PParam p;
    p.setFirmwareVersion(stored);
    // A version of 40 characters leaves no room for a zero byte, so a reader that went on looking
    // for one would pick up this Z.
    p.setU8(ParamOffset::outputDataFormat, 'Z'); // the byte after the field
    QCOMPARE(p.firmwareVersionLines(), QStringList{line});
}

// A type code of zero still has a text: KRY for the IMU and absent for the two sensors. The GNSS
// entry is a single list item with a line break inside, which matters to callers that count lines.
void TstParamBlock::deviceInfoOfZeroRecord()
{
    PParam p;
    const QStringList expected = {
        "Integrated device s/n:  firmware version: ",
        "*IMU: KRY s/n  firmware version: ",
        "*GNSS receiver:  model:  s/n:  firmware version: \n maximum data rate: 0Hz",
        "*GPS reference week number: 0",
        "*Pressure sensor: absent",
        "*External sensor: absent",
    };
    QCOMPARE(p.deviceInfoLines(), expected);
}

void TstParamBlock::deviceInfoTexts()
{
    P_DeviceInfo info;
    // putText() writes no closing zero, so for shorter texts the cleared bytes supply the end.
    std::memset(info.bytes, 0, sizeof info.bytes);
    // Every text field full to its length, so a reader that runs on reads the next field.
    putText(info, DeviceInfoOffset::serialNumber, "SN000042");
    putText(info, DeviceInfoOffset::firmwareVersion, "TELV v4.1.0.12 2024");
    info.bytes[DeviceInfoOffset::pressureSensorType] = 2;
    info.bytes[DeviceInfoOffset::imuType] = 1;
    putText(info, DeviceInfoOffset::imuSerialNumber, "IMU00007");
    putText(info, DeviceInfoOffset::imuFirmwareVersion, "IMU v3.1.4.15 b");
    putText(info, DeviceInfoOffset::gnssModel, "OEM719 DUALFREQ1");
    putText(info, DeviceInfoOffset::gnssSerialNumber, "BJYA15400001");
    putText(info, DeviceInfoOffset::gnssReceiver, "NovAtel");
    putText(info, DeviceInfoOffset::gnssFirmwareVersion, "OM7MR0800RN00000");
    // Low byte first: 0x082C = 2092. The data rate of 200 further down is above 127, so its byte
    // must be read as unsigned.
    info.bytes[DeviceInfoOffset::gpsWeek] = 0x2C;     // 2092
    info.bytes[DeviceInfoOffset::gpsWeek + 1] = 0x08;
    info.bytes[DeviceInfoOffset::maxDataRate] = 200;
    info.bytes[DeviceInfoOffset::externalSensorType] = 2;

    P_DeviceInfoTexts t;
    // The texts are made from a bare record here and from the stored one further down; both ways
    // have to agree.
    PParam::fillDeviceInfoTexts(info, t);
    QCOMPARE(t.serialNumber, QStringLiteral("SN000042"));
    QCOMPARE(t.firmwareVersion, QStringLiteral("TELV v4.1.0.12 2024"));
    QCOMPARE(t.pressureSensor, QStringLiteral("type2"));
    QCOMPARE(t.imuType, QStringLiteral("AHRS"));
    QCOMPARE(t.imuSerialNumber, QStringLiteral("IMU00007"));
    QCOMPARE(t.imuFirmwareVersion, QStringLiteral("IMU v3.1.4.15 b"));
    QCOMPARE(t.gnssModel, QStringLiteral("OEM719 DUALFREQ1"));
    QCOMPARE(t.gnssSerialNumber, QStringLiteral("BJYA15400001"));
    QCOMPARE(t.gnssReceiver, QStringLiteral("NovAtel"));
    QCOMPARE(t.gnssFirmwareVersion, QStringLiteral("OM7MR0800RN00000"));
    QCOMPARE(t.gpsWeek, QStringLiteral("2092"));
    QCOMPARE(t.maxDataRate, QStringLiteral("200Hz"));
    QCOMPARE(t.externalSensor, QStringLiteral("Encoder"));

    PParam p;
    p.setDeviceInfo(info);
    const P_DeviceInfoTexts stored = p.deviceInfoTexts();
    QCOMPARE(stored.gnssModel, t.gnssModel);
    QCOMPARE(stored.externalSensor, t.externalSensor);
    const QStringList expected = {
        "Integrated device s/n: SN000042 firmware version: TELV v4.1.0.12 2024",
        "*IMU: AHRS s/n IMU00007 firmware version: IMU v3.1.4.15 b",
        "*GNSS receiver: NovAtel model: OEM719 DUALFREQ1 s/n: BJYA15400001 firmware version: OM7MR0800RN00000\n"
        " maximum data rate: 200Hz",
        "*GPS reference week number: 2092",
        "*Pressure sensor: type2",
        "*External sensor: Encoder",
    };
    QCOMPARE(p.deviceInfoLines(), expected);
}

// --- firmware version record ---------------------------------------------------------------------

void TstParamBlock::firmwareVersionParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("parts");

    // A refused text leaves all four numbers at 0, even when the first ones could be read, as in
    // v2.0.52.b.
    const QList<int> zero = {0, 0, 0, 0};
    // The version is the second of the words parted by blanks, and a third word must follow it. In
    // the last number letters are dropped and the digits joined, so 429b gives 429 and 4b2 gives
    // 42. In a middle number a letter makes the text invalid.
    QTest::newRow("build letter dropped") << "ABC v2.0.52.429b xyz" << true << QList<int>{2, 0, 52, 429};
    QTest::newRow("digits of the last part kept") << "ABC v2.0.52.4b2 xyz" << true << QList<int>{2, 0, 52, 42};
    QTest::newRow("every v removed") << "ABC vv3.1.4.15 x" << true << QList<int>{3, 1, 4, 15};
    // The second blank puts an empty word in second place, so the version is not where it is
    // looked for.
    QTest::newRow("two blanks") << "ABC  v2.0.52.429b xyz" << false << zero;
    QTest::newRow("upper-case V") << "ABC V2.0.52.429b xyz" << false << zero;
    QTest::newRow("three numbers") << "ABC v2.0.52 xyz" << false << zero;
    QTest::newRow("five numbers") << "ABC v2.0.52.1.2 xyz" << false << zero;
    QTest::newRow("two words") << "ABC v2.0.52.429b" << false << zero;
    QTest::newRow("empty") << "" << false << zero;
    QTest::newRow("empty number") << "ABC v2..52.429 xyz" << false << zero;
    QTest::newRow("no digit in the last") << "ABC v2.0.52.b xyz" << false << zero;
    QTest::newRow("letter in a middle number") << "ABC v2.x.52.429 xyz" << false << zero;
    // The number is above 2147483647, the largest int, and must be refused rather than wrapped.
    QTest::newRow("beyond int") << "ABC v99999999999.0.0.0 xyz" << false << zero;
}

void TstParamBlock::firmwareVersionParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<int>, parts);
    const PFirmwareVersion v(text);
    QCOMPARE(v.valid, valid);
    // The extra brackets keep the commas of the braced list from being taken as separators of
    // macro arguments.
    QCOMPARE((QList<int>{v.part1, v.part2, v.part3, v.part4}), parts);
}

void TstParamBlock::firmwareVersionCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aGeB");
    QTest::addColumn<bool>("bGeA");

    QTest::newRow("equal") << "X v1.2.3.4 y" << "Y v1.2.3.4 z" << true << true;
    QTest::newRow("last number") << "X v1.2.3.5 y" << "X v1.2.3.4 y" << true << false;
    QTest::newRow("first number wins") << "X v2.0.0.0 y" << "X v1.9.9.9 y" << true << false;
    // The third numbers differ, 3 against 2, so the 0 against 99 in the fourth place no longer
    // counts.
    QTest::newRow("third before fourth") << "X v1.2.3.0 y" << "X v1.2.2.99 y" << true << false;
    // With an invalid version on either side >= is false in both directions, even between two
    // invalid ones holding the same zeros. A false a >= b therefore does not prove that b is
    // newer; look at valid first.
    QTest::newRow("valid against invalid") << "X v1.2.3.4 y" << "X v1.2.3 y" << false << false;
    QTest::newRow("both invalid") << "" << "" << false << false;
}

void TstParamBlock::firmwareVersionCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aGeB);
    QFETCH(bool, bGeA);
    QCOMPARE(PFirmwareVersion(a) >= PFirmwareVersion(b), aGeB);
    QCOMPARE(PFirmwareVersion(b) >= PFirmwareVersion(a), bGeA);
}

// A version built from numbers is valid and compares with a parsed one on equal terms. One built
// without arguments is invalid, so even a real version is not >= it.
void TstParamBlock::firmwareVersionFromNumbers()
{
    const PFirmwareVersion v(2, 0, 52, 429);
    QVERIFY(v.valid);
    QCOMPARE((QList<int>{v.part1, v.part2, v.part3, v.part4}), (QList<int>{2, 0, 52, 429}));
    QVERIFY(v >= PFirmwareVersion(QStringLiteral("ABC v2.0.52.429b xyz")));
    QVERIFY(!(PFirmwareVersion(2, 0, 52, 428) >= v));
    QVERIFY(!PFirmwareVersion().valid);
    QVERIFY(!(v >= PFirmwareVersion()));
}

// --- report files -----------------------------------------------------------------------------------

void TstParamBlock::reportFileContent()
{
    const QString name = dir.filePath("report.amd");
    // Each line gets a line feed, the last one too, and an empty line gives a bare one.
    QVERIFY(writeReportFile(name, {"first", "", "third line"}));
    QCOMPARE(fileBytes(name), QByteArray("first\n\nthird line\n"));

    // A second report replaces the first whole.
    QVERIFY(writeReportFile(name, {"x"}));
    QCOMPARE(fileBytes(name), QByteArray("x\n"));
}

void TstParamBlock::reportFilesOfRecord()
{
    PParam p;
    const QString amd = dir.filePath("block.amd");
    const QString hdr = dir.filePath("block.hdr");
    QVERIFY(p.saveTestReport(amd));
    QVERIFY(p.saveAddressDump(hdr));

    // The expected bytes come from the record's own line lists, so this test is about the writing:
    // UTF-8, a line feed after each line, nothing added or lost. What the lines say is not checked
    // here.
    QByteArray expectedAmd;
    for (const QString &line : p.testReportLines())
        expectedAmd += line.toUtf8() + '\n';
    QByteArray expectedHdr;
    for (const QString &line : p.addressDumpLines())
        expectedHdr += line.toUtf8() + '\n';
    QCOMPARE(fileBytes(amd), expectedAmd);
    QCOMPARE(fileBytes(hdr), expectedHdr);
}

void TstParamBlock::reportRefusedTargets_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder missing") << "no/such/folder/block.amd";
    QTest::newRow("name of a folder") << "afolder";
    QTest::newRow("empty name") << "";
}

void TstParamBlock::reportRefusedTargets()
{
    QFETCH(QString, relative);
    QVERIFY(QDir(dir.path()).mkpath("afolder"));
    // dir.filePath() does not give an empty string for an empty name, so the last row has to pass
    // one by itself.
    const QString name = relative.isEmpty() ? QString() : dir.filePath(relative);
    PParam p;
    QString error;
    QVERIFY(!writeReportFile(name, {"line"}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!p.saveTestReport(name));
    QVERIFY(!p.saveAddressDump(name));
    // A refused save must not leave newly made folders behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("no")));
}

void TstParamBlock::reportNoRoomKeepsOldFile()
{
    // A file-size limit makes the disk refuse bytes part-way through, as a full disk does.
    const QString name = dir.filePath("full.amd");
    QVERIFY(writeReportFile(name, {"old report"}));

    rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once the signal is
    // ignored, the write fails with an error instead, and writeReportFile() can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The soft limit alone is lowered, since a process without privileges cannot raise its hard
    // limit again. The report below has 20 * 31 = 620 bytes, well above 64.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList lines(20, QString(30, 'r'));
    // The result is kept and checked later. A failed check returns from the test at once, and the
    // low limit and the ignored signal would then stay in force for the tests that follow.
    const bool written = writeReportFile(name, lines);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(fileBytes(name), QByteArray("old report\n"));
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{"full.amd*"}, QDir::Files), QStringList{"full.amd"});
}

void TstParamBlock::parameterFileNoRoomKeepsOldFile()
{
    const QString name = dir.filePath("full.prm");
    PParam p;
    QVERIFY(p.save(name));
    const QByteArray before = fileBytes(name);
    QCOMPARE(before.size(), 3072);

    // Room for part of the image only: the save must fail and the old file stay as it was.
    p.setU8(5, 0x5a);
    rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 1000 of the 3072 bytes fit, so the write starts well and fails part-way.
    small.rlim_cur = 1000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved = p.save(name, &error);
    // Limit and handler go back before the checks, for the same reason as in the report test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(name), before);
    QCOMPARE(QDir(dir.path()).entryList(QStringList{"full.prm*"}, QDir::Files), QStringList{"full.prm"});
}

// The guiless main sets up a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstParamBlock)
#include "tst_paramblock.moc"
