// The device links: which link the settings make, the command frame on the wire, writes on a
// link that is not connected, the serial thread on a pseudo-terminal, and the datagram link.

#include "link/communicationdevice.h"
#include "link/communicationdevicecreator.h"
#include "link/pserial.h"
#include "link/serialcommunicationdevice.h"
#include "link/tcpcommunicationdevice.h"
#include "link/udpcommunicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/testdevice/testdevicehost.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

// Runs each link class against a live peer inside the test process: a local TCP server, the test
// device on a pseudo-terminal, or the link's own UDP socket. Qt Test calls each private slot as a
// test, and a slot ending in _data fills the rows for the slot whose name it extends. The class
// has no fields, so every test builds its own link and peer and none relies on another having run.
// Results are read three ways: the returned bool, errorText, and signals counted by QSignalSpy.
// Where a count is compared straight after connectTo() or disconnectFrom(), the signal must have
// been emitted before that call returned.
class TstDeviceLinks : public QObject
{
    Q_OBJECT

private slots:
    void create_data();
    void create();
    void commandFrameOnTheWire();
    void writesFailWhenNotConnected_data();
    void writesFailWhenNotConnected();
    void tcpDisconnectWithoutConnection();
    void tcpPeerGoes();
    void serialHangUpIsLost();
    void tcpRefusedNamesAddressAndPort();
    void serialOnAPseudoTerminal();
    void serialPortThatDoesNotOpen_data();
    void serialPortThatDoesNotOpen();
    void datagramsOfTwoBytes();
};

void TstDeviceLinks::create_data()
{
    // The first six columns are raw settings; the last two are what the finished link must report.
    // The types here have to match the QFETCH types in create().
    QTest::addColumn<int>("useTcp");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("imuPort");
    QTest::addColumn<int>("tcpPort");
    QTest::addColumn<QString>("portName");
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<QString>("host");      // empty: a serial link
    QTest::addColumn<int>("port");          // TCP port, or serial baud rate

    const QByteArray zero(4, '\0');
    // With mb_IMU_Port at 0 the stored tcpPort is passed over: 1234 is set, yet 9500 is expected.
    QTest::newRow("tcp, no address: the default one, port 9500")
        << 1 << zero << 0 << 1234 << QString() << 0 << "192.168.0.100" << 9500;
    // The explicit length 4 keeps the leading zero bytes, which would otherwise end the literal at
    // once. Only four zero bytes count as no address; a single non-zero byte makes it one.
    QTest::newRow("tcp 0.0.0.5 is an address") << 1 << QByteArray("\x00\x00\x00\x05", 4) << 0 << 1234 << QString() << 0
                                               << "0.0.0.5" << 9500;
    // A non-zero mb_IMU_Port (7) brings tcpPort into use, so 4001 is kept. The address bytes run
    // from the first octet on: 0A 00 01 FE gives 10.0.1.254.
    QTest::newRow("tcp, own port") << 1 << QByteArray("\x0A\x00\x01\xFE", 4) << 7 << 4001 << QString() << 0
                                   << "10.0.1.254" << 4001;
    QTest::newRow("any non-zero switch is tcp") << 2 << QByteArray("\x7F\x00\x00\x01", 4) << 0 << 1 << QString() << 0
                                                << "127.0.0.1" << 9500;
    QTest::newRow("serial, no baud code: 115200") << 0 << zero << 0 << 0 << "COM1" << 0 << QString() << 115200;
    QTest::newRow("serial 9600") << 0 << zero << 0 << 0 << "/dev/ttyUSB0" << 2 << QString() << 9600;
    QTest::newRow("serial 3686400") << 0 << zero << 0 << 0 << "COM12" << 14 << QString() << 3686400;
    // A baud code that has no rate falls back to 115200, the same as code 0, and does not fail.
    QTest::newRow("serial, code beyond the table") << 0 << zero << 0 << 0 << "COM3" << 16 << QString() << 115200;
}

