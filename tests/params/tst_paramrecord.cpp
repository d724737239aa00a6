/*
 * Tests the parameter record PParam by driving its setters, file loads and saves and comparing the
 * resulting bytes at known offsets. Two fixtures supply a device block and device information, and
 * most file tests write them through one record and read them into another that was filled with
 * different values, so a kept byte can be told from a loaded one. The later tests are
 * table-driven: a _data slot lists rows and the slot of the same name checks one row at a time.
 * The files go into one temporary folder shared by the whole run, so tests use their own file
 * names.
 */
#include <QtTest>

#include "params/podfavailability.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <QTemporaryDir>

#include <cstring>

namespace {

// Takes a deep copy of the image, so a snapshot made before a call stays as it was when the record
// changes and the two can be compared afterwards.
QByteArray imageBytes(const PParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
}

// Gives true only if the file opened and took every byte. WriteOnly truncates, so a name reused by
// a later data row holds just the new bytes, even when the earlier content was longer. The file is
// closed when f goes out of scope, before the caller loads it.
bool writeFile(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A consistent, ordinary device block: identity calibration with unit scale vectors, a
// distinctive pattern in every reserved range and a few settings.
P_DeviceBlock fixtureBlock()
{
    // A scratch record is used for its typed setters; only its device block is returned, so
    // nothing written outside the block would reach the caller.
    PParam p;
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Each matrix is nine consecutive 4-byte floats, so element i is at off + 4 * i and the ones
    // land at 0, 16 and 32 bytes from the start. Identity matrices keep the derived products
    // simple enough to state by hand in fullLoadTakesFileAndRederives().
    for (int off : {int(ParamOffset::R_cp), int(ParamOffset::K_cp), int(ParamOffset::M_cp), int(ParamOffset::Tm_c)}) {
        for (int i = 0; i < 9; ++i)
            p.setF32(off + 4 * i, identity[i]);
    }
    for (int i = 0; i < 3; ++i) {
        p.setF32(ParamOffset::R_cm0 + 4 * i, 1.0f);
        p.setF32(ParamOffset::K_cm0 + 4 * i, 1.0f);
        p.setF32(ParamOffset::M_cm0 + 4 * i, 1.0f);
    }
    for (const ParamField &f : deviceBlockFields()) {
        // A reserved byte gets 0xA0 plus the low four bits of its own offset, so data moved by a
        // few bytes shows up. Offset 1157 is 0x485 and so holds 0xA5, which
        // saveLoadSaveKeepsEveryByte() looks for.
        if (f.isReserved()) {
            for (int b = f.offset; b <= f.lastByte(); ++b)
                p.setU8(b, quint8(0xA0 + (b & 0x0F)));
        }
    }
    p.setU16(ParamOffset::f_out, 100);
    // The load tests rely on this value: it must give the data scales 500 for the gyro and 8000
    // for the accelerometer.
    p.setU8(ParamOffset::sensorsSet, 0x12);
    p.setF32(ParamOffset::Latitude, 55.75f);
    // Eight characters fill the field completely, leaving no room for a closing zero byte.
    p.setText(ParamOffset::IDN, 8, QStringLiteral("TV000123"));
    return p.deviceBlock();
}

// Device information with a few known fields. Zeroing first gives the bytes not named here a fixed
// value, so two separate calls return identical bytes, which firmwareVersion() depends on, and the
// shorter texts end in zeros.
P_DeviceInfo fixtureInfo()
{
    P_DeviceInfo info;
    std::memset(info.bytes, 0, sizeof info.bytes);
    std::memcpy(info.bytes + DeviceInfoOffset::serialNumber, "SN000042", 8);
    std::memcpy(info.bytes + DeviceInfoOffset::firmwareVersion, "device fw 1.2", 13);
    info.bytes[DeviceInfoOffset::pressureSensorType] = 2;
    std::memcpy(info.bytes + DeviceInfoOffset::imuFirmwareVersion, "IMU v3.1.4.15 b", 15);
    // The week is stored low byte first: 0x2C then 0x08 reads back as 0x082C, or 2092.
    info.bytes[DeviceInfoOffset::gpsWeek] = 0x2C;
    info.bytes[DeviceInfoOffset::gpsWeek + 1] = 0x08;
    return info;
}

} // namespace

// Qt Test calls the private slots in the order declared and feeds each X() with the rows of
// X_data(). A new test must be declared under private slots to be run; the helpers below are
// outside that section so that they are not taken for tests.
class TstParamRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void constructedEmpty();
    void saveLoadSaveKeepsEveryByte();
    void fullLoadTakesFileAndRederives();
    void deviceOnlyLoadKeepsProgramSettings();
    void blockOnlyLoad();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void erasedBlockLoads_data();
    void erasedBlockLoads();
    void loadFlash();
    void loadFlashRefusesWrongSize_data();
    void loadFlashRefusesWrongSize();
    void saveFolders();
    void saveFailureKeepsOldFile();

    void firmwareVersion();
    void overrides();
    void setters();
    void changedSignal();

