/*
 * Drives a serial port object end to end by playing the device at the far end of a
 * pseudo-terminal. A typical test opens the object on the slave side, puts bytes on the line or
 * reads what arrives there, and checks both the return value and the byte count a call hands back.
 * Tests with several cases take their rows from the slot of the same name ending in _data. Where a
 * result depends on bytes already being there, the test first waits until the line has queued
 * them. No state passes from one test to the next, as ports and objects are local to the test
 * function.
 */
#include "plugins/common/tvistrelcom.h"

#include "tests/fixwatch/ptypair.h"
#include "tests/testdevice/testdevicehost.h"

#include <QSerialPort>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

#include <sys/ioctl.h>

using gnsstest::PtyPair;

namespace {

// Spaces are only for grouping, so "AA55 0000" gives the four bytes AA 55 00 00. Note that fromHex
// skips characters that are no hex digits, so a typing slip shortens the data rather than raising
// an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Waits until the slave side has `count` bytes queued, so that one read takes them all.
bool queuedOnSlave(const PtyPair &pty, int count)
{
    // Bounds the wait at 5 seconds, so bytes that never arrive fail the caller's check instead of
    // hanging the run.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        int n = 0;
        // FIONREAD reports the queue without taking anything from it, so the bytes are still there
        // for the port object. The queue belongs to the terminal, not to this descriptor, and a
        // failed ioctl is simply tried again.
        if (::ioctl(pty.slaveFd(), FIONREAD, &n) == 0 && n >= count)
            return true;
        QThread::msleep(1);
    }
    return false;
}

} // namespace

// QtTest pairs a test with its rows by name: x_data() fills the table, then x() runs once for each
// row. Renaming one of the two without the other breaks the pair.
class TstVistrelCom : public QObject
{
    Q_OBJECT
private slots:
    void waitTimeByRate_data();
    void waitTimeByRate();
    void portsThatDoNotOpen_data();
    void portsThatDoNotOpen();
    void deviceNamespacePrefixIsDropped();
    void overlappedModeOpensOnAnEmptyLine_data();
    void overlappedModeOpensOnAnEmptyLine();
    void checkSum_data();
    void checkSum();
    void portNamesInNaturalOrder_data();
    void portNamesInNaturalOrder();
    void commandFrame_data();
    void commandFrame();
    void commandResponse_data();
    void commandResponse();
    void bytesBehindTheEcho_data();
    void bytesBehindTheEcho();
    void bufferAndByteWrites();
    void getBufKeepsWhatWasAskedFor();
    void getBufAppendsWithoutPreClear();
    void getBufWithOverflowStaysInsideTheBuffer();
    void getBufTimesOutOnSilence();
    void getBufEndsWhenThePortGoes();
    void clearComDropsWhatTheDeviceSent();
    void clearStat();
    void stopRequestEndsAWait_data();
    void stopRequestEndsAWait();
};

void TstVistrelCom::waitTimeByRate_data()
{
    // The column's type and name must be the ones QFETCH uses in the test, hence the quint32 casts
    // in the rows.
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("waitTime");
    QTest::newRow("9600") << quint32(9600) << quint32(8000);
    // This row and the next bracket the change of the default: 8000 still holds at 57600, 3000 at
    // 115200. Rates between the two are not pinned down.
    QTest::newRow("57600") << quint32(57600) << quint32(8000);
    QTest::newRow("115200") << quint32(115200) << quint32(3000);
    QTest::newRow("921600") << quint32(921600) << quint32(3000);
}

void TstVistrelCom::waitTimeByRate()
{
    QFETCH(quint32, rate);
    QFETCH(quint32, waitTime);
    // The path cannot be opened, which shows that the default wait follows from the rate alone and
    // is set even when opening fails.
    TVistrelCOM com(QStringLiteral("/nonexistent/ttyX"), rate, false);
    QCOMPARE(com.WaitTime(), waitTime);
    com.SetWaitTime(250);
    QCOMPARE(com.WaitTime(), quint32(250));
}