void TstDeviceLinks::create()
{
    QFETCH(int, useTcp);
    QFETCH(QByteArray, address);
    QFETCH(int, imuPort);
    QFETCH(int, tcpPort);
    QFETCH(QString, portName);
    QFETCH(int, baudCode);
    QFETCH(QString, host);
    QFETCH(int, port);

    PParam settings;
    settings.setU8(ParamOffset::useTcp, quint8(useTcp));
    settings.setBytes(ParamOffset::ipAddress, address);
    settings.setU16(ParamOffset::mb_IMU_Port, quint16(imuPort));
    settings.setU16(ParamOffset::tcpPort, quint16(tcpPort));
    settings.setText(ParamOffset::portName, 40, portName);
    settings.setU8(ParamOffset::portBaudCode, quint8(baudCode));

    QObject owner;
    // The owner is the link's parent and deletes it, also when a failed check returns early from
    // the test.
    CommunicationDevice *link = CommunicationDeviceCreator::create(&settings, &owner);
    QVERIFY(link);
    QCOMPARE(link->parent(), &owner);
    // Creating a link only configures it; connecting is left to the caller.
    QVERIFY(!link->isConnected());
    // What a failure of the link names.
    QCOMPARE(link->endpoint(), host.isEmpty() ? QStringLiteral("serial port %1 at %2 baud").arg(portName).arg(port)
                                              : QStringLiteral("%1 port %2").arg(host).arg(port));
    if (!host.isEmpty()) {
        // qobject_cast gives null for any other class, so the next check also proves which link
        // was chosen.
        auto *tcp = qobject_cast<TcpCommunicationDevice *>(link);
        QVERIFY(tcp);
        QCOMPARE(tcp->host(), host);
        QCOMPARE(int(tcp->port()), port);
    } else {
        auto *serial = qobject_cast<SerialCommunicationDevice *>(link);
        QVERIFY(serial);
        QCOMPARE(serial->portName(), portName);
        QCOMPARE(serial->baudRate(), port);
    }
}

void TstDeviceLinks::commandFrameOnTheWire()
{
    QTcpServer server;
    // No port is given, so the system picks a free one, which the link is then told.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpCommunicationDevice link;
    link.setHost(QStringLiteral("127.0.0.1"));
    link.setPort(server.serverPort());
    QSignalSpy connected(&link, &CommunicationDevice::connected);
    // This can succeed before the server code accepts anything: the system completes the handshake
    // for a listening socket.
    QVERIFY(link.connectTo());
    QCOMPARE(connected.size(), 1);
    QCOMPARE(connected.first().first().toBool(), true);
    QCOMPARE(link.errorText, QString());
    QVERIFY(server.waitForNewConnection(1000));
    // The socket is also a child of the server. Declared after it, the pointer is destroyed first,
    // so the socket is deleted only once.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    QVERIFY(link.sendCommand(0x0B));
    // The sum runs over the bytes behind AA 55: 00 + 00 + 07 + 00 + 0B = 0x12.
    QCOMPARE(link.lastChecksum, quint16(0x0012));
    QVERIFY(link.sendCommand(0xFE));
    // Here the sum passes one byte: 0x07 + 0xFE = 0x0105, sent low byte first as 05 01.
    QCOMPARE(link.lastChecksum, quint16(0x0105));
    QVERIFY(link.writeRaw("\x01\x02", 2));
    QByteArray got;
    // TCP keeps no write boundaries, so the bytes are gathered over several polls until all 20 are
    // in: two frames of 9 and the 2 raw bytes, which get no frame around them.
    QTRY_VERIFY((got += peer->readAll()).size() >= 20);
    QCOMPARE(got, QByteArray::fromHex("AA5500000700 0B1200 AA5500000700FE0501 0102"));

    // Whatever the device sends comes out as it arrives.
    QSignalSpy received(&link, &CommunicationDevice::received);
    peer->write("\xAA\x55\x01", 3);
    peer->flush();
    QTRY_VERIFY(!received.isEmpty());
    QCOMPARE(received.first().first().toByteArray(), QByteArray("\xAA\x55\x01", 3));

    QSignalSpy disconnected(&link, &CommunicationDevice::disconnected);
    link.disconnectFrom();
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!link.isConnected());
}

void TstDeviceLinks::writesFailWhenNotConnected_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("serial") << 0;
    QTest::newRow("tcp") << 1;
    QTest::newRow("udp") << 2;
}

void TstDeviceLinks::writesFailWhenNotConnected()
{
    QFETCH(int, kind);
    std::unique_ptr<CommunicationDevice> link;
    if (kind == 0)
        link.reset(new SerialCommunicationDevice);
    else if (kind == 1)
        link.reset(new TcpCommunicationDevice);
    else
        link.reset(new UdpCommunicationDevice);
    // No host, port or port name has been set; the writes below must be refused just because there
    // is no connection.
    QVERIFY(!link->isConnected());
    QVERIFY(!link->write(QByteArray("abc")));
    QVERIFY(!link->write("abc", 3));
    QVERIFY(!link->writeRaw("abc", 3));
    // The frame was made, but it did not go out.
    QVERIFY(!link->sendCommand(0x0B));
    QCOMPARE(link->lastChecksum, quint16(0x0012));
}