    void programType_data();
    void programType();
    void formatAvailability_data();
    void formatAvailability();
    void waveDataFormat_data();
    void waveDataFormat();
    void thirdPartyFormats_data();
    void thirdPartyFormats();
    void deviceName_data();
    void deviceName();
    void deviceTypeQueries_data();
    void deviceTypeQueries();
    void baudRateMismatch_data();
    void baudRateMismatch();
    void searchBaudCodes_data();
    void searchBaudCodes();
    void vapkPacketCode_data();
    void vapkPacketCode();
    void pressureSensor_data();
    void pressureSensor();

private:
    // Lives as long as the test object and is removed with its contents at the end. Files left by
    // one test are therefore still there for the next.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Runs before each test and each data row. If the check fails, Qt Test does not run that test's
// body, so no test works with an unusable folder.
void TstParamRecord::init()
{
    QVERIFY(dir.isValid());
}

// The image starts as zeros, but the saved copies kept beside it do not all do so: device type and
// output format start at 255, which stands for nothing saved, because 0 is a value the image
// itself can hold. overrides() shows the effect.
void TstParamRecord::constructedEmpty()
{
    PParam p;
    QCOMPARE(imageBytes(p), QByteArray(kParamImageSize, '\0'));
    QCOMPARE(p.savedDeviceType(), quint8(255));
    QCOMPARE(p.savedOutputDataFormat(), 255);
    QCOMPARE(p.savedRunDuration(), 0);
    QCOMPARE(p.savedRequestMode(), 0);
    QVERIFY(!p.softIronActive);
}

// Sends one image through save, load and save again and compares the two files, so a byte dropped
// or altered on either way makes them differ.
void TstParamRecord::saveLoadSaveKeepsEveryByte()
{
    PParam a;
    a.setDeviceBlock(fixtureBlock());
    a.setDeviceInfo(fixtureInfo());
    // A full load derives the data scales again from the block. They must already agree with it
    // here, or the second file would differ from the first for a reason that has nothing to do
    // with lost bytes.
    a.updateDataScales();
    a.setProgramType(ptMRU);
    a.setText(ParamOffset::portName, 40, QStringLiteral("/dev/ttyUSB0"));
    a.setI16(ParamOffset::windowWidth, 1280);
    // Bytes the program does not use are carried too.
    a.setU8(2253, 0x11);
    // Goes through the little-endian 32-bit setter at an odd offset, so the value need not be
    // aligned in the image.
    a.setU32(2265, 0xDEADBEEF);
    a.setU8(2278, 0x22);
    // The cast keeps the low byte of the offset: 3071 is 0xBFF, so the last byte of the file is
    // 0xFF.
    for (int b = ParamOffset::unusedTail; b < kParamImageSize; ++b)
        a.setU8(b, quint8(b));

    QVERIFY(a.save(path("a.prm")));
    PParam b;
    QVERIFY(b.load(path("a.prm")));
    QVERIFY(b.save(path("b.prm")));

    QFile fa(path("a.prm")), fb(path("b.prm"));
    QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    const QByteArray first = fa.readAll();
    QCOMPARE(first.size(), kParamImageSize);
    QCOMPARE(fb.readAll(), first);
    QCOMPARE(quint8(first.at(0)), quint8(0xA0));
    QCOMPARE(quint8(first.at(1157)), quint8(0xA5));
    QCOMPARE(quint8(first.at(3071)), quint8(3071 & 0xFF));
}

// In a full load the stored settings come from the file, while matrices, data scales and firmware
// text are worked out again from the block and the device information. The file is given wrong
// values in those places so that merely copying them would fail.
void TstParamRecord::fullLoadTakesFileAndRederives()
{
    PParam src;
    src.setDeviceBlock(fixtureBlock());
    src.setDeviceInfo(fixtureInfo());
    src.setProgramType(ptIMU);
    // What the file holds in the derived places is not what the block gives.
    for (int i = 0; i < 27; ++i)
        src.setF32(ParamOffset::N_c + 4 * i, 99.0f);
    // These must be set after setDeviceBlock() and setDeviceInfo(), so that the wrong values are
    // what reaches the file. The true scales are 500, 8000 and 10.
    src.setU16(ParamOffset::gyroDataScale, 1);
    src.setU16(ParamOffset::accelDataScale, 2);
    src.setU16(ParamOffset::magDataScale, 3);
    src.setText(ParamOffset::firmwareVersion, 40, QStringLiteral("stale text"));
    QVERIFY(src.save(path("full.prm")));

    PParam p;
    // Differs from the type in the file, so the check after the load shows that the file's value
    // replaced it.
    p.setProgramType(ptTELV);
    QVERIFY(p.load(path("full.prm")));
    QCOMPARE(p.u8(ParamOffset::programType), quint8(ptIMU));
    // Identity calibration with unit scales: N_c = (pi/180) I, Q_c = 9.8106 I, H_c = I.
    QCOMPARE(p.f32(ParamOffset::N_c), float(3.141592653589793 / 180.0));
    // Byte offsets pick matrix elements: 4 is element 1, off the diagonal and so 0; 16 is element
    // 4, the middle of the diagonal; 32 is element 8, its end.
    QCOMPARE(p.f32(ParamOffset::N_c + 4), 0.0f);
    QCOMPARE(p.f32(ParamOffset::Q_c + 16), 9.8106f);
    QCOMPARE(p.f32(ParamOffset::H_c + 32), 1.0f);
    // sensorsSet 0x12: gyro 500, accelerometer 8000, magnetometer always 10.
    QCOMPARE(p.u16(ParamOffset::gyroDataScale), quint16(500));
    QCOMPARE(p.u16(ParamOffset::accelDataScale), quint16(8000));
    QCOMPARE(p.u16(ParamOffset::magDataScale), quint16(10));
    // The firmware text is the device information's IMU firmware version.
    QCOMPARE(p.text(ParamOffset::firmwareVersion, 40), QStringLiteral("IMU v3.1.4.15 b"));
    QCOMPARE(p.u16(ParamOffset::deviceInfo + DeviceInfoOffset::gpsWeek), quint16(0x082C));
}

// With deviceOnly set, a full image gives up only its block and device information. Program type,
// format, port and window settings stay, the date becomes the time of loading, and the derived
// values follow the new block.
void TstParamRecord::deviceOnlyLoadKeepsProgramSettings()
{
    PParam src;
    src.setDeviceBlock(fixtureBlock());
    src.setDeviceInfo(fixtureInfo());
    src.setProgramType(ptINS);
    src.setOutputDataFormat(13);
    src.setText(ParamOffset::portName, 40, QStringLiteral("COM9"));
    src.setI16(ParamOffset::windowX, 5);
    src.setF64(ParamOffset::paramDate, 100.0);
    // The file's tail is 0x77 and the record's is 0x55, while the result must be zeros. Two
    // different non-zero patterns show that the tail is cleared, neither taken from the file nor
    // kept.
    for (int b = ParamOffset::unusedTail; b < kParamImageSize; ++b)
        src.setU8(b, 0x77);
    QVERIFY(src.save(path("device.prm")));

    PParam p;
    // Each setting gets a value that the file does not have. Window width and port code were not
    // set in src, so the file holds 0 there against 900 and 9 here.
    p.setProgramType(ptIMU);
    p.setOutputDataFormat(28);
    p.setText(ParamOffset::portName, 40, QStringLiteral("/dev/ttyS3"));
    p.setI16(ParamOffset::windowX, -20);
    p.setI16(ParamOffset::windowWidth, 900);
    p.setU8(ParamOffset::portBaudCode, 9);
    for (int b = ParamOffset::unusedTail; b < kParamImageSize; ++b)
        p.setU8(b, 0x55);

    // The load stamps the current time, which cannot be known exactly, so it is bracketed by
    // readings taken just before and just after. The 100.0 stored in the file lies far outside
    // that span.
    const double before = oleDateFromDateTime(QDateTime::currentDateTime());
    QVERIFY(p.load(path("device.prm"), true));
    const double after = oleDateFromDateTime(QDateTime::currentDateTime());

    QCOMPARE(p.bytes(0, kDeviceBlockSize), src.bytes(0, kDeviceBlockSize));
    QCOMPARE(p.u8(ParamOffset::programType), quint8(ptIMU));
    QCOMPARE(p.u8(ParamOffset::outputDataFormat), quint8(28));
    QCOMPARE(p.text(ParamOffset::portName, 40), QStringLiteral("/dev/ttyS3"));
    QCOMPARE(p.i16(ParamOffset::windowX), qint16(-20));
    QCOMPARE(p.i16(ParamOffset::windowWidth), qint16(900));
    QCOMPARE(p.u8(ParamOffset::portBaudCode), quint8(9));
    QCOMPARE(p.bytes(ParamOffset::deviceInfo, kDeviceInfoSize), src.bytes(ParamOffset::deviceInfo, kDeviceInfoSize));
    QCOMPARE(p.text(ParamOffset::firmwareVersion, 40), QStringLiteral("IMU v3.1.4.15 b"));
    QVERIFY(p.f64(ParamOffset::paramDate) >= before && p.f64(ParamOffset::paramDate) <= after);
    QCOMPARE(p.bytes(ParamOffset::unusedTail, kParamImageSize - ParamOffset::unusedTail),
             QByteArray(kParamImageSize - ParamOffset::unusedTail, '\0'));
    QCOMPARE(p.u16(ParamOffset::gyroDataScale), quint16(500));
}

// A file that is just the block replaces the block and the matrices derived from it. Unlike a full
// or device-only load, it leaves the data scales, date and firmware text alone.
void TstParamRecord::blockOnlyLoad()
{
    PParam src;
    src.setDeviceBlock(fixtureBlock());
    QVERIFY(writeFile(path("block.prm"), src.bytes(0, kDeviceBlockSize)));

    PParam p;
    p.setProgramType(ptWS);
    // The block would give 500, so 1234 surviving the load proves that the scales are not derived
    // again here.
    p.setU16(ParamOffset::gyroDataScale, 1234);
    p.setF64(ParamOffset::paramDate, 42.5);
    p.setText(ParamOffset::firmwareVersion, 40, QStringLiteral("kept"));
    const QByteArray programBefore = p.bytes(kDeviceBlockSize, kProgramAreaSize);
    QVERIFY(p.load(path("block.prm")));

    QCOMPARE(p.bytes(0, kDeviceBlockSize), src.bytes(0, kDeviceBlockSize));
    // The scale matrices follow the block; every other program byte stays.
    QCOMPARE(p.f32(ParamOffset::Q_c), 9.8106f);
    // The three derived matrices are 27 floats of 4 bytes, 108 bytes at the start of the program
    // area. The comparison skips exactly those and covers all the rest, beginning at paramDate.
    QCOMPARE(p.bytes(ParamOffset::paramDate, kProgramAreaSize - 108), programBefore.mid(108));
    QCOMPARE(p.u16(ParamOffset::gyroDataScale), quint16(1234));
    QCOMPARE(p.f64(ParamOffset::paramDate), 42.5);
}

// Sizes of 0 and more make a file of that many bytes; -1 stands for no file and -2 for a folder in
// its place.
void TstParamRecord::refusedFilesChangeNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("deviceOnly");
    QTest::addColumn<QString>("why"); // %1: the file's name
    // The pieces are joined with + so that %1 stays in the text for the test to fill with the
    // path. size(2047) gives "%1 holds 2047 bytes, 3072 or 2048 expected."
    const auto size = [](int bytes) {
        return QStringLiteral("%1 holds ") + QString::number(bytes) + QStringLiteral(" bytes, 3072 or 2048 expected.");
    };
    QTest::newRow("empty") << 0 << false << size(0);
    QTest::newRow("one byte short of an image") << 3071 << false << size(3071);
    QTest::newRow("one byte over an image") << 3073 << false << size(3073);
    // Asking for the device part only does not relax the size rule.
    QTest::newRow("one byte over an image, device only") << 3073 << true << size(3073);
    QTest::newRow("one byte short of a block") << 2047 << false << size(2047);
    QTest::newRow("one byte over a block") << 2049 << false << size(2049);
    // Such a file does contain a whole block, but behind leading bytes; load() refuses it and
    // loadFlash() is the call that reads it.
    QTest::newRow("a flash file") << 2056 << false << size(2056);
    QTest::newRow("missing") << -1 << false << QStringLiteral("%1 does not exist.");
    QTest::newRow("a folder") << -2 << false << QStringLiteral("%1 is a folder, not a file.");
}

