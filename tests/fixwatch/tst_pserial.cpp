/*
 * Drives PSerial against pseudo-terminals, so the serial code is run without hardware. A test that
 * opens a port hands over settings first, then opens the pty by name and acts as the device on the
 * other end. Received bytes travel from the pty through PSerial and ComPortDataReader to a lambda
 * that gathers them, while written bytes are read back from the pty. Every test builds its own
 * objects, so no state passes from one to the next. Several checks bound the time taken as well as
 * the result.
 */
#include "fixwatch/comportdatareader.h"
#include "fixwatch/pserial.h"

#include "gnssframes.h"
#include "ptypair.h"

#include <QtTest>

using namespace fixwatch;
using namespace gnsstest;

namespace {

P_SerialSettings lineSettings(int baud = 115200)
{
    P_SerialSettings s;
    s.baudRate = baud;
    s.dataBits = 8;
    s.parity = 0;
    s.stopBits = 1;
    s.flowControl = 0;
    return s;
}

} // namespace

class TstPSerial : public QObject
{
    Q_OBJECT
private slots:
    void commandFrame_data();
    void commandFrame();
    void openFails_data();
    void openFails();
    void settingsReachThePort_data();
    void settingsReachThePort();
    void chunksArriveInOrder();
    void writeQueue();
    void openWhileRunningStartsANewRun();
    void closeAndStop();
    void stopDuringOpenIsHonoured();
    void destructionWhileRunning();
    void setSettingsIgnoresNull();
};

void TstPSerial::commandFrame_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("frame");
    // Checksum = 7 + code, low byte first.
    QTest::newRow("01") << 0x01 << hex("AA55 0000 0700 01 0800");
    QTest::newRow("00") << 0x00 << hex("AA55 0000 0700 00 0700");
    QTest::newRow("0B parameter read") << 0x0B << hex("AA55 0000 0700 0B 1200");
    // 7 + 0xFE = 0x105, so the sum spills into its second byte and is sent as 05 01; the rows with
    // smaller codes would pass even if the high byte were lost.
    QTest::newRow("FE stop, sum 0105") << 0xFE << hex("AA55 0000 0700 FE 0501");
    QTest::newRow("FF, sum 0106") << 0xFF << hex("AA55 0000 0700 FF 0601");
}

void TstPSerial::commandFrame()
{
    QFETCH(int, code);
    QFETCH(QByteArray, frame);
    QCOMPARE(PSerial::commandFrame(quint8(code)), frame);
}

void TstPSerial::openFails_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::newRow("empty name") << "" << 115200 << 8;
    QTest::newRow("port not present") << "/dev/fixwatch-no-such-port" << 115200 << 8;
    // "pty" is a marker that openFails() swaps for the name of a live pseudo-terminal, so in this
    // row and the next only the settings can make the open fail.
    QTest::newRow("baud rate 0 on a present port") << "pty" << 0 << 8;
    QTest::newRow("9 data bits on a present port") << "pty" << 115200 << 9;
}

void TstPSerial::openFails()
{
    QFETCH(QString, port);
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    PtyPair pty;
    QVERIFY(pty.isValid());
    PSerial serial;
    P_SerialSettings s = lineSettings(baud);
    s.dataBits = dataBits;
    serial.setSettings(&s);
    QSignalSpy opened(&serial, &PSerial::serialPortOpened);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!serial.open(port == "pty" ? pty.name() : port));
    // The worker's answer ends the wait, not the time limit.
    QVERIFY2(clock.elapsed() < PSerial::openTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!serial.isRunning());
    // A failed open must still report its result, exactly once and with false.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), false);
}

// A pseudo-terminal keeps the line speed it is given (not character size or parity), so the
// speed shows that the settings of the run reach the port.
void TstPSerial::settingsReachThePort_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<speed_t>("speed");
    QTest::newRow("115200") << 115200 << speed_t(B115200);
    QTest::newRow("230400") << 230400 << speed_t(B230400);
    QTest::newRow("921600") << 921600 << speed_t(B921600);
}

void TstPSerial::settingsReachThePort()
{
    QFETCH(int, baud);
    QFETCH(speed_t, speed);
    PtyPair pty;
    PSerial serial;
    const P_SerialSettings s = lineSettings(baud);
    serial.setSettings(&s);
    QVERIFY(serial.open(pty.name()));
    termios t;
    // Line settings belong to the terminal and not to a descriptor, so this second descriptor sees
    // what the port was given. The call must succeed before t is read, since t starts
    // uninitialised.
    QCOMPARE(tcgetattr(pty.slaveFd(), &t), 0);
    QCOMPARE(cfgetospeed(&t), speed);
    QVERIFY(serial.close());
}

void TstPSerial::chunksArriveInOrder()
{
    PtyPair pty;
    PSerial serial;
    ComPortDataReader reader(&serial);
    const P_SerialSettings s = lineSettings();
    serial.setSettings(&s);
    QSignalSpy opened(&serial, &PSerial::serialPortOpened);
    QByteArray got;
    int chunks = 0;
    connect(&reader, &IDataReader::dataIsRead, [&](const QByteArray &d) {
        // A failing QVERIFY returns from the lambda only; the test function itself carries on.
        QVERIFY(!d.isEmpty());
        got += d;
        ++chunks;
    });
    QVERIFY(serial.open(pty.name()));
    QVERIFY(serial.isRunning());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), true);

    QByteArray sent;
    // Block i is 100 + i bytes of value i plus AA 00 0A, 2250 bytes in all. The values 0 to 19
    // take in 03, 04, 0D, 11 and 13, which a terminal outside raw mode may act on or change, so an
    // exact match also shows that bytes pass unaltered.
    for (int i = 0; i < 20; ++i) {
        QByteArray block(100 + i, char(i));
        block.append(char(0xAA)).append(char(0x00)).append('\n');
        sent += block;
        QVERIFY(pty.send(block));
        if (i % 5 == 0)
            QTest::qWait(15);
    }
    // The wait keeps the event loop turning until all bytes are in. How they are split depends on
    // timing, so only the joined bytes are compared, not the number of chunks.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), sent.size(), 5000);
    QCOMPARE(got, sent);
    QVERIFY(chunks >= 1);
    serial.close();
    QVERIFY(!serial.isRunning());
}

