// The telvsim program as a whole: its endpoint line, its options and its clean exit.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdevicefault.h"

#include <QProcess>
#include <QSerialPort>
#include <QtTest>

using namespace testclient;

// Each test starts its own telvsim process, takes the first line of its standard output as the
// endpoint, talks to that endpoint as a host would and compares the bytes that come back. The
// tests that reach a running device end in stopSim(), which also checks the exit; the option tests
// wait for the program to end by itself.
class TstTelvsim : public QObject
{
    Q_OBJECT

private slots:
    void tcpRuns_data();
    void tcpRuns();
    void ptyRuns_data();
    void ptyRuns();
    void badOptions_data();
    void badOptions();
    void helpListsFaultActions();

private:
    bool startSim(QProcess &p, const QStringList &args, QByteArray *endpoint);
    void stopSim(QProcess &p);
};

// Returns true with the first output line, trimmed, in *endpoint. It returns false when the
// program does not start within 5 s, or when no whole line has come after 10 s or by the time the
// program ends. The caller owns the process, and the QProcess destructor kills it if a failed
// check leaves the test early.
bool TstTelvsim::startSim(QProcess &p, const QStringList &args, QByteArray *endpoint)
{
    p.setProgram(QStringLiteral(TELVSIM_PATH));
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    // Output can arrive in parts, so the loop waits for a whole line and not just for bytes. The
    // short waits let it notice soon that the program has ended.
    while (!p.canReadLine() && !deadline.hasExpired() && p.state() == QProcess::Running)
        p.waitForReadyRead(100);
    if (!p.canReadLine())
        return false;
    *endpoint = p.readLine().trimmed();
    return true;
}

// A failed check here returns from this helper only and not from the test that called it, so the
// call belongs at the end of a test.
void TstTelvsim::stopSim(QProcess &p)
{
    // On Unix this sends SIGTERM. A process killed by the signal would count as CrashExit, so the
    // checks below hold only if the program catches it and ends with code 0.
    p.terminate();
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The frames went to the log on stderr.
    QVERIFY(p.readAllStandardError().contains("command"));
}

void TstTelvsim::tcpRuns_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expectedStart");
    QTest::addColumn<int>("expectedSize");
    // A frame's length field leaves out the two bytes AA 55: 0xAC is 172, so the whole frame has
    // 174 bytes.
    QTest::newRow("device information") << QStringList{"--tcp"} << 0x12 << hex("AA 55 01 00 AC 00") << 174;
    QTest::newRow("fault: silent once") << QStringList{"--tcp", "--fault", "0x12:silence"} << 0x12 << QByteArray() << 0;
    // No report: the acknowledgement and then format 6 data.
    QTest::newRow("report none") << QStringList{"--tcp", "--report", "none"} << 0x90
                                 << hex("AA 55 01 00 08 00 97 00 A0 00 AA 55 01 90 16 00") << 34;
    // The report's identifier is the rate, 20 = 0x14. The size is the acknowledgement's 10 bytes
    // plus a report of 0x86 + 2 = 136.
    QTest::newRow("extended report") << QStringList{"--tcp", "--report", "extended", "--rate", "20"} << 0x90
                                     << hex("AA 55 01 00 08 00 97 00 A0 00 AA 55 01 14 86 00") << 146;
    // The sentence has no AA 55 header, so its text follows the acknowledgement directly: 10 + 29
    // bytes.
    QTest::newRow("fixed format") << QStringList{"--tcp", "--format", "50", "--report", "none"} << 0x90
                                  << (hex("AA 55 01 00 08 00 97 00 A0 00") + "$PRDID,") << 39;
    // Items 1, 7 and 0x10 of 4, 6 and 12 bytes: a payload of 1 + 3 + 22 bytes, length 0x20.
    QTest::newRow("user-defined data list") << QStringList{"--tcp", "--format", "46", "--report", "none", "--udd", "1,7,0x10"}
                                            << 0x90 << hex("AA 55 01 00 08 00 97 00 A0 00 AA 55 01 90 20 00 03 01 07 10")
                                            << 44;
}

void TstTelvsim::tcpRuns()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QByteArray, expectedStart);
    QFETCH(int, expectedSize);
    QProcess p;
    QByteArray endpoint;
    QVERIFY(startSim(p, args, &endpoint));
    bool ok = false;
    const int port = endpoint.toInt(&ok);
    // With --tcp the endpoint line must be a bare port number; any other text on it makes toInt()
    // fail.
    QVERIFY2(ok && port > 0 && port < 65536, endpoint.constData());

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(s.waitForConnected(3000));
    Reader r(&s);
    s.write(command(quint8(code)));
    // Silence gives nothing to wait for, so this row listens for a fixed time and expects an empty
    // buffer.
    if (expectedSize == 0) {
        r.collect(300);
        QCOMPARE(r.buffer().size(), 0);
    } else {
        // Data may keep coming after the expected bytes, so the size is a minimum and only the
        // start is compared.
        QVERIFY(r.waitBytes(expectedSize, 3000));
        QCOMPARE(r.buffer().left(expectedStart.size()).toHex(' '), expectedStart.toHex(' '));
    }
    s.write(command(0xFE));
    s.disconnectFromHost();
    stopSim(p);
}