// A file that does not load leaves the record as it was, and says why.
void TstParamRecord::refusedFilesChangeNothing()
{
    QFETCH(int, size);
    QFETCH(bool, deviceOnly);
    QFETCH(QString, why);

    QString name = path("bad.prm");
    if (size >= 0)
        QVERIFY(writeFile(name, QByteArray(size, '\x33')));
    else if (size == -2) {
        // mkdir() fails if the folder exists already, so only one row may use size -2.
        QVERIFY(QDir(dir.path()).mkdir("folder.prm"));
        name = path("folder.prm");
    } else
        name = path("nowhere.prm");

    // The record is filled first, so that being left alone can be told from being reset to zeros.
    PParam p;
    p.setDeviceBlock(fixtureBlock());
    p.setProgramType(ptTELV);
    p.setF64(ParamOffset::paramDate, 7.0);
    const QByteArray before = imageBytes(p);
    // The matrices are members beside the image and imageBytes() does not cover them. They are
    // compared separately, to catch a load that updates them before it refuses the file.
    const PMatrix alignmentBefore = p.alignment;
    const PMatrix rateBefore = p.earthRate;

    QString error;
    QVERIFY(!p.load(name, deviceOnly, &error));
    // The message must name the file by the same full path that was passed in.
    QCOMPARE(error, why.arg(name));
    QCOMPARE(imageBytes(p), before);
    QCOMPARE(p.alignment, alignmentBefore);
    QCOMPARE(p.earthRate, rateBefore);
}