void TstVistrelCom::portsThatDoNotOpen_data()
{
    QTest::addColumn<QString>("port"); // empty: a pseudo-terminal of the test
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<bool>("held");     // the pseudo-terminal already open in another port object
    QTest::addColumn<QString>("cause"); // the system's word, where the case knows it; %1: the port
    QTest::newRow("missing") << QStringLiteral("/nonexistent/ttyX") << quint32(115200) << false
                             << QStringLiteral("No such file or directory");
    QTest::newRow("missing, with the device prefix") << QStringLiteral("\\\\.\\/nonexistent/ttyX") << quint32(115200)
                                                     << false << QStringLiteral("No such file or directory");
    // No wording is expected here, so the test only asks that some reason follows the port's name.
    QTest::newRow("not a terminal") << QStringLiteral("/dev/null") << quint32(115200) << false << QString();
    QTest::newRow("rate 0") << QString() << quint32(0) << false << QStringLiteral("0 baud is no rate a port takes");
    // Qt calls the lock another holder keeps a permission error; the operator is told the port
    // is in use.
    QTest::newRow("held by another program") << QString() << quint32(115200) << true
                                             << QStringLiteral("%1 is in use by another program");
}

void TstVistrelCom::portsThatDoNotOpen()
{
    QFETCH(QString, port);
    QFETCH(quint32, rate);
    QFETCH(bool, held);
    QFETCH(QString, cause);
    // Made for all rows, even those that name another port, because the last check reads from it
    // to see that nothing was sent.
    PtyPair pty;
    QVERIFY(pty.isValid());
    if (port.isEmpty())
        port = pty.name();
    // Declared before the port object so that its lock lasts through the whole case. In rows that
    // are not held it stays closed and has no effect.
    QSerialPort holder(port);
    if (held)
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    // Only the "in use" text has a place for the port; calling arg() on a text without %1 would
    // make Qt print a warning.
    if (cause.contains(QLatin1String("%1")))
        cause = cause.arg(port);
    TVistrelCOM com(port, rate, false);
    QVERIFY(!com.Opened());
    // The operator reads the plug-ins' words, the port as the system names it and why.
    const QString said = QStringLiteral("Cannot open COM-port! %1: ").arg(TVistrelCOM::SystemPortName(port));
    // The message is built from three parts: the leading words, the port name without its prefix,
    // and the reason. Cutting off the first two must leave exactly OpenError().
    const QString text = com.OpenFailureText();
    QVERIFY2(text.startsWith(said) && text.size() > said.size(), qPrintable(text));
    QCOMPARE(text.mid(said.size()), com.OpenError());
    if (!cause.isEmpty())
        QCOMPARE(com.OpenError(), cause);
    // A language file's own words lead in their place.
    QCOMPARE(com.OpenFailureText(QStringLiteral("Port closed!")),
             QStringLiteral("Port closed! %1: %2").arg(TVistrelCOM::SystemPortName(port), com.OpenError()));
    // From here on, calls on a port that never opened must return false at once or after their
    // wait, without putting a byte on the line.
    QVERIFY(!com.SendCmd(0xFE, false));
    QVERIFY(!com.SendByte(0x01));
    QVERIFY(!com.SendBuf("ab", 2));
    char buf[4] = {};
    // Starts at a value other than 0, so the check below proves that GetBuf resets the count even
    // when it fails.
    quint32 got = 7;
    QVERIFY(!com.GetBuf(buf, 4, got, true, false, false));
    QCOMPARE(got, quint32(0));
    QVERIFY(!com.ClearCom());
    QVERIFY(!com.ClearStat());
    QCOMPARE(pty.receive(1, 100), QByteArray());
}

void TstVistrelCom::deviceNamespacePrefixIsDropped()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QCOMPARE(TVistrelCOM::SystemPortName(QStringLiteral("\\\\.\\COM3")), QStringLiteral("COM3"));
    QCOMPARE(TVistrelCOM::SystemPortName(QStringLiteral("ttyUSB0")), QStringLiteral("ttyUSB0"));
    TVistrelCOM com(QStringLiteral("\\\\.\\") + pty.name(), 115200, false);
    QVERIFY(com.Opened());
    QVERIFY(com.SendByte(0x5A));
    QCOMPARE(pty.receive(1, 5000), hex("5A"));
}

void TstVistrelCom::overlappedModeOpensOnAnEmptyLine_data()
{
    QTest::addColumn<bool>("overlapped");
    QTest::newRow("blocking keeps what waits") << false;
    QTest::newRow("overlapped purges") << true;
}

