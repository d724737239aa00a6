// The aiding-data and remote-heave imitators against the test device, and plot thinning.

#include "fieldtests/datathinning.h"
#include "fieldtests/paidingdataimitator.h"
#include "fieldtests/remoteheavedataimitator.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace kernelfixture;

namespace {

// Compares, byte by byte, what the two imitators produce with expected hex text or lines, and
// checks which samples the plot thinning lets through. Encoding and selection tests run an
// imitator on a null kernel and look at the package it builds. Tests of the wire open a link to a
// test device started afresh for each run, note the length of the device's input record, act, wait
// for the expected number of bytes and compare only what came after that mark.
QByteArray hex(const char *text)
{
    // Spaces in the text only group the bytes for reading: "aa55016207 00 00 6a00" gives nine
    // bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The item bytes of a one-item package: after AA 55 01 62, length, count and code; before the sum.
QByteArray singleItem(const QByteArray &package)
{
    // Eight bytes stand before the item and two after it, so a 14-byte odometer package leaves
    // four. With two items the second code would shift everything by one byte, and this cut would
    // be wrong.
    return package.mid(8, package.size() - 10);
}

// The bytes the device received since 'from' (an offset into its input record).
QByteArray receivedSince(const TestDeviceHost &host, int from)
{
    // The offset has to be taken before the action under test, because the record also holds what
    // arrived earlier on the same device.
    return host.snapshot().lastInput.mid(from);
}

} // namespace

class TstAidingImitators : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each row
    // meets a new device with an empty record.
    void init();
    void cleanup();

    void itemEncoding_data();
    void itemEncoding();
    void selectionKeepsOrder();
    void packagesOnTheWire_data();
    void packagesOnTheWire();
    void requestFollowsEveryTick();
    void timerStartIntervalStop();
    void closedLinkDoesNotBlock();
    void gnssValuesReplaceAirSpeedAndPosition();
    void testSetsBuildsWithoutWriting();

    void remoteHeaveLines_data();
    void remoteHeaveLines();
    void remoteHeaveValueText_data();
    void remoteHeaveValueText();
    void remoteHeaveClosedLink();

    void thinning_data();
    void thinning();

private:
    bool openLink(PKernel &k);

    DeviceHosts m_hosts;
    // Obtained from m_hosts and usable only between init and cleanup, which releases the hosts and
    // clears this pointer.
    TestDeviceHost *m_device = nullptr;
};

void TstAidingImitators::init()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    // A failure here makes Qt Test skip the test function itself, so no test runs against a device
    // that did not start.
    QVERIFY(m_device->isRunning());
}

void TstAidingImitators::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

// Reports failure by its return value, as QVERIFY can only be used in functions returning void;
// callers wrap the call in QVERIFY instead.
bool TstAidingImitators::openLink(PKernel &k)
{
    useDevice(k, *m_device);
    if (!k.openDevice())
        return false;
    // The host may see the link open before the device has counted the connection, so success
    // means that both ends have it.
    return m_device->waitFor([](const TestDeviceSnapshot &s) { return s.connections > 0; }, 5000);
}