// Both accepted sizes are tried, since an erased image also has 0xFF throughout the program area.
void TstParamRecord::erasedBlockLoads_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("erased image") << kParamImageSize;
    QTest::newRow("erased block") << kDeviceBlockSize;
}

void TstParamRecord::erasedBlockLoads()
{
    QFETCH(int, size);
    QVERIFY(writeFile(path("erased.prm"), QByteArray(size, '\xFF')));
    PParam p;
    QVERIFY(p.load(path("erased.prm")));
    // The block must keep its exact bits even though four 0xFF bytes read as a NaN float; working
    // out the matrices may not write anything back into it.
    QCOMPARE(p.bytes(0, kDeviceBlockSize), QByteArray(kDeviceBlockSize, '\xFF'));
    // Every float of the block is NaN: the soft-iron set 255 is none, yet nothing crashes and
    // a NaN-filled calibration shows as NaN, not as a plausible number.
    QVERIFY(!p.softIronActive);
    QVERIFY(qIsNaN(p.gyroBias(0, 0)));
    QVERIFY(qIsNaN(p.earthRate(1, 0)));
    QVERIFY(p.save(path("erased-out.prm")));
}

// loadFlash() takes the block out of a flash file and, unlike load() of a bare block, also sets
// the date and derives the data scales. Program type and output format stay as set.
void TstParamRecord::loadFlash()
{
    PParam src;
    src.setDeviceBlock(fixtureBlock());
    // Six bytes, the 2048-byte block and two bytes make 2056, so the block starts at offset 6. A
    // reader that started elsewhere would fail the block comparison below.
    QByteArray frame = QByteArray::fromHex("aa5512340008") + src.bytes(0, kDeviceBlockSize) + QByteArray::fromHex("beef");
    QCOMPARE(frame.size(), kFlashFileSize);
    QVERIFY(writeFile(path("params.flash"), frame));

    PParam p;
    p.setProgramType(ptMRU);
    p.setOutputDataFormat(38);
    p.setF64(ParamOffset::paramDate, 1.0);
    const double before = oleDateFromDateTime(QDateTime::currentDateTime());
    QVERIFY(p.loadFlash(path("params.flash")));
    QCOMPARE(p.bytes(0, kDeviceBlockSize), src.bytes(0, kDeviceBlockSize));
    QVERIFY(p.f64(ParamOffset::paramDate) >= before);
    QCOMPARE(p.u16(ParamOffset::gyroDataScale), quint16(500));
    QCOMPARE(p.u8(ParamOffset::programType), quint8(ptMRU));
    QCOMPARE(p.u8(ParamOffset::outputDataFormat), quint8(38));
}

// One byte to either side of 2056, a full image, and -1 for a file that is not there.
void TstParamRecord::loadFlashRefusesWrongSize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("2055") << 2055;
    QTest::newRow("2057") << 2057;
    QTest::newRow("an image") << 3072;
    QTest::newRow("missing") << -1;
}