// The bytes are on the line before the port object exists, so what the first read finds tells
// whether opening purged the input.
void TstVistrelCom::overlappedModeOpensOnAnEmptyLine()
{
    QFETCH(bool, overlapped);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(pty.send(hex("0102 0304")));
    // Without this wait the bytes could arrive after the purge, and the overlapped row would then
    // read them.
    QVERIFY(queuedOnSlave(pty, 4));
    TVistrelCOM com(pty.name(), 115200, overlapped);
    QVERIFY(com.Opened());
    QCOMPARE(com.Overlapped(), overlapped);
    // The overlapped row has nothing to read and waits out its whole time, so that time is kept
    // short.
    com.SetWaitTime(300);
    char buf[4] = {};
    quint32 got = 0;
    QCOMPARE(com.GetBuf(buf, 4, got, true, false, false), !overlapped);
    QCOMPARE(got, overlapped ? quint32(0) : quint32(4));
}

void TstVistrelCom::checkSum_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("sum");
    // Both ends of the range count: 00 + 00 + 07 + 00 + FE = 0x0105. The leading AA 55 at 0 and 1
    // stays outside.
    QTest::newRow("command FE over 2..6") << hex("AA55 0000 0700 FE") << 2 << 6 << 0x0105;
    QTest::newRow("one byte") << hex("AA55") << 1 << 1 << 0x55;
    QTest::newRow("last below first") << hex("AA55 01") << 2 << 1 << 0;
    // 258 bytes of FF: 258 x 255 = 65790, less 65536.
    QTest::newRow("wraps at 65536") << QByteArray(258, '\xFF') << 0 << 257 << 254;
}

void TstVistrelCom::checkSum()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, sum);
    QCOMPARE(int(TVistrelCOM::GetCheckSum(bytes.constData(), first, last)), sum);
}

void TstVistrelCom::portNamesInNaturalOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // Runs of digits compare as numbers: 3 < 4 < 10. Plain text order would put COM10 first.
    QTest::newRow("numbers of two digits") << QStringList{"COM10", "COM3", "COM4"} << QStringList{"COM3", "COM4", "COM10"};
    QTest::newRow("two ports") << QStringList{"COM5", "COM2"} << QStringList{"COM2", "COM5"};
    QTest::newRow("families") << QStringList{"ttyUSB10", "ttyUSB2", "ttyS11", "ttyS3", "ttyACM0"}
                              << QStringList{"ttyACM0", "ttyS3", "ttyS11", "ttyUSB2", "ttyUSB10"};
    QTest::newRow("duplicates kept") << QStringList{"ttyS1", "ttyS0", "ttyS1"} << QStringList{"ttyS0", "ttyS1", "ttyS1"};
    // By value 010 is 10 and comes after 9, although the character 0 sorts before 9. The name
    // itself keeps its zero.
    QTest::newRow("leading zero") << QStringList{"ttyS010", "ttyS9"} << QStringList{"ttyS9", "ttyS010"};
}

void TstVistrelCom::portNamesInNaturalOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QCOMPARE(TVistrelCOM::SortPortNames(names), sorted);
    // The list of the machine is in the same order, whatever it holds.
    const QStringList present = TVistrelCOM::GetSystemCOMList(QStringLiteral("COM"));
    // A sorted list must not change when sorted again, which lets the check work on a machine with
    // any set of ports, or none.
    QCOMPARE(TVistrelCOM::SortPortNames(present), present);
}

void TstVistrelCom::commandFrame_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("frame");
    // Bytes 7-8: 7 + code, low byte first.
    QTest::newRow("stop FE") << 0xFE << hex("AA55 0000 0700 FE 0501");
    // 0x07 + 0x0B = 0x12, sent as 12 00. For FE and FF the sum passes 255 and the high byte
    // becomes 01.
    QTest::newRow("parameter read 0B") << 0x0B << hex("AA55 0000 0700 0B 1200");
    QTest::newRow("00") << 0x00 << hex("AA55 0000 0700 00 0700");
    QTest::newRow("FF") << 0xFF << hex("AA55 0000 0700 FF 0601");
}

void TstVistrelCom::commandFrame()
{
    QFETCH(int, code);
    QFETCH(QByteArray, frame);
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    // With false as second argument the call succeeds without a reply; the test sends none.
    QVERIFY(com.SendCmd(quint8(code), false));
    QCOMPARE(pty.receive(9, 5000), frame);
}

