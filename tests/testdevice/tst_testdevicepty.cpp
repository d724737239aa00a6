// The test device on a pseudo-terminal, driven by a plain QSerialPort on the slave's name:
// answers, the host's line rate, rate mismatch, hang-ups and output while nobody listens.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdevicehost.h"

#include <QSerialPort>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace testclient;

class TstTestDevicePty : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void slaveNameFitsThePortField();
    void answers_data();
    void answers();
    void dataFrameInTwoBlocks();
    void hostLineRate_data();
    void hostLineRate();
    void lineRateMismatch_data();
    void lineRateMismatch();
    void rateChangeThenCheck();
    void rateSearchFindsTheDevice();
    void hangUpFailsTheHostPort();
    void commandJustBeforeCloseIsRead_data();
    void commandJustBeforeCloseIsRead();
    void disconnectFaultHangsUp();
    void outputWithoutHostIsDiscarded();
    void autoStartWhenTheHostOpens();

private:
    bool openPort(QSerialPort &port, qint32 rate);
    TestDeviceHost *m_host = nullptr;
};

void TstTestDevicePty::init()
{
    m_host = new TestDeviceHost(TestDeviceHost::Transport::Pty);
    QVERIFY2(m_host->start(), qPrintable(m_host->errorString()));
}

void TstTestDevicePty::cleanup()
{
    if (QTest::currentTestFailed() && m_host)
        qWarning().noquote() << m_host->logText().right(3000);
    delete m_host;
    m_host = nullptr;
}

bool TstTestDevicePty::openPort(QSerialPort &port, qint32 rate)
{
    port.setPortName(m_host->slaveName());
    port.setBaudRate(rate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        qWarning() << "cannot open" << port.portName() << port.errorString();
        return false;
    }
    // The device notices the host within its 5 ms hang-up poll.
    return m_host->waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, 2000);
}

void TstTestDevicePty::slaveNameFitsThePortField()
{
    const QString name = m_host->slaveName();
    QVERIFY(name.startsWith(QLatin1String("/dev/")));
    QVERIFY(name.toLocal8Bit().size() < 40);
}

void TstTestDevicePty::answers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("0xF7") << 0xF7 << hex("AA 55 01 00 08 00 FE 00 07 01");
    QTest::newRow("0x1A") << 0x1A << hex("AA 55 01 00 0A 00 05 00 00 00 10 00");
    QTest::newRow("0xC3 at the matching rate") << 0xC3 << hex("AA 55 01 00 08 00 CA 00 D3 00");
}

void TstTestDevicePty::answers()
{
    QFETCH(int, code);
    QFETCH(QByteArray, reply);
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    Reader r(&port);
    port.write(command(quint8(code)));
    QVERIFY(r.waitBytes(reply.size(), 2000));
    r.collect(100);
    QCOMPARE(r.takeAll().toHex(' '), reply.toHex(' '));
    port.close();
}

void TstTestDevicePty::dataFrameInTwoBlocks()
{
    // The serial link writes command and data frame as two blocks about 10 ms apart.
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    Reader r(&port);
    port.write(command(0xA1));
    port.flush();
    QTest::qWait(10);
    port.write(hex("AA 55 00 00 0D 00 6D 6F 64 65 6C 20 58 96 02"));
    QVERIFY(r.waitBytes(10, 2000));
    QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 08 00 96 02 A1 00").toHex(' '));
    QCOMPARE(m_host->gnssModel(), QStringLiteral("X"));
}

void TstTestDevicePty::hostLineRate_data()
{
    QTest::addColumn<int>("rate");
    for (int rate : {4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800, 921600, 2000000, 375000,
                     1843200, 3686400, 1000000})
        QTest::newRow(qPrintable(QString::number(rate))) << rate;
}

void TstTestDevicePty::hostLineRate()
{
    QFETCH(int, rate);
    QSerialPort port;
    QVERIFY(openPort(port, rate));
    QVERIFY(m_host->waitFor([rate](const TestDeviceSnapshot &s) { return s.hostLineRate == rate; }, 2000));
}