// A refusal must leave the image untouched, as with load(). Only the result and the bytes are
// checked, not an error text.
void TstParamRecord::loadFlashRefusesWrongSize()
{
    QFETCH(int, size);
    const QString name = path(size < 0 ? "none.flash" : "bad.flash");
    if (size >= 0)
        QVERIFY(writeFile(name, QByteArray(size, '\x44')));
    PParam p;
    p.setDeviceBlock(fixtureBlock());
    const QByteArray before = imageBytes(p);
    QVERIFY(!p.loadFlash(name));
    QCOMPARE(imageBytes(p), before);
}

void TstParamRecord::saveFolders()
{
    PParam p;
    p.setProgramType(ptTELV);
    // One missing folder level is made; a missing parent is not.
    QVERIFY(p.save(path("new/one.prm")));
    QCOMPARE(QFileInfo(path("new/one.prm")).size(), qint64(kParamImageSize));
    QVERIFY(!p.save(path("missing/parent/one.prm")));
    // The refused save must not leave part of the folder path behind.
    QVERIFY(!QFileInfo::exists(path("missing/parent")));
}

void TstParamRecord::saveFailureKeepsOldFile()
{
    // A save that cannot complete (here: the name is a folder) leaves no partial file behind
    // and does not touch what is there.
    PParam p;
    QVERIFY(QDir(dir.path()).mkpath("taken.prm"));
    QVERIFY(!p.save(path("taken.prm")));
    QVERIFY(QFileInfo(path("taken.prm")).isDir());

    // The old file has the right size but other content, so the comparison below shows that every
    // byte was replaced.
    QVERIFY(writeFile(path("old.prm"), QByteArray(kParamImageSize, '\x01')));
    p.setProgramType(ptWS);
    QVERIFY(p.save(path("old.prm")));
    QFile f(path("old.prm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), imageBytes(p));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList({"old.prm*"}, QDir::Files), QStringList{"old.prm"});
}

// Fifty characters are cut to the 40-byte field; the output format staying 0 shows that the excess
// did not spill into it. Writing a shorter text then clears the rest: 8 characters and 32 zeros,
// with no v left over.
void TstParamRecord::firmwareVersion()
{
    PParam p;
    p.setFirmwareVersion(QByteArray(50, 'v'));
    QCOMPARE(p.text(ParamOffset::firmwareVersion, 40), QString(40, 'v'));
    QCOMPARE(p.u8(ParamOffset::outputDataFormat), quint8(0));
    p.setFirmwareVersion("TELV 1.2");
    QCOMPARE(p.bytes(ParamOffset::firmwareVersion, 40), QByteArray("TELV 1.2") + QByteArray(32, '\0'));

    // The device information carries its own copy of the IMU firmware text into the field.
    p.setDeviceInfo(fixtureInfo());
    QCOMPARE(p.text(ParamOffset::firmwareVersion, 40), QStringLiteral("IMU v3.1.4.15 b"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.deviceInfo().bytes), kDeviceInfoSize),
             QByteArray(reinterpret_cast<const char *>(fixtureInfo().bytes), kDeviceInfoSize));
}

// Each save call copies a value out of the image and the matching restore writes it back. Whether
// a restore does anything depends on the saved value: a duration of 0 and a format of 255 mean
// nothing to restore, while the request mode has no such value.
void TstParamRecord::overrides()
{
    PParam p;
    // Nothing saved: the restores keep what is there.
    p.setRunDuration(60);
    p.setOutputDataFormat(13);
    p.restoreRunDuration();
    p.restoreOutputDataFormat();
    QCOMPARE(p.i32(ParamOffset::runDuration), 60);
    QCOMPARE(p.u8(ParamOffset::outputDataFormat), quint8(13));

    // From here the saved copies are 60, 13 and 1. The image then changes to 5, 46 and 0, and the
    // restores must bring the saved three back.
    p.saveRunDuration();
    p.saveOutputDataFormat();
    p.setRequestMode(1);
    p.saveRequestMode();
    p.setRunDuration(5);
    p.setOutputDataFormat(46);
    p.setRequestMode(0);
    p.restoreRunDuration();
    p.restoreOutputDataFormat();
    p.restoreRequestMode();
    QCOMPARE(p.i32(ParamOffset::runDuration), 60);
    QCOMPARE(p.u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(p.u8(ParamOffset::outputMode), quint8(1));

    // A saved duration of 0 restores nothing; the request mode restores always.
    p.setRunDuration(0);
    // This replaces the 60 saved earlier. Ending with 30 shows both that 0 is not written back and
    // that the old 60 is gone.
    p.saveRunDuration();
    p.setRunDuration(30);
    p.restoreRunDuration();
    QCOMPARE(p.i32(ParamOffset::runDuration), 30);
    p.setRequestMode(0);
    p.saveRequestMode();
    p.setRequestMode(1);
    p.restoreRequestMode();
    QCOMPARE(p.u8(ParamOffset::outputMode), quint8(0));

    // Device type: 255 until saved.
    QVERIFY(p.isDeviceTypeChanged());
    // The image holds type 0 and the saved type is 255, so they differ until this call; afterwards
    // both are 0, and setting 5 makes them differ again.
    p.saveDeviceType();
    QVERIFY(!p.isDeviceTypeChanged());
    p.setU8(ParamOffset::DeviceType, 5);
    QVERIFY(p.isDeviceTypeChanged());

    p.setU8(ParamOffset::COM1_bps_TELV, 9);
    p.saveDeviceBaudRate();
    // Changing the image after saving must not change the saved code, which stays 9.
    p.setU8(ParamOffset::COM1_bps_TELV, 7);
    QCOMPARE(p.savedDeviceBaudCode(), quint8(9));
}

// Reads back at literal offsets instead of ParamOffset names, so a constant that moved by accident
// fails here although tests using the name on both sides would still pass.
void TstParamRecord::setters()
{
    PParam p;
    p.setRunDuration(-2);
    p.setOutputDataFormat(74);
    p.setRequestMode(1);
    p.setDataRate(400);
    p.setDefaultPortBaudCode();
    // The value -2 is stored as a 32-bit two's complement number, low byte first: FE FF FF FF.
    // Likewise the rate 400 is 0x0190 and is stored as 90 01.
    QCOMPARE(p.bytes(2246, 4), QByteArray::fromHex("feffffff"));
    QCOMPARE(p.u8(2204), quint8(74));
    QCOMPARE(p.u8(2252), quint8(1));
    QCOMPARE(p.bytes(18, 2), QByteArray::fromHex("9001"));
    QCOMPARE(p.u8(2448), quint8(7));
}

// Setters change the record silently and only notifyChanged() emits the signal, so a caller can
// make several changes and announce them once. The spy is connected before the first setter so
// that an early signal would be counted.
void TstParamRecord::changedSignal()
{
    PParam p;
    QSignalSpy spy(&p, &PParam::changed);
    p.setDeviceBlock(fixtureBlock());
    p.setProgramType(ptTELV);
    QCOMPARE(spy.count(), 0);
    p.notifyChanged();
    QCOMPARE(spy.count(), 1);
}

// Setting the type keeps the current output format if the new type offers it and otherwise puts in
// that type's default. The column stored is the raw byte, while reported is what programType()
// makes of it; they differ for an unknown type.
void TstParamRecord::programType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("formatBefore");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("formatAfter");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("text");

    // Type 0 is treated like INS when choosing a format: 11 is an INS format and stays, while 54
    // is not and becomes 13.
    QTest::newRow("0 keeps an INS format") << 0 << 11 << 0 << 11 << 0 << 0 << 0 << 0 << "Unknown";
    QTest::newRow("0 sets the INS default") << 0 << 54 << 0 << 13 << 0 << 0 << 0 << 0 << "Unknown";
    QTest::newRow("IMU default") << 60 << 13 << 60 << 27 << 0 << 119 << 139 << 60 << "IMU GUI";
    QTest::newRow("IMU keeps its own") << 60 << 78 << 60 << 78 << 0 << 119 << 139 << 60 << "IMU GUI";
    QTest::newRow("INS default") << 96 << 54 << 96 << 13 << 0 << 90 << 90 << 96 << "RIZ UZA";
    // INS offers 29 but Brevant does not, so the format falls back to 13.
    QTest::newRow("Brevant lacks 29") << 98 << 29 << 98 << 13 << 0 << 90 << 90 << 98 << "Brevant GUI";
    QTest::newRow("WS keeps 46") << 107 << 46 << 107 << 46 << 54 << 100 << 139 << 107 << "WS GUI";
    QTest::newRow("TELV keeps anything") << 117 << 200 << 117 << 200 << 81 << 117 << 154 << 117 << "TELV GUI";
    QTest::newRow("Solvane default") << 173 << 0 << 173 << 3 << 16 << 78 << 139 << 173 << "Solvane GUI";
    QTest::newRow("MRU default") << 215 << 0 << 215 << 38 << 54 << 100 << 139 << 215 << "MRU GUI";
    QTest::newRow("Pelmar default") << 216 << 0 << 216 << 66 << 54 << 100 << 139 << 216 << "Pelmar GUI";
    QTest::newRow("Tessary default") << 222 << 0 << 222 << 16 << 16 << 78 << 139 << 222 << "Tessary GUI";
    QTest::newRow("Ondrel default") << 226 << 27 << 226 << 13 << 54 << 100 << 139 << 226 << "Ondrel GUI";
    // The byte 50 is stored as given, yet it is reported as 0, the colour becomes black and the
    // format is not touched.
    QTest::newRow("unknown 50 keeps format") << 50 << 54 << 50 << 54 << 0 << 0 << 0 << 0 << "Unknown";
    // 0x13C is 316; its low byte 0x3C is 60, so the result is that of the IMU row.
    QTest::newRow("low byte only") << 0x13C << 0 << 60 << 27 << 0 << 119 << 139 << 60 << "IMU GUI";
}

void TstParamRecord::programType()
{
    QFETCH(int, type);
    QFETCH(int, formatBefore);
    QFETCH(int, stored);
    QFETCH(int, formatAfter);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, reported);
    QFETCH(QString, text);

    PParam p;
    // A colour that no row expects is put in first, so the rows expecting 0, 0, 0 prove that the
    // colour was really written.
    for (int i = 0; i < 3; ++i)
        p.setU8(ParamOffset::interfaceColour + i, 0xEE);
    // The format has to be in place before the type, because setProgramType() decides from the
    // current format whether to keep it.
    p.setOutputDataFormat(quint8(formatBefore));
    p.setProgramType(type);
    QCOMPARE(int(p.u8(ParamOffset::programType)), stored);
    QCOMPARE(int(p.outputDataFormat()), formatAfter);
    QCOMPARE(int(p.u8(ParamOffset::interfaceColour)), red);
    QCOMPARE(int(p.u8(ParamOffset::interfaceColour + 1)), green);
    QCOMPARE(int(p.u8(ParamOffset::interfaceColour + 2)), blue);
    QCOMPARE(int(p.programType()), reported);
    QCOMPARE(p.programTypeText(), text);
}