void TstVistrelCom::commandResponse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    // The sum of the command 0x0B is 0x0012; of a 10-byte device frame only bytes 6-7 count.
    QTest::newRow("echo") << hex("AA55 0100 0800 1200 3412") << true;
    // Byte 3 and the last two bytes differ from the row above, yet the reply is taken: neither has
    // a part in the decision.
    QTest::newRow("echo, identifier and sum garbage") << hex("AA55 01EE 0800 1200 0000") << true;
    // No frame at all, though its bytes 6-7 hold the word.
    QTest::newRow("garbage with the word at 6") << hex("0000 0000 0000 1200 0000") << false;
    QTest::newRow("other word") << hex("AA55 0100 0800 1300 3512") << false;
    // The word is read low byte first, so 00 12 means 0x1200 and not the expected 0x0012.
    QTest::newRow("bytes swapped") << hex("AA55 0100 0800 0012 3412") << false;
    QTest::newRow("short") << hex("AA55 0100 0800") << false;
    // The echo's low byte is there, its high byte (0) is not: the reply is not whole.
    QTest::newRow("cut after the sum's low byte") << hex("AA55 0100 0800 12") << false;
    QTest::newRow("silent") << QByteArray() << false;
}

// The reply is queued before the command is sent. SendCmd must therefore leave waiting input alone
// before it writes, or the accepted rows would lose their echo.
void TstVistrelCom::commandResponse()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    com.SetWaitTime(300);
    if (!reply.isEmpty()) {
        QVERIFY(pty.send(reply));
        QVERIFY(queuedOnSlave(pty, int(reply.size())));
    }
    QCOMPARE(com.SendCmd(0x0B, true), accepted);
    // The command goes out in full whether or not its reply is accepted.
    QCOMPARE(pty.receive(9, 5000), hex("AA55 0000 0700 0B 1200"));
}

void TstVistrelCom::bytesBehindTheEcho_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("kept");
    // Twelve bytes, with 0A 00 at bytes 4-5: 10, the size less the leading AA 55. The command (9
    // bytes, 7) and the echo (10 bytes, 8) follow the same pattern. Bytes 6-7 are 01 02, so this
    // frame cannot pass for the echo of 0x0B.
    const QByteArray frame = hex("AA55 0101 0A00 0102 0304 0E00");
    // A device that sends its first frame right behind the echo: both come in one read.
    QTest::newRow("frame behind the echo") << hex("AA55 0100 0800 1200 3412") + frame << true << frame;
    // Output the device sent before it took the command, and the command coming back on an
    // echoing line: passed over whole, the acknowledgement behind them taken.
    QTest::newRow("data before the echo") << frame + hex("AA55 0100 0800 1200 3412") << true << QByteArray();
    QTest::newRow("the command sent back before the echo")
        << hex("AA55 0000 0700 0B 1200") + hex("AA55 0100 0800 1200 3412") + frame << true << frame;
    // Behind a reply that is no echo: dropped, so a retry starts clean.
    QTest::newRow("data behind another word") << hex("AA55 0100 0800 1300 3412") + frame << false << QByteArray();
}

void TstVistrelCom::bytesBehindTheEcho()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, kept);
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    com.SetWaitTime(300);
    QVERIFY(pty.send(reply));
    QVERIFY(queuedOnSlave(pty, int(reply.size())));
    QCOMPARE(com.SendCmd(0x0B, true), accepted);
    QByteArray buf(64, '\0');
    quint32 got = 0;
    // Asks for at least one byte, so that rows expecting nothing still try a read and would show a
    // leftover. Overflow is on with room for 64 bytes, so surplus bytes in the same read show up
    // too. The return value is ignored because it is false in the empty rows; the comparison
    // decides.
    com.GetBuf(buf.data(), quint32(qMax<qsizetype>(kept.size(), 1)), got, true, true, false, quint32(buf.size()));
    QCOMPARE(buf.left(int(got)), kept);
}

void TstVistrelCom::bufferAndByteWrites()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 9600, false);
    QVERIFY(com.Opened());
    // A frame larger than one write of the line goes out whole.
    QByteArray frame(2056, '\0');
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = char(i * 7);
    QVERIFY(com.SendBuf(frame.constData(), quint32(frame.size())));
    QVERIFY(com.SendByte(0xA5));
    // A length of 0 succeeds even with a null pointer and adds nothing: the total stays at 2056 +
    // 1 bytes.
    QVERIFY(com.SendBuf(nullptr, 0));
    QCOMPARE(pty.receive(2057, 10000), frame + hex("A5"));
}