void TstAidingImitators::itemEncoding_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("item");
    // Each row carries its own setter call, so a single test body can serve measurements of
    // different types.
    QTest::addColumn<std::function<void(PAidingDataImitator &)>>("set");

    // Metres go out as whole millimetres, low byte first: 2356.456 m is 2356456, or 0x23F4E8, sent
    // as e8 f4 23 00.
    QTest::newRow("odometer") << 1 << hex("e8f42300")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setOdometerMeasurement({2356.456}); });
    // 2^31 mm does not fit the signed 32-bit field: held at its largest value, not wrapped.
    QTest::newRow("odometer beyond the field") << 1 << hex("ffffff7f")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setOdometerMeasurement({2147483.648}); });
    // The lower limit works like the upper one: -3e12 mm is held at -2^31, which is 00 00 00 80.
    QTest::newRow("odometer below the field") << 1 << hex("00000080")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setOdometerMeasurement({-3e9}); });
    QTest::newRow("air speed") << 2 << hex("b90b")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setAirSpeedMeasurement({30.01f}); });
    // Hundredths in signed 16-bit fields: 10.01 is 1001 (e9 03) and -5.01 is -501 (0b fe).
    QTest::newRow("wind") << 3 << hex("e9030bfe34002a00")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setWindDataMeasurement({10.01f, -5.01f, 0.52f, 0.42f}); });
    // Degrees go in 1e-7 steps and altitude in millimetres. Of the last four values the first
    // three are in hundredths, 1.25 giving 125 (7d 00), but the fourth is in thousandths, 0.3
    // giving 300 (2c 01).
    QTest::newRow("external position") << 4 << hex("f0a83b21c8f16b16e25102007d0032021e042c01")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               a.setExternalPositionMeasurement({55.7558, 37.6173, 152.034, 1.25f, 5.62f, 10.54f, 0.3f});
           });
    QTest::newRow("doppler shift") << 5 << hex("f0a83b21c8f16b16e2510200e6fb3200")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               a.setDopplerShiftMeasurement({55.7558, 37.6173, 152.034, -10.5f, 0.5f});
           });
    // The steps differ within one item: 179.89 and 2.45 go in hundredths (17989 and 245), 0.4 in
    // thousandths (400).
    QTest::newRow("heading") << 6 << hex("4546f5009001")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setHeadingExternal({179.89f, 2.45f, 0.4f}); });
    // The pressure goes in 10 Pa steps: 101700 Pa is 10170.
    QTest::newRow("dvl") << 7 << hex("8813000070170000581b00006400640064006400ba270000")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               // The values before the pressure are in thousandths, the first three in four bytes
               // and the next four in two: 5 is 5000 (88 13 00 00) and 0.1 is 100 (64 00).
               a.setDVL({5, 6, 7, 0.1f, 0.1f, 0.1f, 0.1f, 101700});
           });
    // 0.0002 deg/s and 0.00002 g are one step each; the extremes of the signed byte.
    QTest::newRow("sensor biases") << 8 << hex("01807f010101ff")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               SensorsBiasExternal b;
               // Divided by the 0.0002 step these give 1, -128 and 127, so the last two just fit
               // and must come out unheld as 80 and 7f.
               b.gyroBias[0] = 0.0002f; b.gyroBias[1] = -0.0256f; b.gyroBias[2] = 0.0254f;
               b.accelBias[0] = b.accelBias[1] = b.accelBias[2] = 0.00002f;
               b.reserved = 255;
               a.setSensorsBiasExternal(b);
           });
    // Out-of-range biases stop at 127 or -128: 0.03 is 150 steps and becomes 7f, -0.003 is -150
    // steps and becomes 80. The reserved byte is not set here and is expected as 0, so the
    // structure's own default matters.
    QTest::newRow("sensor biases beyond the byte") << 8 << hex("7f807f80807f00")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               SensorsBiasExternal b;
               b.gyroBias[0] = 1.0f; b.gyroBias[1] = -1.0f; b.gyroBias[2] = 0.03f;
               b.accelBias[0] = -0.01f; b.accelBias[1] = -0.003f; b.accelBias[2] = 0.003f;
               a.setSensorsBiasExternal(b);
           });
    QTest::newRow("pitch and roll") << 9 << hex("3200abff")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setPitchAndRollExternal({0.5f, -0.85f}); });
    // 35 m is 35000 mm, more than the 16-bit field holds: its limits, not -30536.
    QTest::newRow("antennas") << 10 << hex("ff7f0080dc05000000000000")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               GNSS_AntennasPosition p;
               // The third value fits, 1.5 m being 1500 (dc 05). The six bytes after it come from
               // the part of the structure left unset and are expected to be zero.
               p.primary[0] = 35; p.primary[1] = -35; p.primary[2] = 1.5f;
               a.setGNSS_AntennasPosition(p);
           });
    // Halves go up: -2.5 gives -2, -2.6 gives -3. The pressure is halved: 101700 Pa is 50850.
    QTest::newRow("ambient air, half up") << 11 << hex("feff983a0000a2c6")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setAmbientAirData({-0.25f, 150, 101700}); });
    QTest::newRow("ambient air, below the half") << 11 << hex("fdff983a0000a2c6")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setAmbientAirData({-0.26f, 150, 101700}); });
    // Half of 400000 Pa is 200000, more than an unsigned 16-bit field holds, so it stays at 65535
    // instead of wrapping.
    QTest::newRow("ambient air, pressure beyond the field") << 11 << hex("00000000" "0000" "ffff")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setAmbientAirData({0, 0, 400000}); });
    QTest::newRow("altitude") << 12 << hex("e25102001e04")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setAltitudeExternal({152.034, 10.54f}); });
    // Day and month take one byte each and the year two, low byte first: 2026 is ea 07.
    QTest::newRow("date") << 13 << hex("0e0cea07")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) { a.setDateData({14, 12, 2026}); });
    // Converting a NaN to an integer is undefined in C++, so the encoder has to catch it before
    // the cast; the field then carries 0.
    QTest::newRow("not a number") << 9 << hex("00000000")
        << std::function<void(PAidingDataImitator &)>([](PAidingDataImitator &a) {
               a.setPitchAndRollExternal({std::numeric_limits<float>::quiet_NaN(), 0});
           });
}