void TstParamRecord::formatAvailability_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("allowed");
    QTest::newRow("IMU") << 60 << QList<int>{27, 28, 35, 39, 44, 46, 57, 67, 74, 76, 78};
    QTest::newRow("INS") << 96 << QList<int>{11, 13, 14, 20, 21, 24, 29, 30, 31, 36, 42, 43, 45, 46, 49, 64};
    QTest::newRow("Brevant") << 98 << QList<int>{11, 13, 14, 20, 21, 24, 30, 36, 42, 43, 46, 49, 64};
    QTest::newRow("WS") << 107 << QList<int>{46, 54};
    QTest::newRow("Solvane") << 173 << QList<int>{2, 3, 4, 41, 46, 70, 77};
    QTest::newRow("MRU") << 215 << QList<int>{17, 18, 19, 25, 33, 34, 38, 46, 48, 50, 52, 55, 56, 65, 68, 69,
                                               71, 73, 75};
    QTest::newRow("Pelmar") << 216 << QList<int>{46, 54, 66};
    QTest::newRow("Tessary") << 222 << QList<int>{16, 17, 18, 25, 46};
    QTest::newRow("Ondrel") << 226 << QList<int>{11, 13, 14, 19, 20, 21, 24, 29, 33, 34, 37, 42, 43, 45, 46, 48,
                                                  50, 52, 55, 56, 65, 68, 69, 71, 75};
    QList<int> all;
    for (int c = 0; c < 256; ++c)
        all << c;
    QTest::newRow("TELV") << 117 << all;
    // Type 0 offers no format at all here, although setProgramType(0) accepts the INS formats.
    QTest::newRow("none") << 0 << QList<int>{};
    QTest::newRow("unknown") << 50 << QList<int>{};
}