void TstDeviceLinks::tcpDisconnectWithoutConnection()
{
    TcpCommunicationDevice link;
    QSignalSpy disconnected(&link, &CommunicationDevice::disconnected);
    QElapsedTimer clock;
    clock.start();
    link.disconnectFrom();
    // The signal comes even though there was no connection to close, so a listener waiting for it
    // is not left hanging.
    QCOMPARE(disconnected.size(), 1);
    // Nothing to wait for; the bound leaves room for a loaded machine.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TstDeviceLinks::tcpPeerGoes()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    TcpCommunicationDevice link;
    link.setHost(QStringLiteral("127.0.0.1"));
    link.setPort(server.serverPort());
    QVERIFY(link.connectTo());
    QVERIFY(server.waitForNewConnection(1000));
    QSignalSpy lost(&link, &CommunicationDevice::lost);
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    peer->close();
    // The link learns of the close through its socket's events, so the event loop has to run
    // before the state changes.
    QTRY_VERIFY(!link.isConnected());
    // The far end's close is told, once.
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(!link.sendCommand(0xFE));
    // A link may connect again.
    QVERIFY(link.connectTo());
    QVERIFY(link.isConnected());
    QVERIFY(link.sendCommand(0xFE));
    // A close of our own is no loss.
    QVERIFY(server.waitForNewConnection(1000));
    std::unique_ptr<QTcpSocket> second(server.nextPendingConnection());
    link.disconnectFrom();
    // Lets a late lost signal arrive, so that the count below would show it.
    QCoreApplication::processEvents();
    QCOMPARE(lost.size(), 1);
}

void TstDeviceLinks::serialHangUpIsLost()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    SerialCommunicationDevice link;
    link.setPortName(device.slaveName());
    link.setBaudRate(115200);
    QSignalSpy lost(&link, &CommunicationDevice::lost);
    QVERIFY(link.connectTo());
    // The link closes its first session itself and opens a second; the hang-up must be noticed on
    // the reopened port.
    link.disconnectFrom();
    QVERIFY(link.connectTo());
    device.hangUp();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
    QVERIFY(!link.isConnected());
}

void TstDeviceLinks::tcpRefusedNamesAddressAndPort()
{
    // A port nobody listens on: one a server held a moment ago.
    quint16 port = 0;
    {
        // The server lives only in this block; its destructor closes the port before the link
        // tries it.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
    }
    TcpCommunicationDevice link;
    link.setHost(QStringLiteral("127.0.0.1"));
    link.setPort(port);
    QSignalSpy connected(&link, &CommunicationDevice::connected);
    QVERIFY(!link.connectTo());
    QCOMPARE(connected.size(), 1);
    // A failed attempt emits connected too, with false, so a listener hears of either outcome.
    QCOMPARE(connected.first().first().toBool(), false);
    QCOMPARE(link.errorText, QStringLiteral("Cannot connect to 127.0.0.1 port %1: Connection refused").arg(port));
}