void TstTestDevicePty::lineRateMismatch_data()
{
    QTest::addColumn<int>("hostRate");
    QTest::addColumn<bool>("noise");
    QTest::addColumn<bool>("answered");
    QTest::newRow("9600 against code 7: silence") << 9600 << false << false;
    QTest::newRow("9600 against code 7: garbage") << 9600 << true << false;
    QTest::newRow("115200 against code 7") << 115200 << false << true;
}

void TstTestDevicePty::lineRateMismatch()
{
    QFETCH(int, hostRate);
    QFETCH(bool, noise);
    QFETCH(bool, answered);
    m_host->configure([noise](TestDeviceEngine &e) {
        e.setLineMismatchNoise(noise);
        // Something to send even when the command is not understood.
        e.setAutoStart(6);
    });
    QSerialPort port;
    QVERIFY(openPort(port, hostRate));
    Reader r(&port);
    r.collect(100);
    const QByteArray streamed = r.takeAll();
    port.write(command(0xFE));
    port.write(command(0xC3));
    r.collect(300);
    const QByteArray after = r.takeAll();
    const QByteArray ack = hex("AA 55 01 00 08 00 CA 00 D3 00");
    if (answered) {
        QVERIFY(streamed.startsWith(hex("AA 55 01 90 16 00")));
        QVERIFY(after.contains(ack));
    } else {
        QVERIFY(!after.contains(ack));
        QVERIFY(!streamed.contains(hex("AA 55 01 90 16 00")));
        QCOMPARE(streamed.isEmpty(), !noise);
        // Both commands reach the device, which takes neither.
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.ignoredBytes >= 18; }, 2000));
        QCOMPARE(m_host->count(0xC3), 0);
    }
}

void TstTestDevicePty::rateChangeThenCheck()
{
    m_host->configure([](TestDeviceEngine &e) { e.setBlockByte(946, 5); }); // 38400
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    Reader r(&port);
    // Acknowledged at the old rate.
    port.write(command(0xC2));
    QVERIFY(r.waitBytes(10, 2000));
    QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 08 00 C9 00 D2 00").toHex(' '));
    // The device switches its rate right after the acknowledgement has gone out.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.lineRateCode == 5; }, 2000));
    // At 115200 the check is no longer answered; at 38400 it is.
    port.write(command(0xC3));
    r.collect(300);
    QCOMPARE(r.takeAll().size(), 0);
    port.close();
    QVERIFY(openPort(port, 38400));
    port.write(command(0xC3));
    QVERIFY(r.waitBytes(10, 2000));
    QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 08 00 CA 00 D3 00").toHex(' '));
}

void TstTestDevicePty::rateSearchFindsTheDevice()
{
    // What a baud-rate check does: the configured code first, then 1, 2, ... each with one
    // open and 300 ms for the acknowledgement. The device runs at code 5 (38400 baud).
    m_host->configure([](TestDeviceEngine &e) { e.setLineRateCode(5); });
    const int rates[] = {115200, 4800, 9600, 14400, 19200, 38400, 57600};
    int found = -1;
    for (int i = 0; i < 7 && found < 0; ++i) {
        QSerialPort port;
        QVERIFY(openPort(port, rates[i]));
        Reader r(&port);
        port.write(command(0xC3));
        r.collect(300);
        if (r.buffer() == hex("AA 55 01 00 08 00 CA 00 D3 00"))
            found = rates[i];
        else
            QCOMPARE(r.buffer().size(), 0);
        port.close();
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 2000));
    }
    QCOMPARE(found, 38400);
}

void TstTestDevicePty::hangUpFailsTheHostPort()
{
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    const QString oldName = m_host->slaveName();
    m_host->hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(port.error() == QSerialPort::ReadError || port.error() == QSerialPort::ResourceError,
                             2000);
    port.close();

    QVERIFY(m_host->recreate());
    QVERIFY(m_host->slaveName() != oldName || !m_host->slaveName().isEmpty());
    QSerialPort again;
    QVERIFY(openPort(again, 115200));
    Reader r(&again);
    again.write(command(0x13));
    QVERIFY(r.waitBytes(12, 2000));
}