void TstParamRecord::formatAvailability()
{
    QFETCH(int, type);
    QFETCH(QList<int>, allowed);
    PParam p;
    // The byte is written directly, because setProgramType() would also change the format and
    // colour.
    p.setU8(ParamOffset::programType, quint8(type));
    const POdfAvailability availability(&p);
    // All 256 codes are tried, so a code offered but not listed fails as surely as one listed but
    // not offered. The message gives the code.
    for (int code = 0; code < 256; ++code)
        QVERIFY2(availability.isAvailable(quint8(code)) == allowed.contains(code), qPrintable(QString::number(code)));
}

// Three groups: 54 and 66 carry wave data whatever Hs_wave holds, 13 and 73 only when it is
// exactly 1, and 11 and 33 not even then.
void TstParamRecord::waveDataFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("hsWave");
    QTest::addColumn<bool>("wave");
    QTest::newRow("66 whatever Hs_wave") << 66 << 0 << true;
    QTest::newRow("54 whatever Hs_wave") << 54 << 7 << true;
    QTest::newRow("13 with Hs_wave 1") << 13 << 1 << true;
    QTest::newRow("13 with Hs_wave 0") << 13 << 0 << false;
    QTest::newRow("13 with Hs_wave 2") << 13 << 2 << false;
    QTest::newRow("73 with Hs_wave 1") << 73 << 1 << true;
    QTest::newRow("11 never") << 11 << 1 << false;
    QTest::newRow("33 never") << 33 << 1 << false;
}

void TstParamRecord::waveDataFormat()
{
    QFETCH(int, format);
    QFETCH(int, hsWave);
    QFETCH(bool, wave);
    PParam p;
    p.setU8(ParamOffset::Hs_wave, quint8(hsWave));
    // The same answer is asked for twice: for a format passed in, then for the one stored in the
    // record.
    QCOMPARE(p.isWaveDataFormat(format), wave);
    p.setOutputDataFormat(quint8(format));
    QCOMPARE(p.hasWaveData(), wave);
}

void TstParamRecord::thirdPartyFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("thirdParty");
    for (int c : {19, 34, 45, 46, 52, 56, 71, 75})
        QTest::newRow(qPrintable(QString::number(c))) << c << true;
    // Mostly direct neighbours of the codes above, such as 18 and 20 around 19, so a test written
    // as a range would fail.
    for (int c : {0, 13, 18, 20, 44, 47, 54, 74, 76, 255})
        QTest::newRow(qPrintable(QString::number(c))) << c << false;
}

void TstParamRecord::thirdPartyFormats()
{
    QFETCH(int, format);
    QFETCH(bool, thirdParty);
    PParam p;
    p.setOutputDataFormat(quint8(format));
    QCOMPARE(p.isThirdPartyOrUddFormat(), thirdParty);
    QCOMPARE(p.isNotThirdPartyOrUddFormat(), !thirdParty);
    QCOMPARE(p.isSpanRawImuFormat(), format == 45);
}

// The IDN text is preferred and the device name is used only when IDN is empty.
void TstParamRecord::deviceName_data()
{
    QTest::addColumn<QByteArray>("idn");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("result");
    // The explicit length 8 is needed: without it QByteArray would stop at the first zero byte and
    // hold only 4 bytes.
    QTest::newRow("IDN empty: device name") << QByteArray(8, '\0') << QByteArray("VG-7\0\0\0\0", 8) << "VG-7";
    // With all eight bytes in use there is no closing zero, so reading must stop at the field's
    // length.
    QTest::newRow("IDN of 8 characters") << QByteArray("12345678") << QByteArray("NAME\0\0\0\0", 8) << "12345678";
    QTest::newRow("IDN short") << QByteArray("AB\0\0\0\0\0\0", 8) << QByteArray("NAME\0\0\0\0", 8) << "AB";
    QTest::newRow("both empty") << QByteArray(8, '\0') << QByteArray(8, '\0') << "";
}