void TstVistrelCom::getBufKeepsWhatWasAskedFor()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    const QByteArray twelve = hex("0102 0304 0506 0708 090A 0B0C");
    QVERIFY(pty.send(twelve));
    QVERIFY(queuedOnSlave(pty, 12));
    // The filler EE marks bytes GetBuf has not touched, which shows that nothing is written past
    // the 10 requested.
    QByteArray buf(16, '\xEE');
    quint32 got = 99;
    QVERIFY(com.GetBuf(buf.data(), 10, got, true, false, false));
    // The count tells what was read, not what was stored: 12 arrived, 10 are in the buffer.
    // Without overflow, a caller must not take it as the length of valid data.
    QCOMPARE(got, quint32(12));
    QCOMPARE(buf.left(10), twelve.left(10));
    QCOMPARE(buf.mid(10), QByteArray(6, '\xEE'));
    // The two bytes beyond the request were dropped, not kept for the next read.
    com.SetWaitTime(100);
    QVERIFY(!com.GetBuf(buf.data(), 1, got, true, false, false));
    QCOMPARE(got, quint32(0));
}

void TstVistrelCom::getBufAppendsWithoutPreClear()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    QByteArray buf = hex("A1A2 A3A4") + QByteArray(6, '\0');
    // Without pre-clear the count is also an input: 4 bytes are held, new ones go in from offset
    // 4, and the request of 10 is the total, so 6 more complete it.
    quint32 got = 4;
    QVERIFY(pty.send(hex("B1B2 B3B4 B5B6")));
    // The bytes are not awaited first, so they may come in several pieces; GetBuf has to gather
    // them until the total is reached.
    QVERIFY(com.GetBuf(buf.data(), 10, got, false, false, false));
    QCOMPARE(got, quint32(10));
    QCOMPARE(buf, hex("A1A2 A3A4 B1B2 B3B4 B5B6"));
    // Asked for no more than it holds: one pass, true.
    QVERIFY(com.GetBuf(buf.data(), 10, got, false, false, false));
    QCOMPARE(got, quint32(10));
}

void TstVistrelCom::getBufWithOverflowStaysInsideTheBuffer()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    QByteArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(char(0x40 + i));
    QVERIFY(pty.send(twenty));
    QVERIFY(queuedOnSlave(pty, 20));
    // A heap block of exactly the capacity: a write past it is an error the sanitizer reports.
    std::vector<char> buf(12, '\0');
    quint32 got = 0;
    // Asks for 10 with room for 12: with overflow on, all 12 places are filled, and the other 8 of
    // the 20 bytes stay for the next read.
    QVERIFY(com.GetBuf(buf.data(), 10, got, true, true, false, 12));
    QCOMPARE(got, quint32(12));
    QCOMPARE(QByteArray(buf.data(), 12), twenty.left(12));
    // What did not fit is the start of the next read.
    std::vector<char> rest(8, '\0');
    QVERIFY(com.GetBuf(rest.data(), 8, got, true, true, false));
    QCOMPARE(got, quint32(8));
    QCOMPARE(QByteArray(rest.data(), 8), twenty.mid(12));
    // A buffer smaller than the request can never be filled.
    QVERIFY(!com.GetBuf(rest.data(), 10, got, true, true, false, 8));
}

void TstVistrelCom::getBufTimesOutOnSilence()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    com.SetWaitTime(200);
    QVERIFY(pty.send(hex("0102 03")));
    char buf[10] = {};
    quint32 got = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!com.GetBuf(buf, 10, got, true, false, false));
    // The wait must last its full time when bytes are short, and the 3 that did come are still
    // counted.
    QVERIFY(clock.elapsed() >= 200);
    QCOMPARE(got, quint32(3));
}