void TstDeviceLinks::serialOnAPseudoTerminal()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    SerialCommunicationDevice link;
    link.setPortName(device.slaveName());
    link.setBaudRate(115200);
    QVERIFY(!link.isConnected());
    // Nothing is queued for a port that is not open.
    QVERIFY(!link.sendCommand(0xB0));

    QSignalSpy connected(&link, &CommunicationDevice::connected);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(link.connectTo());
    // connectTo() on a serial port does not return at once; at least 450 ms must have passed.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(connected.size(), 1);
    QCOMPARE(connected.first().first().toBool(), true);
    // The serial link reports success with this text, while the TCP link leaves errorText empty.
    QCOMPARE(link.errorText, QStringLiteral("No error"));
    QVERIFY(link.isConnected());
    QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, 2000));
    // The command refused before the port was open must not turn up after opening.
    QCOMPARE(device.count(0xB0), 0);

    // A burst of blocks goes out one block a pass, in order.
    const QList<quint8> codes = {0x26, 0x27, 0x28, 0x29, 0x3B, 0x71, 0x72};
    for (quint8 c : codes)
        QVERIFY(link.sendCommand(c));
    // Waiting for the last code is enough: the comparison of the whole list then shows any that is
    // missing or out of order.
    QVERIFY(device.waitForCommand(0x72, 2000));
    QCOMPARE(device.commands(), codes);

    QSignalSpy received(&link, &CommunicationDevice::received);
    QVERIFY(link.sendCommand(0x12));
    QByteArray reply;
    // The reply may be spread over several signals, so each poll joins everything received so far.
    QTRY_VERIFY_WITH_TIMEOUT((reply = [&] {
                                 QByteArray all;
                                 for (const QList<QVariant> &args : std::as_const(received))
                                     all += args.first().toByteArray();
                                 return all;
                             }())
                                     .size() >= 174,
                             2000);
    // The length word AC 00 is 172 and leaves out the two start bytes: 172 + 2 = 174.
    QCOMPARE(reply.size(), 174);
    QCOMPARE(reply.left(6), QByteArray::fromHex("AA550100AC00"));

    // Connecting again closes first, then opens anew.
    QVERIFY(link.connectTo());
    QVERIFY(link.isConnected());
    // Made after the reconnect, so the close inside connectTo() is not counted.
    QSignalSpy disconnected(&link, &CommunicationDevice::disconnected);
    link.disconnectFrom();
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!link.isConnected());
    // The serial thread must have ended by the time disconnectFrom() returns.
    QVERIFY(!link.serial()->isRunning());
}

// The failure keeps its words and the port and rate tried, and says why: a port another program
// holds (here another port object of the test, which Qt tells by its lock) as in use, any other
// by the system's word.
void TstDeviceLinks::serialPortThatDoesNotOpen_data()
{
    QTest::addColumn<bool>("missing"); // a port that does not exist, else the test device's, held
    QTest::addColumn<QString>("cause"); // %1: the port
    QTest::newRow("held by another program") << false << QStringLiteral("%1 is in use by another program");
    QTest::newRow("missing") << true << QStringLiteral("No such file or directory");
}

void TstDeviceLinks::serialPortThatDoesNotOpen()
{
    QFETCH(bool, missing);
    QFETCH(QString, cause);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    const QString port = missing ? QStringLiteral("/dev/telv-no-such-port") : device.slaveName();
    // Named in both cases but opened only in the held one; for the missing port it stays closed.
    QSerialPort holder(device.slaveName());
    if (!missing)
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    SerialCommunicationDevice link;
    link.setPortName(port);
    link.setBaudRate(115200);
    QVERIFY(!link.connectTo());
    // The two-argument arg() fills both places in one pass, so text inside the cause is not taken
    // for a placeholder.
    QCOMPARE(link.errorText,
             QStringLiteral("Cannot open serial port! (serial port %1 at 115200 baud): %2").arg(port, cause.arg(port)));
    QVERIFY(!link.isConnected());
    // The port is the holder's still, and the link opens once it is let go.
    QCOMPARE(holder.isOpen(), !missing);
    if (!missing) {
        holder.close();
        // The same link object is used again: a failed attempt must not stop a later one, and its
        // error text is replaced.
        QVERIFY(link.connectTo());
        QCOMPARE(link.errorText, QStringLiteral("No error"));
    }
}

void TstDeviceLinks::datagramsOfTwoBytes()
{
    // The link sends to the address and port it is bound to, so it hears itself.
    QUdpSocket probe;
    // Port 0 lets the system choose a free port; the probe notes it and closes so that the link
    // can bind it.
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    UdpCommunicationDevice link;
    link.setHost(QStringLiteral("127.0.0.1"));
    link.setPort(port);
    QVERIFY(link.connectTo());
    QVERIFY(link.isConnected());
    QSignalSpy received(&link, &CommunicationDevice::received);
    QVERIFY(link.write(QByteArray("abcde")));
    // Five bytes go out as datagrams of 2, 2 and 1, and each arrives as a signal of its own; the
    // odd last byte is sent without padding.
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(received.at(0).first().toByteArray(), QByteArray("ab"));
    QCOMPARE(received.at(1).first().toByteArray(), QByteArray("cd"));
    QCOMPARE(received.at(2).first().toByteArray(), QByteArray("e"));
    QSignalSpy disconnected(&link, &CommunicationDevice::disconnected);
    link.disconnectFrom();
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!link.isConnected());
}

// The guiless main makes a QCoreApplication: an event loop for sockets and signals, with no
// display needed.
QTEST_GUILESS_MAIN(TstDeviceLinks)
#include "tst_devicelinks.moc"