void TstAidingImitators::itemEncoding()
{
    QFETCH(int, code);
    QFETCH(QByteArray, item);
    QFETCH(std::function<void(PAidingDataImitator &)>, set);

    // A null kernel is enough, as building a package needs no link.
    PAidingDataImitator a(nullptr);
    set(a);
    a.insertAidingDataType(AidingDataType(code));
    const QByteArray p = a.buildPackage();
    QCOMPARE(quint8(p.at(6)), quint8(1));
    QCOMPARE(quint8(p.at(7)), quint8(code));
    QCOMPARE(singleItem(p).toHex(' '), item.toHex(' '));
    // The length in bytes 4 and 5 leaves out the two leading bytes AA 55: a 14-byte odometer
    // package says 12.
    QCOMPARE(int(quint8(p.at(4)) | quint8(p.at(5)) << 8), p.size() - 2);
}

void TstAidingImitators::selectionKeepsOrder()
{
    PAidingDataImitator a(nullptr);
    a.insertAidingDataType(adtWindData);
    a.insertAidingDataType(adtOdometer);
    a.insertAidingDataType(adtWindData); // already there: nothing changes
    QCOMPARE(a.selectedTypes(), (QList<quint8>{3, 1}));
    // With false the type is removed, and inserting it again puts it at the end, so {3, 1} becomes
    // {1, 3}.
    a.insertAidingDataType(adtWindData, false);
    a.insertAidingDataType(adtWindData);
    QCOMPARE(a.selectedTypes(), (QList<quint8>{1, 3}));
    a.insertAidingDataType(adtDateData, false); // not selected: ignored
    // The cast makes a code just past 13, the highest used in the encoding rows. It must be
    // dropped without disturbing the selection.
    a.insertAidingDataType(AidingDataType(14));  // no such type
    QCOMPARE(a.selectedTypes(), (QList<quint8>{1, 3}));
}

void TstAidingImitators::packagesOnTheWire_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<bool>("wrongCS");
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<QByteArray>("expected");

    // The checksum adds the bytes after AA 55 and goes low byte first: 01 + 62 + 07 + 00 + 00 is
    // 6A.
    QTest::newRow("no item") << QList<int>{} << false << false << hex("aa55016207 00 00 6a00");
    // The same package with its two checksum bytes replaced by aa 55; everything before them stays
    // valid.
    QTest::newRow("no item, wrong checksum") << QList<int>{} << true << false << hex("aa5501620700 00aa55");
    QTest::newRow("odometer") << QList<int>{1} << false << false << hex("aa5501620c000101e8f423007002");
    QTest::newRow("odometer, air speed") << QList<int>{1, 2} << false << false
                                         << hex("aa5501620f00020102e8f42300b90b3a03");
    // Swapping the types swaps both the codes and the item bytes, yet the checksum stays 033A
    // because a sum does not depend on order.
    QTest::newRow("air speed, odometer") << QList<int>{2, 1} << false << false
                                         << hex("aa5501620f00020201b90be8f423003a03");
    // The garbage goes out as a separate block behind the intact package, which is why two pending
    // packages are expected in this row.
    QTest::newRow("garbage second") << QList<int>{1} << false << true
                                    << hex("aa5501620c000101e8f423007002") + PAidingDataImitator::garbageBlock();
}