void TstPSerial::writeQueue()
{
    PtyPair pty;
    PSerial serial;
    const P_SerialSettings s = lineSettings();
    serial.setSettings(&s);
    // Queued while no run is on: dropped when the next run opens its port.
    serial.writeByte(0x42);
    serial.writeCommand(0x0B);
    // The count is in calls, not bytes: a single byte and a nine-byte command frame make two
    // blocks.
    QCOMPARE(serial.queuedBlocks(), 2);
    QVERIFY(serial.open(pty.name()));
    QCOMPARE(pty.receive(1, 200), QByteArray());

    serial.writeCommand(0x01);
    QVERIFY(serial.writeData("xyz", 3));
    serial.writeByte(0x7E);
    // 9 + 3 + 1 = 13 bytes, in the order of the three calls and with nothing added between them.
    const QByteArray expected = hex("AA55 0000 0700 01 0800") + "xyz" + char(0x7E);
    QCOMPARE(pty.receive(expected.size(), 3000), expected);
    QCOMPARE(serial.queuedBlocks(), 0);
    serial.close();
}

void TstPSerial::openWhileRunningStartsANewRun()
{
    PtyPair first, second;
    PSerial serial;
    ComPortDataReader reader(&serial);
    const P_SerialSettings s = lineSettings();
    serial.setSettings(&s);
    QByteArray got;
    connect(&reader, &IDataReader::dataIsRead, [&](const QByteArray &d) { got += d; });
    QVERIFY(serial.open(first.name()));
    QVERIFY(serial.open(second.name()));
    QVERIFY(serial.isRunning());
    QCOMPARE(serial.portName(), second.name());
    QVERIFY(second.send("from the second port"));
    QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("from the second port"), 3000);
    // The first port still accepts bytes from its far end, but the new run must not deliver them;
    // the wait below gives a stray chunk time to show up.
    QVERIFY(first.send("not read"));
    QTest::qWait(100);
    QCOMPARE(got, QByteArray("from the second port"));
}

void TstPSerial::closeAndStop()
{
    PSerial idle;
    QElapsedTimer clock;
    clock.start();
    // Closing an object that was never opened counts as success.
    QVERIFY(idle.close());
    // Nothing to wait for: well inside the close time-out, even on a loaded machine.
    QVERIFY2(clock.elapsed() < PSerial::closeTimeoutMs / 2, qPrintable(QString::number(clock.elapsed())));

    PtyPair pty;
    PSerial serial;
    const P_SerialSettings s = lineSettings();
    serial.setSettings(&s);
    QVERIFY(serial.open(pty.name()));
    clock.restart();
    QVERIFY(serial.close());
    QVERIFY(!serial.isRunning());
    QVERIFY(clock.elapsed() < PSerial::closeTimeoutMs);

    // The same object opens again after a close, without a second setSettings. After stop() the
    // run may take up to a second to end, whereas close() must have ended it by the time it
    // returns.
    QVERIFY(serial.open(pty.name()));
    serial.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!serial.isRunning(), 1000);
}

// A close that arrives while open is still waiting (the window processes events meanwhile)
// must stop the run that open started, even though the port opens after it.
void TstPSerial::stopDuringOpenIsHonoured()
{
    PtyPair pty;
    PSerial serial;
    const P_SerialSettings s = lineSettings();
    serial.setSettings(&s);
    // A zero timer fires only once events are processed, and nothing does that before open()
    // starts to wait, so the close lands inside the open.
    QTimer::singleShot(0, &serial, [&serial]() { serial.close(); });
    QVERIFY(!serial.open(pty.name()));
    QTRY_VERIFY_WITH_TIMEOUT(!serial.isRunning(), 1000);
    // The check above can pass before a late run has begun; looking again after 100 ms catches one
    // that starts afterwards.
    QTest::qWait(100);
    QVERIFY(!serial.isRunning());
}

void TstPSerial::destructionWhileRunning()
{
    PtyPair pty;
    auto *serial = new PSerial;
    const P_SerialSettings s = lineSettings();
    serial->setSettings(&s);
    QVERIFY(serial->open(pty.name()));
    // No events are processed after this, so the object is deleted with the run on and data
    // possibly still under way. The test passes if the delete returns.
    QVERIFY(pty.send(QByteArray(5000, 'x')));
    delete serial;
}

void TstPSerial::setSettingsIgnoresNull()
{
    PSerial serial;
    // 460800 differs from the default of lineSettings(), so the checks below tell kept settings
    // from a fall back to 115200.
    const P_SerialSettings s = lineSettings(460800);
    serial.setSettings(&s);
    serial.setSettings(nullptr);
    const P_SerialSettings got = serial.settings();
    QCOMPARE(got.baudRate, 460800);
    QCOMPARE(got.dataBits, 8);
    QCOMPARE(got.stopBits, 1);
}

// Runs on QCoreApplication: no display is needed, yet timers and waits work. The .moc include must
// follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstPSerial)
#include "tst_pserial.moc"
