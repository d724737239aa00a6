// The device information, test and parameter block chains end to end against the test device,
// over TCP and over a pseudo-terminal.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>

using namespace kernelfixture;
using Transport = TestDeviceHost::Transport;

// The data table keeps its cells as metatype values, so the transport enum has to be known there
// before it can be a column.
Q_DECLARE_METATYPE(TestDeviceHost::Transport)

namespace {

// Little-endian writers for hand-made sub-block images.
void put16(QByteArray &b, int pos, qint32 v)
{
    // Only the low 16 bits are kept, so negative values go out in two's complement: -12 becomes F4
    // FF. The array must already reach past pos + 1; the callers size it first.
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray &b, int pos, qint64 v)
{
    // The value comes in as 64 bits so that a raw float pattern with its top bit set, such as
    // C0200000 for -2.5, stays positive on the way; only the low four bytes are used.
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}
void putFloat(QByteArray &b, int pos, float f)
{
    // Copies the bit pattern instead of converting the number, then lets put32 fix the byte order
    // whatever the host uses: 2.5 becomes 00 00 20 40.
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    put32(b, pos, bits);
}

// The sub-block fields of the settings record that the load sends.
void fillSubBlockFields(PParam *s)
{
    // The fractions here are sums of powers of two, so a float holds them exactly and the expected
    // bytes have no rounding of their own.
    s->setU16(ParamOffset::f_out, 50);
    s->setU16(ParamOffset::t_ia, 30);
    s->setF32(ParamOffset::Mdec, 2.5f);
    s->setF32(ParamOffset::Latitude, 55.75f);
    s->setF32(ParamOffset::Longitude, -37.625f);
    s->setF32(ParamOffset::Altitude, 150.25f);
    s->setF32(ParamOffset::Mdec_date, 2021.5f);
    // In hundredths of a degree the first two are 12.5 and -12.5, exact halves, which makes the
    // rounding direction of the long form visible.
    const float angles[3] = {0.125f, -0.125f, -2.5f};
    // The values differ in size and sign, so swapped elements or swapped triples would show up in
    // the image.
    const qint16 ro[3] = {10, -20, 30}, roGps[3] = {1, 2, 3}, roTp[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        s->setF32(ParamOffset::AlAngles + 4 * i, angles[i]);
        s->setI16(ParamOffset::ro + 2 * i, ro[i]);
        s->setI16(ParamOffset::ro_gps + 2 * i, roGps[i]);
        s->setI16(ParamOffset::ro_tp + 2 * i, roTp[i]);
    }
    s->setU8(ParamOffset::h_bar_mode, 2);
    s->setU8(ParamOffset::fh_HP, 5);
    s->setU16(ParamOffset::fh_LP, 156);
    // Set but not expected to go out: both expected images hold zeros where the device keeps its
    // name, so a load that copied this text would fail the comparison.
    s->setText(ParamOffset::Device_Name, 8, QStringLiteral("ABCDEFGH"));
    // This flag has a place only in the long image, the three bytes after it only in the short
    // one; one set of fields therefore serves both forms.
    s->setU8(ParamOffset::baro_enabled, 1);
    s->setU8(ParamOffset::W_type, 4);
    s->setU8(ParamOffset::Multi_Modes, 5);
    s->setU8(ParamOffset::Shot_detect, 6);
}

// What the long sub-block load must send for those fields, worked out field by field.
QByteArray expectedLongSubBlock()
{
    // Starting from zeros means that a byte no line below sets is expected as zero, byte 59 for
    // example, because the tests compare whole images.
    QByteArray b(60, '\0');
    put16(b, 0, 50);
    put16(b, 2, 30);
    put32(b, 4, 250);          // 2.5 deg in 0.01 deg
    put32(b, 8, 557500000);    // 55.75 deg in 1e-7 deg
    put32(b, 12, -376250000);  // -37.625 deg
    put32(b, 16, 15025);       // 150.25 m in cm
    // The date field is split into three single bytes: the year counted from 2000, then the month,
    // then the day.
    b[20] = 21;                // 2021.5 is 1 July 2021
    b[21] = 7;
    b[22] = 1;
    // Rounding halves away from zero would give 13 and -13 for this pair; the kernel is held to 13
    // and -12.
    put16(b, 23, 13);          // 12.5 rounds up
    put16(b, 25, -12);         // -12.5 rounds up as well
    put16(b, 27, -250);
    put16(b, 29, 10);
    put16(b, 31, -20);
    put16(b, 33, 30);
    put16(b, 35, 1);
    put16(b, 37, 2);
    put16(b, 39, 3);
    b[41] = 2;                 // h_bar_mode
    b[42] = 5;                 // fh_HP
    b[43] = 16;                // fh_LP 156 x 0.1 = 15.6
    // The third triple does not follow the second directly: the three single bytes at 41 to 43 lie
    // between them.
    put16(b, 44, -1);
    put16(b, 46, 0);
    put16(b, 48, 1);
    // 50..57: the device name goes as zeros
    b[58] = 1;                 // baro_enabled
    return b;
}

QByteArray expectedShortSubBlock()
{
    // The short form carries floats unscaled where the long one has scaled integers, so Mdec is
    // the pattern of 2.5 here and not 250. Bytes 36 to 46, the name among them, stay zero.
    QByteArray b(50, '\0');
    put16(b, 0, 50);
    put16(b, 2, 30);
    putFloat(b, 4, 2.5f);
    putFloat(b, 8, 55.75f);
    putFloat(b, 12, -37.625f);
    putFloat(b, 16, 150.25f);
    putFloat(b, 20, 2021.5f);
    putFloat(b, 24, 0.125f);
    putFloat(b, 28, -0.125f);
    putFloat(b, 32, -2.5f);
    b[47] = 4;
    b[48] = 5;
    b[49] = 6;
    return b;
}

// A long sub-block image as a device sends it.
QByteArray deviceLongSubBlock()
{
    // Only the fields changed below differ from what a load sends. The remaining ones keep their
    // known values, so the read test can check them against the same numbers.
    QByteArray b = expectedLongSubBlock();
    put16(b, 0, 25);
    put16(b, 2, 60);
    put32(b, 4, 1234);
    // The eight letters fill bytes 50 to 57 without a terminator and end just before baro_enabled
    // at 58.
    std::memcpy(b.data() + 50, "DEVNAME1", 8);
    return b;
}

QByteArray deviceShortSubBlock()
{
    // Built like the long image, but with another name and another Mdec, so a decoded record tells
    // which of the two forms was read.
    QByteArray b = expectedShortSubBlock();
    put16(b, 0, 25);
    put16(b, 2, 60);
    putFloat(b, 4, 12.5f);
    std::memcpy(b.data() + 36, "DEVNAME2", 8);
    return b;
}

QByteArray programArea(const PParam *p)
{
    // The copy starts behind the device block, so a field's position in it is its ParamOffset
    // minus kDeviceBlockSize.
    return p->bytes(kDeviceBlockSize, kProgramAreaSize);
}

} // namespace