void TstAidingImitators::packagesOnTheWire()
{
    QFETCH(QList<int>, types);
    QFETCH(bool, wrongCS);
    QFETCH(bool, garbage);
    QFETCH(QByteArray, expected);

    PKernel k;
    QVERIFY(openLink(k));
    PAidingDataImitator a(&k);
    a.setOdometerMeasurement({2356.456});
    a.setAirSpeedMeasurement({30.01f});
    for (int t : types)
        a.insertAidingDataType(AidingDataType(t));
    a.setWrongCS(wrongCS);
    a.setGarbage(garbage);
    // The next tick is a minute off, far beyond the 5 s wait, so only the sending caused by the
    // start can reach the record.
    a.setInterval(60000);
    const int from = m_device->snapshot().lastInput.size();
    a.start();
    // Waiting for at least the expected length lets the exact comparison below also catch surplus
    // bytes that have already arrived.
    QVERIFY(m_device->waitFor([&](const TestDeviceSnapshot &s) { return s.lastInput.size() >= from + expected.size(); }, 5000));
    QCOMPARE(receivedSince(*m_device, from).toHex(' '), expected.toHex(' '));
    QCOMPARE(a.pendingPackages().size(), garbage ? 2 : 1);
    a.stop();
}

void TstAidingImitators::requestFollowsEveryTick()
{
    PKernel k;
    QVERIFY(openLink(k));
    k.dataParams()->setOutputDataFormat(13);
    // Read after the output format is set, because the start command depends on the current
    // format.
    const quint8 start = k.currentStartCommand();
    PAidingDataImitator a(&k);
    a.setRequest(true);
    a.setInterval(50);
    const int from = m_device->snapshot().lastInput.size();
    a.start();
    QVERIFY(m_device->waitForCommand(start, 10000, 3));
    a.stop();
    // Each tick: the empty package, then the start command frame of the current format.
    const QByteArray frame = QByteArray("\xAA\x55\x00\x00\x07\x00", 6) + char(start);
    // Apart from the length 07 and the start code, the bytes after AA 55 are zero, so these two
    // make up the whole sum.
    const int sum = 0x07 + start;
    const QByteArray tick = hex("aa5501620700006a00") + frame + char(sum & 0xFF) + char(sum >> 8);
    const QByteArray got = receivedSince(*m_device, from);
    // Two ticks in a row prove that package and request alternate; a prefix is enough, since
    // further ticks may have followed before the stop.
    QVERIFY2(got.startsWith(tick + tick), qPrintable(got.toHex(' ')));
}

void TstAidingImitators::timerStartIntervalStop()
{
    PAidingDataImitator a(nullptr);
    QCOMPARE(a.interval(), 1000);
    a.setInterval(40);
    a.start();
    QVERIFY(a.isRunning());
    // Without a kernel there is nowhere to write, but the tick must still build its package.
    QTRY_VERIFY_WITH_TIMEOUT(!a.pendingPackages().isEmpty(), 5000);
    // A new period takes effect on the running timer.
    a.setInterval(20000);
    QCOMPARE(a.interval(), 20000);
    QVERIFY(a.isRunning());
    a.stop();
    QVERIFY(!a.isRunning());
}

void TstAidingImitators::closedLinkDoesNotBlock()
{
    PKernel k; // its first link is made but never connected
    PAidingDataImitator a(&k);
    a.insertAidingDataType(adtOdometer);
    a.setGarbage(true);
    a.setRequest(true);
    a.setInterval(10);
    QElapsedTimer t;
    t.start();
    a.start();
    // Garbage and request are both on, so each tick has the most to send. Reaching two pending
    // packages shows that the tick gets through its work without a connected link.
    QTRY_VERIFY_WITH_TIMEOUT(a.pendingPackages().size() == 2, 5000);
    a.stop();
    // Ticking must not open the link on its own account.
    QVERIFY(!k.isDeviceConnected());
}