void TstTestDevicePty::commandJustBeforeCloseIsRead_data()
{
    QTest::addColumn<bool>("sending");
    QTest::addColumn<int>("rounds");
    // The device's hang-up poll comes first, or its own output does: a reply or data package it
    // sends after the host closed, before it looked at the line.
    QTest::newRow("the device's poll notices the close") << false << 100;
    QTest::newRow("the device sends as the host closes") << true << 20;
}

void TstTestDevicePty::commandJustBeforeCloseIsRead()
{
    // A host's last words are often a stop written just before it closes the port: the device
    // must take them before it notices the hang-up. Plain descriptors keep write and close a few
    // microseconds apart, so that the race with the device's hang-up poll shows. Where the
    // device sends, the host writes and closes inside the device's own thread, right before
    // that output, so that no poll can come between.
    QFETCH(bool, sending);
    QFETCH(int, rounds);
    const QByteArray stop = command(0xFE);
    const QByteArray path = m_host->slaveName().toLocal8Bit();
    for (int i = 1; i <= rounds; ++i) {
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY);
        QVERIFY2(fd >= 0, qPrintable(QString::fromLocal8Bit(strerror(errno))));
        if (sending) {
            QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, 5000));
            bool written = false;
            m_host->configure([&](TestDeviceEngine &e) {
                written = ::write(fd, stop.constData(), size_t(stop.size())) == ssize_t(stop.size());
                ::close(fd);
                emit e.transmit(QByteArray(10, 'x'));
            });
            QVERIFY(written);
        } else {
            QCOMPARE(::write(fd, stop.constData(), size_t(stop.size())), ssize_t(stop.size()));
            ::close(fd);
        }
        QVERIFY2(m_host->waitForCommand(0xFE, 5000, i), qPrintable(QStringLiteral("stop %1 lost").arg(i)));
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 5000));
        // Taken within the host's one visit: not after a hang-up and a visit nobody made.
        QCOMPARE(m_host->snapshot().connections, i);
    }
}

void TstTestDevicePty::disconnectFaultHangsUp()
{
    m_host->addFault(TestDeviceFault::forCode(0x12, TestDeviceFault::Action::Disconnect, 1, 20));
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    Reader r(&port);
    port.write(command(0x12));
    // Twenty bytes of the reply may reach the host; then its port fails.
    QTRY_VERIFY_WITH_TIMEOUT((r.collect(5), port.error() == QSerialPort::ReadError
                                                || port.error() == QSerialPort::ResourceError),
                             3000);
    QVERIFY(r.buffer().size() <= 20);
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 2000));
}

void TstTestDevicePty::outputWithoutHostIsDiscarded()
{
    // Nobody has the slave open: output is thrown away and counted, never left for the next opener.
    m_host->configure([](TestDeviceEngine &e) { emit e.transmit(QByteArray(10, 'x')); });
    QCOMPARE(m_host->discardedBytes(), qint64(10));
    QSerialPort port;
    QVERIFY(openPort(port, 115200));
    Reader r(&port);
    port.write(command(0x13));
    QVERIFY(r.waitBytes(12, 2000));
    r.collect(100);
    QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 0A 00 00 00 00 00 0B 00").toHex(' '));
}

void TstTestDevicePty::autoStartWhenTheHostOpens()
{
    m_host->configure([](TestDeviceEngine &e) { e.setAutoStart(13); });
    for (int round = 0; round < 2; ++round) {
        QSerialPort port;
        QVERIFY(openPort(port, 115200));
        Reader r(&port);
        QVERIFY(r.waitBytes(200, 2000));
        QVERIFY(r.buffer().startsWith(hex("AA 55 01 52 62 00")));
        port.close();
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) {
            return !s.hostPresent && s.output == TestDeviceOutput::Off; }, 2000));
    }
    QCOMPARE(m_host->snapshot().connections, 2);
}

QTEST_GUILESS_MAIN(TstTestDevicePty)
#include "tst_testdevicepty.moc"
