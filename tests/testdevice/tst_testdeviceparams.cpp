// The test device's records read by the product's own record classes: the initial-alignment
// reports, the device information, the block and the sub-block.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdeviceengine.h"
#include "tests/testdevice/testdevicehost.h"

#include "params/extendedbegset.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"

#include <QtTest>

#include <cstring>

using namespace testclient;

namespace {

// The device's first answer to a command, taken straight from the engine.
QByteArray answer(TestDeviceEngine &e, const QByteArray &input)
{
    QByteArray out;
    // Only what the engine transmits while feed() runs is collected, so output sent later is
    // missed. The lambda refers to the local out, and the connection has to be gone before the
    // function returns.
    auto c = QObject::connect(&e, &TestDeviceEngine::transmit, &e, [&out](const QByteArray &b) { out += b; });
    e.feed(input);
    QObject::disconnect(c);
    return out;
}

} // namespace

// Feeds commands to the test device and hands its answers to the product's record classes, so the
// two sides must agree on the layout byte by byte. Three tests run a bare TestDeviceEngine through
// answer(), while linkSettings() starts a TestDeviceHost and loads the settings it gives for
// reaching it. A slot ending in _data fills the rows for the slot it is named after, which Qt Test
// then runs once per row.
class TstTestDeviceParams : public QObject
{
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void deviceInformation();
    void blockAndSubBlock();
    void linkSettings_data();
    void linkSettings();
};

void TstTestDeviceParams::reports_data()
{
    // The enum travels as a plain int, which needs no metatype declaration; reports() casts it
    // back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("extended");
    QTest::newRow("basic") << int(TestDeviceReportKind::Basic) << false;
    QTest::newRow("extended") << int(TestDeviceReportKind::Extended) << true;
}

void TstTestDeviceParams::reports()
{
    QFETCH(int, kind);
    QFETCH(bool, extended);
    TestDeviceEngine e;
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind(kind));
    e.setOutputRate(25);
    // The first 10 bytes are the acknowledgement frame; the report follows it in the same
    // collected output.
    const QByteArray report = answer(e, command(0x90)).mid(10);

    PBegset basic;
    ExtendedBegset ext;
    // Each class must take its own kind of report and refuse the other, so both parsers see the
    // same bytes.
    QCOMPARE(basic.parsePackage(report), !extended);
    QCOMPARE(ext.parsePackage(report), extended);
    // The cast gives both branches one type, so the reference binds to the parsed object itself
    // and no copy is made.
    const PBegset &taken = extended ? static_cast<const PBegset &>(ext) : basic;
    // Identifier: the output rate. Values as the device's defaults, to 0.001.
    // The record is packed: its fields are copied out before they are compared.
    const double heading = taken.record.heading, roll = taken.record.roll, pitch = taken.record.pitch;
    const double gyroX = taken.record.gyros[0], magZ = taken.record.magnetometers[2];
    const int usw = taken.record.usw;
    QCOMPARE(int(taken.identifier), 25);
    QCOMPARE(heading, 123.45);
    QCOMPARE(roll, 2.5);
    QCOMPARE(pitch, -1.25);
    QCOMPARE(gyroX, 0.1);
    QCOMPARE(magZ, 0.9);
    QCOMPARE(usw, 0);
}

void TstTestDeviceParams::deviceInformation()
{
    TestDeviceEngine e;
    const QByteArray reply = answer(e, command(0x12));
    // 174 bytes are a 6-byte header, 166 of payload and a 2-byte sum. A wrong size ends the test
    // here, before the copy reads from the reply.
    QCOMPARE(reply.size(), 174);
    P_DeviceInfo info;
    std::memcpy(info.bytes, reply.constData() + 6, sizeof info.bytes);
    PParam p;
    p.setDeviceInfo(info);
    const P_DeviceInfoTexts t = p.deviceInfoTexts();
    // One device, one serial number: the information reply's is the block's IDN.
    QCOMPARE(t.serialNumber, QStringLiteral("TESTDEV1"));
    QCOMPARE(t.serialNumber.toLatin1(), answer(e, command(0x0B)).mid(6 + 2040, 8));
    QCOMPARE(t.firmwareVersion, QStringLiteral("1.2.3"));
    QCOMPARE(t.imuFirmwareVersion, QStringLiteral("IMU-7.1"));
    QCOMPARE(t.maxDataRate, QStringLiteral("200Hz"));
}

void TstTestDeviceParams::blockAndSubBlock()
{
    TestDeviceEngine e;
    const QByteArray block = answer(e, command(0x0B));
    // 6 header bytes, the 2048-byte block and 2 sum bytes. The 8-character IDN at offset 2040
    // therefore ends the block exactly.
    QCOMPARE(block.size(), 2056);
    P_DeviceBlock b;
    std::memcpy(b.bytes, block.constData() + 6, sizeof b.bytes);
    PParam p;
    p.setDeviceBlock(b);
    QCOMPARE(int(p.u16(18)), 100);   // f_out
    QCOMPARE(int(p.u8(946)), 7);     // COM1_bps_TELV
    QCOMPARE(p.bytes(2040, 8), QByteArray("TESTDEV1"));

    const QByteArray sub = answer(e, command(0x41));
    QCOMPARE(sub.size(), 68);
    P_ParamBlock pb;
    // The payload is copied over the struct as it stands, so field order, packing and byte order
    // must match the frame.
    std::memcpy(&pb, sub.constData() + 6, sizeof pb);
    QCOMPARE(int(pb.f_out), 100);
    QCOMPARE(QByteArray(pb.Device_Name, 8), QByteArray("TESTDEV1"));

    // The same command now gets a payload of 50 bytes instead of 60, which needs the other struct.
    e.setShortSubBlockMode(true);
    const QByteArray shortSub = answer(e, command(0x41));
    QCOMPARE(shortSub.size(), 58);
    P_ParamBlockShort ps;
    std::memcpy(&ps, shortSub.constData() + 6, sizeof ps);
    QCOMPARE(int(ps.f_out), 100);
    QCOMPARE(QByteArray(ps.Device_Name, 8), QByteArray("TESTDEV1"));
}

void TstTestDeviceParams::linkSettings_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("TCP") << true;
    QTest::newRow("pseudo-terminal") << false;
}

void TstTestDeviceParams::linkSettings()
{
    QFETCH(bool, tcp);
    TestDeviceHost device(tcp ? TestDeviceHost::Transport::Tcp : TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    PParam settings;
    // Each pair is an offset in the parameter block and the bytes to put there.
    for (const auto &field : device.linkSettings(5))
        settings.setBytes(field.first, field.second);
    if (tcp) {
        QCOMPARE(int(settings.u8(ParamOffset::useTcp)), 1);
        QCOMPARE(settings.bytes(ParamOffset::ipAddress, 4), hex("7F 00 00 01"));
        QVERIFY(settings.u8(ParamOffset::mb_IMU_Port) != 0);
        QCOMPARE(int(settings.u16(ParamOffset::tcpPort)), int(device.port()));
    } else {
        QCOMPARE(int(settings.u8(ParamOffset::useTcp)), 0);
        // Reading through constData() stops at the first zero byte, which drops any padding in the
        // 40-byte field.
        QCOMPARE(QString::fromLocal8Bit(settings.bytes(ParamOffset::portName, 40).constData()), device.slaveName());
        // The code handed to linkSettings() comes back unchanged.
        QCOMPARE(int(settings.u8(ParamOffset::portBaudCode)), 5);
    }
}

QTEST_GUILESS_MAIN(TstTestDeviceParams)
#include "tst_testdeviceparams.moc"