void TstParamRecord::deviceName()
{
    QFETCH(QByteArray, idn);
    QFETCH(QByteArray, name);
    QFETCH(QString, result);
    PParam p;
    p.setBytes(ParamOffset::IDN, idn);
    p.setBytes(ParamOffset::Device_Name, name);
    QCOMPARE(p.deviceName(), result);
}

void TstParamRecord::deviceTypeQueries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("quellM");
    QTest::addColumn<bool>("notVgNorQuellM");
    QTest::newRow("KRY") << 0 << false << true;
    QTest::newRow("VG") << 2 << false << false;
    QTest::newRow("QUELLM") << 5 << true << false;
    QTest::newRow("QUELLA") << 6 << false << true;
}

void TstParamRecord::deviceTypeQueries()
{
    QFETCH(int, type);
    QFETCH(bool, quellM);
    QFETCH(bool, notVgNorQuellM);
    PParam p;
    p.setU8(ParamOffset::DeviceType, quint8(type));
    QCOMPARE(p.isQuellMDevice(), quellM);
    QCOMPARE(p.isNotVgNorQuellMDevice(), notVgNorQuellM);

    // Only the value 1 counts as enabled: 1 turns ext_info on, while 2 in HSS_res does not, so
    // these bytes are not tested for being non-zero.
    p.setU8(ParamOffset::ext_info, 1);
    p.setU8(ParamOffset::HSS_res, 2);
    QVERIFY(p.isExtInfoEnabled());
    QVERIFY(!p.isHssResEnabled());
}

// A device or port code of 0 counts as 7. That is why 0 against 7 matches in both directions while
// 0 against 8 does not. Over TCP the codes are not compared, so 5 against 7 is no mismatch there.
void TstParamRecord::baudRateMismatch_data()
{
    QTest::addColumn<int>("useTcp");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("both 0") << 0 << 0 << 0 << false;
    QTest::newRow("device 0, port 7") << 0 << 0 << 7 << false;
    QTest::newRow("device 7, port 0") << 0 << 7 << 0 << false;
    QTest::newRow("device 0, port 8") << 0 << 0 << 8 << true;
    QTest::newRow("5 against 7") << 0 << 5 << 7 << true;
    QTest::newRow("same") << 0 << 5 << 5 << false;
    QTest::newRow("TCP") << 1 << 5 << 7 << false;
}

void TstParamRecord::baudRateMismatch()
{
    QFETCH(int, useTcp);
    QFETCH(int, device);
    QFETCH(int, port);
    QFETCH(bool, mismatch);
    PParam p;
    p.setU8(ParamOffset::useTcp, quint8(useTcp));
    p.setU8(ParamOffset::COM1_bps_TELV, quint8(device));
    p.setU8(ParamOffset::portBaudCode, quint8(port));
    QCOMPARE(p.isBaudRateMismatch(), mismatch);
}

// The range of codes to search depends on the program type: IMU starts at 2 instead of 1, and IMU
// and TELV go up to 15 where INS and type 0 stop at 9.
void TstParamRecord::searchBaudCodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("IMU") << 60 << 2 << 15;
    QTest::newRow("TELV") << 117 << 1 << 15;
    QTest::newRow("INS") << 96 << 1 << 9;
    QTest::newRow("none") << 0 << 1 << 9;
}

void TstParamRecord::searchBaudCodes()
{
    QFETCH(int, type);
    QFETCH(int, first);
    QFETCH(int, last);
    PParam p;
    p.setProgramType(type);
    QCOMPARE(p.firstSearchBaudCode(), first);
    QCOMPARE(p.lastSearchBaudCode(), last);
}

// Reading limits the code to 164 to 175. The rows sit on both limits and just outside them: 163
// reads as 164 and 176 as 175.
void TstParamRecord::vapkPacketCode_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("read");
    QTest::newRow("0") << 0 << 164;
    QTest::newRow("163") << 163 << 164;
    QTest::newRow("164") << 164 << 164;
    QTest::newRow("170") << 170 << 170;
    QTest::newRow("175") << 175 << 175;
    QTest::newRow("176") << 176 << 175;
    QTest::newRow("200") << 200 << 175;
}

void TstParamRecord::vapkPacketCode()
{
    QFETCH(int, stored);
    QFETCH(int, read);
    PParam p;
    p.setU8(ParamOffset::vapkPacketCode, quint8(stored));
    QCOMPARE(int(p.vapkPacketCode()), read);
}

// Only 1 and 2 are known sensors. Any other byte tried here, including the 255 of erased memory,
// reads as type 0, meaning no sensor.
void TstParamRecord::pressureSensor_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("type");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("BMP180") << 1 << 1;
    QTest::newRow("BMP280") << 2 << 2;
    QTest::newRow("unknown") << 3 << 0;
    QTest::newRow("erased") << 255 << 0;
}

void TstParamRecord::pressureSensor()
{
    QFETCH(int, stored);
    QFETCH(int, type);
    PParam p;
    // The field's offset counts from the start of the device information, so the start of that
    // area in the image is added.
    p.setU8(ParamOffset::deviceInfo + DeviceInfoOffset::pressureSensorType, quint8(stored));
    QCOMPARE(p.pressureSensorType(), type);
    QCOMPARE(p.hasPressureSensor(), type != 0);
}

// Supplies main() with a core application and no GUI, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TstParamRecord)
#include "tst_paramrecord.moc"