void TstTelvsim::ptyRuns_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("hostRate");
    QTest::newRow("default rate") << QStringList{"--pty"} << 115200;
    // The host has to open the port at the device's own rate, because the engine ignores bytes
    // sent at another one. Code 5 goes with 38400.
    QTest::newRow("line rate code 5") << QStringList{"--pty", "--line-rate", "5"} << 38400;
}

void TstTelvsim::ptyRuns()
{
    QFETCH(QStringList, args);
    QFETCH(int, hostRate);
    QProcess p;
    QByteArray endpoint;
    QVERIFY(startSim(p, args, &endpoint));
    QVERIFY2(endpoint.startsWith("/dev/"), endpoint.constData());
    {
        // The inner scope closes the port before stopSim() asks the program to end.
        QSerialPort port;
        port.setPortName(QString::fromLocal8Bit(endpoint));
        port.setBaudRate(hostRate);
        QVERIFY(port.open(QIODevice::ReadWrite));
        Reader r(&port);
        QTest::qWait(50); // the device notices the host within its hang-up poll
        port.write(command(0xC3));
        QVERIFY(r.waitBytes(10, 3000));
        // The acknowledgement carries the command's checksum: 0xC3 + 0x07 = 0xCA.
        QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 08 00 CA 00 D3 00").toHex(' '));
    }
    stopSim(p);
}

void TstTelvsim::badOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no transport") << QStringList{};
    QTest::newRow("both transports") << QStringList{"--tcp", "--pty"};
    QTest::newRow("unknown option") << QStringList{"--tcp", "--bogus"};
    QTest::newRow("bad fault") << QStringList{"--tcp", "--fault", "nonsense"};
    QTest::newRow("unknown format") << QStringList{"--tcp", "--format", "99"};
    QTest::newRow("bad report") << QStringList{"--pty", "--report", "long"};
    QTest::newRow("user-defined data id of no item") << QStringList{"--tcp", "--udd", "7,0"};
    QTest::newRow("user-defined data id not a number") << QStringList{"--tcp", "--udd", "7,x"};
    // Id 7 is accepted in a shorter list, so only the number of ids can be the reason for the
    // refusal.
    QTest::newRow("user-defined data list of 128 ids")
        << QStringList{"--tcp", "--udd", QStringList(128, QStringLiteral("7")).join(QLatin1Char(','))};
    QTest::newRow("user-defined data list missing") << QStringList{"--tcp", "--udd"};
}

void TstTelvsim::helpListsFaultActions()
{
    QProcess p;
    p.start(QStringLiteral(TELVSIM_PATH), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QString help = QString::fromLatin1(p.readAllStandardOutput());
    // Every action the rules take (the test device's README lists them), each on a line of its own.
    const QStringList actions{"silence", "delay", "garble", "wrongword", "wrongsize", "type0",
                              "echo", "split", "truncate", "noise", "duplicate", "stray",
                              "linger", "noreport", "reportafter", "wrongid", "disconnect", "hold"};
    // The pattern wants a line break, at least one space, the name and then "=", "[" or a space,
    // so a name that is only the beginning of a longer word does not match.
    for (const QString &a : actions)
        QVERIFY2(help.contains(QRegularExpression(QStringLiteral("\\n +%1[=\\[ ]").arg(a))), qPrintable(a));
    // And each action listed is one a rule takes.
    const QStringList lines = help.mid(help.indexOf(QLatin1String("actions:"))).split(QLatin1Char('\n')).mid(1);
    // Every line after "actions:" that is not blank is taken as an action, so other text added
    // below that list in the help would fail here.
    int listed = 0;
    for (const QString &line : lines) {
        const QString name = line.trimmed().section(QRegularExpression(QStringLiteral("[=\\[ ]")), 0, 0);
        if (name.isEmpty())
            continue;
        TestDeviceFault f;
        // The name is parsed without an argument, so each action has to be accepted in its bare
        // form too.
        QVERIFY2(TestDeviceFault::parse(QStringLiteral("data:") + name, &f, nullptr), qPrintable(line));
        ++listed;
    }
    // Without this count, a help text with no lines after the heading would pass the loop
    // unchecked.
    QVERIFY(listed >= actions.size());
}

void TstTelvsim::badOptions()
{
    QFETCH(QStringList, args);
    QProcess p;
    p.start(QStringLiteral(TELVSIM_PATH), args);
    // A program that wrongly accepted the options would go on running and fail here by the
    // time-out.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("usage"));
}

QTEST_GUILESS_MAIN(TstTelvsim)
#include "tst_telvsim.moc"