void TstVistrelCom::getBufEndsWhenThePortGoes()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    TVistrelCOM com(device.slaveName(), 115200, false);
    QVERIFY(com.Opened());
    // Ten minutes, so a return within the 60 seconds allowed below can only come from the hang-up
    // being noticed, not from the wait running out.
    com.SetWaitTime(600000);
    device.hangUp();
    char buf[10] = {};
    quint32 got = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!com.GetBuf(buf, 10, got, true, false, false));
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    // The failure is kept, with the system's word: later reads and writes fail at once rather
    // than each waiting out its time on the dead line.
    QVERIFY(com.PortFailed());
    QVERIFY(!com.PortError().isEmpty());
    // Said in the one wording every plug-in window uses.
    QCOMPARE(com.LinkLostText(),
             QStringLiteral("Link to the device lost on %1: %2").arg(device.slaveName(), com.PortError()));
    clock.restart();
    QVERIFY(!com.GetBuf(buf, 10, got, true, false, false));
    // Asks for a reply, so on a port not marked as failed this call could wait up to the ten
    // minutes set above.
    QVERIFY(!com.SendCmd(0xFE, true));
    QVERIFY(!com.SendBuf("x", 1));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void TstVistrelCom::clearComDropsWhatTheDeviceSent()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    QVERIFY(com.ClearCom());
    QVERIFY(pty.send(QByteArray(300, 'x')));
    // All 300 bytes must be in the queue before the purge; any arriving later would survive it and
    // make the read below succeed.
    QVERIFY(queuedOnSlave(pty, 300));
    QVERIFY(com.ClearCom());
    com.SetWaitTime(100);
    char buf[1] = {};
    quint32 got = 0;
    QVERIFY(!com.GetBuf(buf, 1, got, true, false, false));
    QCOMPARE(got, quint32(0));
    // A command sent just before a purge still reaches the device.
    QVERIFY(com.SendCmd(0xFE, false));
    QVERIFY(pty.send(QByteArray(40, 'y')));
    QVERIFY(queuedOnSlave(pty, 40));
    QVERIFY(com.ClearCom());
    QCOMPARE(pty.receive(9, 5000), hex("AA55 0000 0700 FE 0501"));
}

void TstVistrelCom::clearStat()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    TVistrelCOM com(pty.name(), 115200, false);
    QVERIFY(com.Opened());
    com.SetWaitTime(200);
    // One byte short of enough: 499 make ClearStat fail after its wait, and a single further byte
    // makes the next call succeed. The failed call must therefore not lose the bytes it has
    // already seen.
    QVERIFY(pty.send(QByteArray(499, 's')));
    QVERIFY(queuedOnSlave(pty, 499));
    QVERIFY(!com.ClearStat());
    QVERIFY(pty.send(QByteArray(1, 's')));
    // The last byte is not awaited beforehand, so the call gets ample time for it to arrive.
    com.SetWaitTime(10000);
    QVERIFY(com.ClearStat());
}

void TstVistrelCom::stopRequestEndsAWait_data()
{
    QTest::addColumn<bool>("clearStat");
    QTest::newRow("GetBuf") << false;
    QTest::newRow("ClearStat") << true;
}

void TstVistrelCom::stopRequestEndsAWait()
{
    QFETCH(bool, clearStat);
    PtyPair pty;
    QVERIFY(pty.isValid());
    // Shared between the two threads, hence atomic. These and the name are declared before the
    // worker because its function refers to them and they must outlive it.
    std::atomic<bool> waiting{false};
    // -1 means that the call never returned a result, as distinct from 0 for false and 1 for true.
    std::atomic<int> result{-1};
    const QString name = pty.name();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The object is created inside the worker and given that thread, whose interruption
        // request is what must end the wait.
        TVistrelCOM com(name, 115200, true, QThread::currentThread());
        if (!com.Opened())
            return;
        com.SetWaitTime(600000);
        // Set just before the call, so the request may come shortly before the wait begins or
        // during it. Both must end it. If the port does not open, the flag stays false and the
        // main thread's timed check fails.
        waiting = true;
        if (clearStat) {
            result = com.ClearStat() ? 1 : 0;
        } else {
            char buf[10] = {};
            quint32 got = 0;
            result = com.GetBuf(buf, 10, got, true, false, true) ? 1 : 0;
        }
    }));
    worker->start();
    QTRY_VERIFY_WITH_TIMEOUT(waiting.load(), 10000);
    worker->requestInterruption();
    // One minute against a wait of ten: the thread finishes in time only if the request cut the
    // wait short. Joining it also makes the result final before it is compared.
    QVERIFY(worker->wait(60000));
    QCOMPARE(result.load(), 0);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstVistrelCom)
#include "tst_vistrelcom.moc"