void TstAidingImitators::gnssValuesReplaceAirSpeedAndPosition()
{
    PKernel k;
    P_Data &d = k.data()->currentData;
    d.gnssHorSpeed = 10.0;      // m/s
    d.gnssLat = 59.9386;
    d.gnssLon = 30.3141;
    d.gnssHeight = 12.5;

    PAidingDataImitator a(&k);
    QSignalSpy used(&a, &PAidingDataImitator::usedGNSSData);
    a.setAirSpeedMeasurement({1.0f});
    a.setExternalPositionMeasurement({1, 2, 3, 1.25f, 5.62f, 10.54f, 0.3f});
    a.setUseGNSS_Data(true);
    // Only selected types are replaced: with none selected the operator's values stay.
    a.setInterval(60000);
    a.start();
    QVERIFY(used.wait(5000));
    // The signal is sent even when no type is selected, and it then carries the operator's 1.0 and
    // not the satellite speed.
    QCOMPARE(used.last().at(0).value<ReplacedGNSSData>().airSpeed, double(1.0f));
    a.stop();

    a.insertAidingDataType(adtAirSpeed);
    a.insertAidingDataType(adtExternalPosition);
    // The timer is stopped by now, so the replacement has to happen in the building of the package
    // itself; the replaced values are read only after it.
    const QByteArray p = a.buildPackage();
    const ReplacedGNSSData r = a.getReplacedGNSSData();
    // Metres per second are divided by 0.5144444444 to give knots, about 19.438 here. The trip
    // through float repeats the precision in which the air speed is held.
    QCOMPARE(r.airSpeed, double(float(10.0 / 0.5144444444)));
    QCOMPARE(r.latitude, 59.9386);
    QCOMPARE(r.longitude, 30.3141);
    QCOMPARE(r.altitude, 12.5);
    // 19.438 kt in 0.01 kt is 1944; latitude and longitude in 1e-7 deg; the STDs stay.
    QCOMPARE(p.mid(9, 2).toHex(), QByteArray("9807"));
    // Two codes push the items to byte 9: air speed takes 9 and 10, latitude and longitude 11 to
    // 18, altitude 19 to 22, and the unreplaced accuracy values start at 23.
    QCOMPARE(p.mid(11, 8).toHex(), QByteArray("90e7b92388901112"));
    QCOMPARE(p.mid(23, 8).toHex(), QByteArray("7d0032021e042c01"));
}

void TstAidingImitators::testSetsBuildsWithoutWriting()
{
    PKernel k;
    QVERIFY(openLink(k));
    PAidingDataImitator a(&k);
    a.insertAidingDataType(adtWindData);
    // Taken after the link is open, so that bytes exchanged during the opening do not count
    // against the imitator.
    const qint64 before = m_device->snapshot().bytesReceived;
    a.testSets();
    // Wind, selected by the test beforehand, keeps its first place, and the odometer is added
    // behind it.
    QCOMPARE(a.selectedTypes(), (QList<quint8>{3, 1}));
    QCOMPARE(a.pendingPackages().size(), 1);
    // Wind -115.01, 25.99, 0.78, 0.83 kt; then the odometer 2^31 mm held at the field's limit.
    QCOMPARE(a.pendingPackages().first().mid(6, 15).toHex(' '),
             hex("02 03 01 13d3 270a 4e00 5300 ffffff7f").toHex(' '));
    QCOMPARE(m_device->snapshot().bytesReceived, before);
}

void TstAidingImitators::remoteHeaveLines_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("line");
    // A line is made of the command, the access code and the value with at least two whole digits
    // and two decimals, closed by CR LF. The sign stands ahead of the padding, so -3 becomes
    // -03.00.
    QTest::newRow("x flash") << "setX_Flash" << 1.5 << QByteArray("$rhxset#2580.01.50\r\n");
    QTest::newRow("y flash") << "setY_Flash" << 0.0 << QByteArray("$rhyset#2580.00.00\r\n");
    QTest::newRow("z flash") << "setZ_Flash" << 12.3 << QByteArray("$rhzset#2580.12.30\r\n");
    QTest::newRow("x ram") << "setX_RAM" << 123.456 << QByteArray("$rdxset#2580.123.46\r\n");
    QTest::newRow("y ram") << "setY_RAM" << -3.0 << QByteArray("$rdyset#2580.-03.00\r\n");
    QTest::newRow("z ram") << "setZ_RAM" << -0.25 << QByteArray("$rdzset#2580.-00.25\r\n");
}