// Runs the kernel's operations against a test device that each test starts and cleanup releases.
// The operations test is driven by rows naming a transport, an operation and the command codes
// expected; it prepares both sides, runs the chain, then checks the completion, the codes the
// device saw and the records. The settling test measures the pauses around a load, an open and a
// close instead. Both tests set up the kernel before they open the link.
class TstKernelChains : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void operations_data();
    void operations();
    void settlingPauses_data();
    void settlingPauses();

private:
    // Kept in the object and not in the test function, because a failing check returns at once and
    // cleanup still has to release the device. By then the function's own kernel is already gone.
    DeviceHosts m_hosts;
    // The debug log in a folder of this program's own.
    OwnAppFolder m_folder;
};

void TstKernelChains::initTestCase()
{
    // A log left by an earlier run would be appended to and spoil the exact comparison in the
    // runStop row.
    QFile::remove(PKernel::debugLogFileName());
}

void TstKernelChains::cleanup()
{
    m_hosts.release();
    QFile::remove(PKernel::debugLogFileName());
}

void TstKernelChains::operations_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<int>>("commands");
    // The codes must match exactly and in order. Shared prefixes show how chains are built:
    // paramRead is the runDevInfo pair with 0x0B after it. Apart from the two low power rows, each
    // row starts with 0xFE, the code that runStop sends alone.
    const QList<QPair<const char *, QList<int>>> rows = {
        {"paramRead", {0xFE, 0x12, 0x0B}},
        {"paramUpdate", {0xFE, 0x12, 0x0B}},
        {"vistrelParamRead", {0xFE, 0x1F, 0x0B}},
        {"vistrelParamUpdate", {0xFE, 0x1F, 0x0B}},
        {"paramLoad", {0xFE, 0x0E}},
        {"paramLoad then paramRead", {0xFE, 0x0E, 0xFE, 0x12, 0x0B}},
        {"paramLoadBlock", {0xFE, 0x40}},
        {"paramLoadBlock short", {0xFE, 0x40}},
        {"paramReadBlock", {0xFE, 0x41}},
        {"paramReadBlock short", {0xFE, 0x41}},
        {"copyMagParameters", {0xFE, 0xF7}},
        {"copyClbParameters", {0xFE, 0xF8}},
        {"runFirmware", {0xFE, 0x1F}},
        {"runDevInfo", {0xFE, 0x12}},
        {"runGetBit", {0xFE, 0x1A}},
        {"runDeviceSelfTest", {0xFE, 0x13}},
        {"runLowPowerOn", {0xB0}},
        {"runLowPowerOff", {0xBA}},
        {"runStop", {0xFE}},
    };
    for (Transport t : {Transport::Tcp, Transport::Pty}) {
        // Each of the 19 rows runs once per transport, 38 in all; the prefix keeps their names
        // distinct.
        for (const auto &row : rows) {
            const QString name = QString::fromLatin1(row.first);
            QTest::newRow(qPrintable((t == Transport::Tcp ? QStringLiteral("tcp ") : QStringLiteral("pty ")) + name))
                << t << name << row.second;
        }
    }
}