void TstAidingImitators::remoteHeaveLines()
{
    QFETCH(QString, slot);
    QFETCH(double, value);
    QFETCH(QByteArray, line);

    PKernel k;
    QVERIFY(openLink(k));
    RemoteHeaveDataImitator r(&k);
    const int from = m_device->snapshot().lastInput.size();
    bool ok = false;
    // Calling the setter by name also proves that it is reachable through the meta-object. The
    // connection must be direct for the return value to come back.
    QVERIFY(QMetaObject::invokeMethod(&r, slot.toLatin1().constData(), Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, ok), Q_ARG(double, value)));
    // Separate from the check above: that one says the call was made, this one that the setter
    // reported success.
    QVERIFY(ok);
    QVERIFY(m_device->waitFor([&](const TestDeviceSnapshot &s) { return s.lastInput.size() >= from + line.size(); }, 5000));
    QCOMPARE(receivedSince(*m_device, from), line);

    // The access code is a program setting.
    k.settings()->setU16(ParamOffset::remoteHeaveCode, 731);
    // The imitator was made before the setting changed, so the code has to be looked up at the
    // time of use, not copied at construction.
    QCOMPARE(r.accessCode(), 731);
}

void TstAidingImitators::remoteHeaveValueText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "00.00";
    // Negative zero must not show its sign, which plain number formatting could print.
    QTest::newRow("negative zero") << -0.0 << "00.00";
    QTest::newRow("three digits") << 123.456 << "123.46";
    QTest::newRow("padded") << 12.3 << "12.30";
    QTest::newRow("small negative") << -0.25 << "-00.25";
}

void TstAidingImitators::remoteHeaveValueText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(RemoteHeaveDataImitator::valueText(value), text);
}

void TstAidingImitators::remoteHeaveClosedLink()
{
    PKernel k;
    RemoteHeaveDataImitator r(&k);
    QVERIFY(!r.setX_Flash(1.0));
    QVERIFY(!r.setZ_RAM(-1.0));
    // A null kernel is refused in the same way as a closed link: the setter returns false.
    RemoteHeaveDataImitator none(nullptr);
    QVERIFY(!none.setY_Flash(1.0));
    QCOMPARE(m_device->snapshot().bytesReceived, qint64(0));
}

void TstAidingImitators::thinning_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("results");
    // Steps: e = enable, d = disable, r = reset, p<N> = period N, '.' = one sample.
    QTest::newRow("period 4") << "e p4 . . . . . . . ." << "0001 0001";
    QTest::newRow("period 1") << "e p1 . . ." << "111";
    // A period of 0 acts as a period of 1, so it neither blocks all samples nor leads to a
    // division by zero.
    QTest::newRow("period 0") << "e p0 . . ." << "111";
    QTest::newRow("disabled passes all") << "d p4 . . . . ." << "11111";
    // Samples passed while thinning is off do not advance the counter. It stands at 2 when
    // switched off, so after switching on again the next sample is the third and is held back, and
    // the one after it is the fourth and passes.
    QTest::newRow("enabling continues the counter") << "e p4 . . d . . e . ." << "00 11 01";
    // The reset also switches thinning off, which is why four samples pass despite the period of
    // 4. Once enabled with period 3 the count begins anew, and the third sample is the first to
    // pass.
    QTest::newRow("after reset all pass") << "e p4 . r . . . . e p3 . . ." << "0 1111 001";
}

void TstAidingImitators::thinning()
{
    QFETCH(QString, steps);
    QFETCH(QString, results);
    // Starts disabled with period 1, so each row has to enable thinning and set its period
    // explicitly.
    DataThinning t(false, 1);
    QString got;
    for (const QString &s : steps.split(' ', Qt::SkipEmptyParts)) {
        if (s == "e")
            t.setEnabled(true);
        else if (s == "d")
            t.setEnabled(false);
        else if (s == "r")
            t.reset();
        else if (s.startsWith('p'))
            t.setPeriod(s.mid(1).toInt());
        else
            got += t.pass() ? '1' : '0';
    }
    // Spaces in the expected text only separate the phases of a row and are dropped before
    // comparing.
    QCOMPARE(got, QString(results).remove(' '));
}

// The test class is declared in this source file and uses Q_OBJECT, so the generated moc file has
// to be included here for its slots to be found.
QTEST_MAIN(TstAidingImitators)
#include "tst_aidingimitators.moc"