void TstKernelChains::operations()
{
    QFETCH(Transport, transport);
    QFETCH(QString, operation);
    QFETCH(QList<int>, commands);

    TestDeviceHost *device = m_hosts.start(transport);
    QVERIFY(device->isRunning());
    // The replies are given recognisable values before the kernel connects, so a result can only
    // match if it came from this device.
    device->configure([](TestDeviceEngine &e) {
        e.setFirmwareText("FW 2.4.1 test");
        e.setBitWord(0xA5A50F0Fu);
        e.setSelfTestWord(0x01020304u);
        e.setSubBlockLong(deviceLongSubBlock());
        e.setSubBlockShort(deviceShortSubBlock());
    });

    PKernel k;
    // Shortens the settling pauses, which would otherwise add up over the rows; settlingPauses
    // covers their real length. It has to be set before the link opens.
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    const bool tcp = transport == Transport::Tcp;
    // The first word selects the operation and the end of the name the variation: "paramLoadBlock
    // short" gives paramLoadBlock in its short form, "paramLoad then paramRead" gives paramLoad
    // with a read after it.
    const QString op = operation.section(QLatin1Char(' '), 0, 0);
    const bool shortForm = operation.endsWith(QLatin1String("short"));
    if (shortForm) {
        // The kernel picks the form by the program type, the device by its own mode, so the two
        // must be switched together.
        k.settings()->setProgramType(173);
        device->configure([](TestDeviceEngine &e) { e.setShortSubBlockMode(true); });
    }
    if (op == QLatin1String("paramLoadBlock"))
        fillSubBlockFields(k.settings());
    if (op == QLatin1String("runStop")) {
        // The debug log is written only when recording and the log are both on in the settings
        // record.
        k.settings()->setU8(ParamOffset::allowDataSaving, 1);
        k.settings()->setU8(ParamOffset::enableDebugLog, 1);
    }
    // Puts the device into low power first, by a frame carrying the code 0xB0, so that the row has
    // a state to leave. The commands are counted from a later point, which keeps this one out of
    // the comparison.
    if (op == QLatin1String("runLowPowerOff"))
        device->configure([](TestDeviceEngine &e) { e.feed(QByteArray::fromHex("AA5500000700B0B700")); });
    // An old text that the operation has to replace; without it a record left untouched might go
    // unnoticed.
    if (op == QLatin1String("runDevInfo") || op == QLatin1String("vistrelParamRead"))
        k.dataParams()->setFirmwareVersion("earlier text");
    // Stale on purpose: the reads below must overwrite it, either with the device's answer or, in
    // the vistrel rows, with the settings' own information.
    k.dataParams()->setText(ParamOffset::deviceInfo, 8, QStringLiteral("OLDINFO"));
    // A copy by value, since the update rows rewrite the settings record while the operation runs.
    const QByteArray settingsBefore = k.settings()->bytes(0, kParamImageSize);

    QVERIFY2(k.openDevice(), qPrintable(k.deviceErrorString()));
    QVERIFY(k.isDeviceConnected());
    QCOMPARE(k.commandTimeouts().paramTimeout, tcp ? 4000 : 2000);
    if (!tcp)
        QVERIFY(waitForHost(*device));

    P_DeviceBlock loaded = k.settings()->deviceBlock();
    // Marks where this operation's commands begin in the device's list.
    const int before = int(device->commands().size());
    Completion c;
    if (op == QLatin1String("paramLoad")) {
        std::memcpy(loaded.bytes, TestDeviceEngine::defaultBlock().constData(), kDeviceBlockSize);
        // Differs from the 100 that the paramRead rows find in the device's block, so a load that
        // stored nothing would be seen.
        qToLittleEndian<quint16>(250, loaded.bytes + ParamOffset::f_out);
        loaded.bytes[1253] = 7; // the link in use replaces it
        c = runAndWait(k, &PKernel::completeParamLoad, [&] { k.paramLoad(loaded); }, 5000, 100);
        // The read runs only after a good load. Its result replaces the first one, so the checks
        // below judge the read; a failed load stays in c and fails there.
        if (operation.endsWith(QLatin1String("paramRead")) && c.ok)
            c = runOperation(k, QStringLiteral("paramRead"), 5000, 100);
    } else {
        c = runOperation(k, op, 5000, 100);
    }
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // More than one completion would make a listener act twice on a single run, so one that
    // repeats is a failure even if it reports success.
    QCOMPARE(c.count, 1);
    QVERIFY(!k.isStepArmed());
    // The kernel may complete before the device has noted the last command. The wait asks for at
    // least the expected number; the exact comparison after it catches surplus or wrong codes.
    QVERIFY(device->waitFor(
        [&](const TestDeviceSnapshot &s) { return s.commands.size() >= before + commands.size(); }, 1000));
    const QList<quint8> seen = device->commands().mid(before);
    QList<int> seenInts;
    for (quint8 code : seen)
        seenInts << code;
    QCOMPARE(seenInts, commands);

    const PParam *data = k.dataParams();
    const QByteArray settingsAfter = k.settings()->bytes(0, kParamImageSize);
    const QByteArray deviceBlock = device->block();
    if (op == QLatin1String("paramRead") || op == QLatin1String("paramUpdate")) {
        QCOMPARE(data->bytes(0, kDeviceBlockSize), deviceBlock);
        QCOMPARE(int(data->u16(ParamOffset::f_out)), 100);
        QCOMPARE(data->text(ParamOffset::IDN, 8), QStringLiteral("TESTDEV1"));
        QCOMPARE(data->bytes(ParamOffset::deviceInfo, kDeviceInfoSize), TestDeviceEngine::defaultDeviceInfo());
        QCOMPARE(data->text(ParamOffset::firmwareVersion, 40), QStringLiteral("IMU-7.1"));
        const double now = oleDateFromDateTime(QDateTime::currentDateTime());
        // The date counts in days, so 1/1440 is one minute, enough for the time between the read
        // and this check.
        QVERIFY(qAbs(data->f64(ParamOffset::paramDate) - now) < 1.0 / 1440);
        // The settings area came across but for the date, what the device told and the data
        // scales, which follow the block's sensor set.
        QCOMPARE(int(data->u16(ParamOffset::magDataScale)), 10);
        // The fields that may differ are blanked in both copies with runs of equal length, which
        // leaves the bytes after them in place, and then everything else must be equal.
        QByteArray expected = programArea(k.settings());
        QByteArray got = programArea(data);
        for (const auto &range : {qMakePair(ParamOffset::paramDate, 8), qMakePair(ParamOffset::firmwareVersion, 40),
                                  qMakePair(ParamOffset::deviceInfo, kDeviceInfoSize),
                                  qMakePair(ParamOffset::gyroDataScale, 6)}) {
            expected.replace(range.first - kDeviceBlockSize, range.second, QByteArray(range.second, '\0'));
            got.replace(range.first - kDeviceBlockSize, range.second, QByteArray(range.second, '\0'));
        }
        QCOMPARE(got, expected);
        // This is the whole difference between the two: an update also takes the finished record
        // over into the settings, a read leaves them as they were.
        if (op == QLatin1String("paramUpdate"))
            QCOMPARE(settingsAfter, data->bytes(0, kParamImageSize));
        else
            QCOMPARE(settingsAfter, settingsBefore);
    } else if (op == QLatin1String("vistrelParamRead") || op == QLatin1String("vistrelParamUpdate")) {
        QCOMPARE(data->bytes(0, kDeviceBlockSize), deviceBlock);
        // The firmware text of this read, and the settings' own device information.
        QCOMPARE(data->text(ParamOffset::firmwareVersion, 40), QStringLiteral("FW 2.4.1 test"));
        // Compared with the snapshot and not with the present settings, which the update row has
        // just overwritten from this very record.
        QCOMPARE(data->bytes(ParamOffset::deviceInfo, kDeviceInfoSize),
                 QByteArray(settingsBefore.mid(ParamOffset::deviceInfo, kDeviceInfoSize)));
        if (op == QLatin1String("vistrelParamUpdate"))
            QCOMPARE(settingsAfter, data->bytes(0, kParamImageSize));
        else
            QCOMPARE(settingsAfter, settingsBefore);
    } else if (op == QLatin1String("paramLoad")) {
        QByteArray expected(reinterpret_cast<const char *>(loaded.bytes), kDeviceBlockSize);
        // The 7 put there before the load must have been replaced by the kernel: 1 over TCP, 0
        // over the pseudo-terminal. Its load buffer has to hold the same byte.
        expected[1253] = char(tcp ? 1 : 0);
        QCOMPARE(deviceBlock, expected);
        QCOMPARE(int(k.paramLoadBuffer().bytes[1253]), tcp ? 1 : 0);
        QCOMPARE(settingsAfter, settingsBefore);
        if (operation.endsWith(QLatin1String("paramRead")))
            QCOMPARE(data->bytes(0, kDeviceBlockSize), expected);
    } else if (op == QLatin1String("paramLoadBlock")) {
        // Comparing the full image also checks the bytes that must stay zero, such as the name.
        if (shortForm)
            QCOMPARE(device->subBlockShort(), expectedShortSubBlock());
        else
            QCOMPARE(device->subBlockLong(), expectedLongSubBlock());
    } else if (op == QLatin1String("paramReadBlock")) {
        QCOMPARE(int(data->u16(ParamOffset::f_out)), 25);
        QCOMPARE(int(data->u16(ParamOffset::t_ia)), 60);
        // The long form sends 1234 hundredths, read back as 12.34; the short form sends 12.5 as a
        // float.
        QCOMPARE(data->f32(ParamOffset::Mdec), shortForm ? 12.5f : float(1234 * 0.01));
        QCOMPARE(data->f32(ParamOffset::Latitude), 55.75f);
        QCOMPARE(data->f32(ParamOffset::Longitude), -37.625f);
        QCOMPARE(data->f32(ParamOffset::Altitude), 150.25f);
        // QCOMPARE allows floats a relative difference of about 1/100000, some 0.02 of a year
        // here, so a date rebuilt from year, month and day need not give exactly .5.
        QCOMPARE(data->f32(ParamOffset::Mdec_date), 2021.5f);
        // The third angle: the elements lie four bytes apart. In the long form it arrives as -250.
        QCOMPARE(data->f32(ParamOffset::AlAngles + 8), -2.5f);
        QCOMPARE(data->text(ParamOffset::Device_Name, 8),
                 shortForm ? QStringLiteral("DEVNAME2") : QStringLiteral("DEVNAME1"));
        if (shortForm) {
            QCOMPARE(int(data->u8(ParamOffset::Shot_detect)), 6);
        } else {
            QCOMPARE(int(data->i16(ParamOffset::ro + 2)), -20);
            QCOMPARE(int(data->u8(ParamOffset::baro_enabled)), 1);
        }
        QCOMPARE(settingsAfter, settingsBefore);
    } else if (op == QLatin1String("copyMagParameters") || op == QLatin1String("copyClbParameters")) {
        // These operations leave nothing to compare in the records, so the checksum stands in;
        // each value is the row's own command code plus 7, as in F7 + 7 = FE.
        QCOMPARE(k.lastCommandChecksum(), quint16(op.startsWith(QLatin1String("copyMag")) ? 0x00FE : 0x00FF));
    } else if (op == QLatin1String("runFirmware")) {
        QCOMPARE(data->text(ParamOffset::firmwareVersion, 40), QStringLiteral("FW 2.4.1 test"));
    } else if (op == QLatin1String("runDevInfo")) {
        QCOMPARE(data->bytes(ParamOffset::deviceInfo, kDeviceInfoSize), TestDeviceEngine::defaultDeviceInfo());
        QCOMPARE(data->text(ParamOffset::firmwareVersion, 40), QStringLiteral("IMU-7.1"));
    } else if (op == QLatin1String("runGetBit")) {
        QCOMPARE(k.data()->getBitWord, 0xA5A50F0Fu);
    } else if (op == QLatin1String("runDeviceSelfTest")) {
        QCOMPARE(k.data()->selfTestWord, 0x01020304u);
    } else if (op == QLatin1String("runLowPowerOn")) {
        // The completion does not show that the device has already acted, so its state is waited
        // for.
        QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return s.lowPower; }, 1000));
    } else if (op == QLatin1String("runLowPowerOff")) {
        QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return !s.lowPower; }, 1000));
    } else if (op == QLatin1String("runStop")) {
        QFile log(PKernel::debugLogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("rs\n"));
        // With recording off, closing and destroying the kernel adds no further lines to the log.
        k.settings()->setU8(ParamOffset::allowDataSaving, 0);
    }

    k.closeDevice();
    QVERIFY(!k.isDeviceConnected());
}

void TstKernelChains::settlingPauses_data()
{
    // An empty list leaves the kernel's own pauses alone; the column own says whether they must
    // then be found at full length.
    QTest::addColumn<QList<int>>("bounds"); // set in turn before the link opens
    QTest::addColumn<bool>("own");
    QTest::newRow("the product's own") << QList<int>{} << true;
    QTest::newRow("a bound cuts them") << QList<int>{kShortSettleMs} << false;
    QTest::newRow("a bound of 0 gives them back") << QList<int>{kShortSettleMs, 0} << true;
}

void TstKernelChains::settlingPauses()
{
    QFETCH(QList<int>, bounds);
    QFETCH(bool, own);

    TestDeviceHost *device = m_hosts.start(Transport::Pty);
    QVERIFY(device->isRunning());
    // When the device last sent anything, on the test's clock; the acknowledgement of the load
    // is the last thing it sends before the load completes. Taken when the device logs the
    // bytes, before they go out: a time taken after the write could, on a loaded machine, come
    // after the host already had them and make the settling look short.
    QElapsedTimer clock;
    // Started before the handler copies it: a copy keeps the same starting point, so times taken
    // from either can be subtracted.
    clock.start();
    // Shared and captured by value because the device lives until cleanup, after this function's
    // locals are gone. It is atomic since the handler, connected without a context object, runs in
    // whichever thread logs. The -1 means nothing sent yet.
    auto lastSent = std::make_shared<std::atomic<qint64>>(-1);
    device->configure([clock, lastSent](TestDeviceEngine &e) {
        QObject::connect(&e, &TestDeviceEngine::logged, [clock, lastSent](const TestDeviceLogEntry &entry) {
            if (entry.direction == TestDeviceLogEntry::ToHost)
                lastSent->store(clock.elapsed());
        });
    });

    PKernel k;
    for (int ms : bounds)
        k.setSettleBound(ms);
    useDevice(k, *device);
    QElapsedTimer step;
    step.start();
    QVERIFY2(k.openDevice(), qPrintable(k.deviceErrorString()));
    // Taken before waiting for the device's side, so only the kernel's own opening is measured.
    const qint64 openMs = step.elapsed();
    QVERIFY(waitForHost(*device));

    qint64 acknowledgedAt = -1;
    qint64 completedAt = -1;
    // Both times are read while the signal is being emitted; after runAndWait they would include
    // whatever it still waits for.
    connect(&k, &PKernel::completeParamLoad, this, [&] {
        acknowledgedAt = lastSent->load();
        completedAt = clock.elapsed();
    });
    const Completion c =
        runAndWait(k, &PKernel::completeParamLoad, [&] { k.paramLoad(k.settings()->deviceBlock()); }, 5000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QVERIFY(acknowledgedAt >= 0);
    const qint64 settleMs = completedAt - acknowledgedAt;

    step.restart();
    k.closeDevice();
    const qint64 closeMs = step.elapsed();
    const QString times = QStringLiteral("load settles %1 ms, open %2 ms, close %3 ms").arg(settleMs).arg(openMs).arg(closeMs);
    // The lower limits are the rule being tested. The upper ones are wide and only catch a pause
    // that is taken several times or hangs.
    if (own) {
        // The device is given 1 s to store the block after it acknowledged it.
        QVERIFY2(settleMs >= kLoadSettleMs && settleMs < 3 * kLoadSettleMs, qPrintable(times));
        // The port settles 200 ms after the link it had was closed and 200 ms before it opens,
        // and 200 ms before it closes.
        QVERIFY2(openMs >= 400 && openMs < 3000, qPrintable(times));
        QVERIFY2(closeMs >= 200 && closeMs < 2000, qPrintable(times));
    } else {
        // Below the product's own pauses, with room for a loaded machine.
        QVERIFY2(settleMs < kLoadSettleMs, qPrintable(times));
        // At full length the pauses alone would take 400 ms to open and 200 ms to close, so a sum
        // below 600 ms proves that the bound reached the port as well.
        QVERIFY2(openMs + closeMs < 600, qPrintable(times));
    }
}

// A core application is enough: the tests need an event loop for links and timers but no display.
QTEST_GUILESS_MAIN(TstKernelChains)
#include "tst_kernelchains.moc"
