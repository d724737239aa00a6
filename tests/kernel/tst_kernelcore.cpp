// The kernel without a device: what it owns, its small rules, the debug log, and the chains
// on a link that is not connected.

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "support/waitprocessingevents.h"
#include "link/communicationdevice.h"
#include "magnetics/pmagfieldclb.h"
#include "params/pwmmcalculator.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace kernelfixture;

namespace {

QByteArray debugLog()
{
    // A file that is missing gives the same empty result as one without content, so a test
    // expecting nothing written need not tell them apart.
    QFile f(PKernel::debugLogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void switchLog(PKernel &k, bool recording, bool log)
{
    // Writes the two bytes straight into the settings record. setDebugLog would also change the
    // data record and add lines of its own to the log under test.
    k.settings()->setU8(ParamOffset::allowDataSaving, recording ? 1 : 0);
    k.settings()->setU8(ParamOffset::enableDebugLog, log ? 1 : 0);
}

} // namespace

// Checks the kernel's own rules with a fresh PKernel in each test, so no state passes between
// tests except the debug log, a file shared by all kernels of the program and therefore removed
// before and after each one. The chains run on a link that was never opened and must still
// complete, with failure. Two tests do use TCP on the local machine, one with a listening port and
// one with a closed port, to see how a link is replaced or refused.
class TstKernelCore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ownsItsParts();
    void countRepeatedFormat_data();
    void countRepeatedFormat();
    void setFireValues_data();
    void setFireValues();
    void switchesSetBothRecords_data();
    void switchesSetBothRecords();
    void debugLogNeedsBothSwitches_data();
    void debugLogNeedsBothSwitches();
    void setDebugLogWritesAroundTheSwitch();
    void clearDebugLogRemovesTheFile();
    void runStopOnAClosedLink();
    void destroyingDuringARunStopsFirst();
    void chainsOnAClosedLinkFailAtOnce_data();
    void chainsOnAClosedLinkFailAtOnce();
    void recordFileNames_data();
    void recordFileNames();
    void waitProcessingEvents_data();
    void waitProcessingEvents();
    void openDeviceReplacesTheLink();
    void replaySignalsCrossThreads();
    void refusedTcpConnection();
    void initialAlignmentMs_data();
    void initialAlignmentMs();

private:
    // The debug log in a folder of this program's own.
    OwnAppFolder m_folder;
};

void TstKernelCore::init()
{
    QFile::remove(PKernel::debugLogFileName());
}

void TstKernelCore::cleanup()
{
    QFile::remove(PKernel::debugLogFileName());
}

void TstKernelCore::ownsItsParts()
{
    PKernel k;
    // The parent is what carries ownership: these objects are deleted along with the kernel and
    // must not be deleted by anyone else.
    QCOMPARE(k.settings()->parent(), &k);
    QCOMPARE(k.dataParams()->parent(), &k);
    QCOMPARE(k.data()->parent(), &k);
    // The decoder works on the data record, not on the settings the user edits.
    QCOMPARE(k.data()->param(), k.dataParams());
    QCOMPARE(k.data()->kernel(), &k);
    QCOMPARE(k.emulator()->parent(), &k);
    QCOMPARE(k.emulator()->kernel(), &k);
    QCOMPARE(k.magFieldClb()->parent(), &k);
    QCOMPARE(k.device()->parent(), &k);
    // The exception among the parts: one shared instance serves the program, and the kernel does
    // not own it.
    QCOMPARE(k.wmmCalculator(), PWmmCalculator::instance());
    QVERIFY(!k.isDeviceConnected());
    QVERIFY(!k.isStepArmed());
    // Off until it is asked for, so that both states are seen here.
    QVERIFY(!k.skipCountAllowed());
    k.allowGettingSkips();
    QVERIFY(k.skipCountAllowed());
    // Both records cross threads in queued signals.
    QVERIFY(QMetaType::fromName("P_Data").isValid());
    // Queued delivery copies the arguments by their metatype, so an unregistered record would
    // never arrive.
    QVERIFY(QMetaType::fromName("P_Begset").isValid());
    // The time-outs before any link opened.
    QCOMPARE(k.commandTimeouts().paramTimeout, 2000);
}

void TstKernelCore::countRepeatedFormat_data()
{
    QTest::addColumn<QList<int>>("formats");
    QTest::addColumn<QList<bool>>("results");
    QTest::newRow("third in a row") << QList<int>{5, 5, 5} << QList<bool>{false, false, true};
    QTest::newRow("a change") << QList<int>{5, 6} << QList<bool>{false, false};
    // The second 5 is followed by a 6, which starts again at one. The third 6 is the fifth call,
    // the first to give true, and the sixth stays true: the answer holds for as long as the format
    // repeats.
    QTest::newRow("a change restarts the count")
        << QList<int>{5, 5, 6, 6, 6, 6} << QList<bool>{false, false, false, false, true, true};
    QTest::newRow("none found counts as a format") << QList<int>{255} << QList<bool>{false};
}

void TstKernelCore::countRepeatedFormat()
{
    QFETCH(QList<int>, formats);
    QFETCH(QList<bool>, results);
    // One kernel takes the whole row, as the count is kept in it from call to call.
    PKernel k;
    for (int i = 0; i < formats.size(); ++i)
        QCOMPARE(k.countRepeatedFormat(formats[i]), results[i]);
}

void TstKernelCore::setFireValues_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addColumn<QList<double>>("stored");
    QTest::addColumn<int>("counter");
    // NaN stands for "leave this value alone", because any ordinary number, 0 included, is a valid
    // angle.
    const double nan = std::nan("");
    // From the preset 1, 2, 3 only the middle value changes, giving 1, 5, 3. The counter goes up
    // once per call that sets something, not once per value.
    QTest::newRow("pitch only") << nan << 5.0 << nan << QList<double>{1, 5, 3} << 1;
    QTest::newRow("all three") << 10.0 << -2.0 << 0.0 << QList<double>{10, -2, 0} << 1;
    // With nothing to set, the counter must stay still too, or a reader would take the old values
    // for new ones.
    QTest::newRow("none") << nan << nan << nan << QList<double>{1, 2, 3} << 0;
}

void TstKernelCore::setFireValues()
{
    QFETCH(double, heading);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    QFETCH(QList<double>, stored);
    QFETCH(int, counter);
    PKernel k;
    P_Data &d = k.data()->currentData;
    // Three different presets, so an untouched value can be told from one that was overwritten or
    // moved.
    d.fireValue[0] = 1;
    d.fireValue[1] = 2;
    d.fireValue[2] = 3;
    d.fireCounter = 0;
    k.setFireValues(heading, pitch, roll);
    for (int i = 0; i < 3; ++i) {
        // QCOMPARE takes its arguments by reference, which a packed member cannot safely give,
        // hence the local copy.
        const double v = d.fireValue[i]; // the record is packed
        QCOMPARE(v, stored[i]);
    }
    QCOMPARE(int(d.fireCounter), counter);
}

void TstKernelCore::switchesSetBothRecords_data()
{
    QTest::addColumn<int>("offset");
    // An index into the setters array of the test; the rows and that array have to keep the same
    // order.
    QTest::addColumn<int>("which");
    QTest::newRow("write data") << int(ParamOffset::writeData) << 0;
    QTest::newRow("recording allowed") << int(ParamOffset::allowDataSaving) << 1;
    QTest::newRow("run folders") << int(ParamOffset::allowCreateSeparateRunFolder) << 2;
}

void TstKernelCore::switchesSetBothRecords()
{
    QFETCH(int, offset);
    QFETCH(int, which);
    PKernel k;
    const std::function<bool(bool)> setters[] = {
        [&](bool on) { return k.setWriteData(on); },
        [&](bool on) { return k.setRecordingAllowed(on); },
        [&](bool on) { return k.setRunFolders(on); },
    };
    // The result is true for switching off as well as on, so it reports that the call worked and
    // not the new state.
    QVERIFY(setters[which](true));
    QCOMPARE(int(k.settings()->u8(offset)), 1);
    QCOMPARE(int(k.dataParams()->u8(offset)), 1);
    QVERIFY(setters[which](false));
    QCOMPARE(int(k.settings()->u8(offset)), 0);
    QCOMPARE(int(k.dataParams()->u8(offset)), 0);
}

void TstKernelCore::debugLogNeedsBothSwitches_data()
{
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("log");
    QTest::addColumn<QByteArray>("written");
    // A name written to the log appears as one line, ended by a line feed.
    QTest::newRow("both") << true << true << QByteArray("rs\n");
    QTest::newRow("log without recording") << false << true << QByteArray();
    QTest::newRow("recording without log") << true << false << QByteArray();
    QTest::newRow("neither") << false << false << QByteArray();
}

void TstKernelCore::debugLogNeedsBothSwitches()
{
    QFETCH(bool, recording);
    QFETCH(bool, log);
    QFETCH(QByteArray, written);
    PKernel k;
    switchLog(k, recording, log);
    // Only the settings record's switches count.
    k.dataParams()->setU8(ParamOffset::allowDataSaving, 1);
    k.dataParams()->setU8(ParamOffset::enableDebugLog, 1);
    k.writeDebugLog(QStringLiteral("rs"));
    QCOMPARE(debugLog(), written);
    // The destructor writes to the log as well when both switches are on; this keeps it quiet.
    switchLog(k, false, false);
}

void TstKernelCore::setDebugLogWritesAroundTheSwitch()
{
    PKernel k;
    // Needed first: without recording, the lines expected below would not be written.
    k.setRecordingAllowed(true);
    QVERIFY(k.setDebugLog(true));
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::enableDebugLog)), 1);
    k.writeDebugLog(QStringLiteral("x"));
    // The closing "log-" has to be written while the switch is still on, just as "log+" is written
    // once it has been turned on. The "y" after it comes too late and must be missing.
    QVERIFY(k.setDebugLog(false));
    QCOMPARE(int(k.settings()->u8(ParamOffset::enableDebugLog)), 0);
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::enableDebugLog)), 0);
    k.writeDebugLog(QStringLiteral("y"));
    QCOMPARE(debugLog(), QByteArray("log+\nx\nlog-\n"));
}

void TstKernelCore::clearDebugLogRemovesTheFile()
{
    PKernel k;
    switchLog(k, true, true);
    k.writeDebugLog(QStringLiteral("a"));
    QVERIFY(QFile::exists(PKernel::debugLogFileName()));
    // The file goes, but the log stays switched on: the next write creates it anew, with "b" as
    // its only line.
    k.clearDebugLog();
    QVERIFY(!QFile::exists(PKernel::debugLogFileName()));
    k.writeDebugLog(QStringLiteral("b"));
    QCOMPARE(debugLog(), QByteArray("b\n"));
    switchLog(k, false, false);
}

void TstKernelCore::runStopOnAClosedLink()
{
    PKernel k;
    switchLog(k, true, true);
    k.setWriteData(true);
    // The flags are set by hand as if a run were going on, since no device is there to start one.
    k.data()->currentData.runFlag = 1;
    k.data()->currentData.autoStartFlag = 1;
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.runStop();
    // Emitted before runStop returns, with what the link did: nothing went out.
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!stopped.first().first().toBool());
    // The run ends on the kernel's side even though the stop could not be sent; otherwise a lost
    // link would leave it running for good.
    QCOMPARE(int(k.data()->currentData.runFlag), 0);
    QCOMPARE(int(k.data()->currentData.autoStartFlag), 0);
    // Writing of data is switched off in both records, undoing setWriteData above.
    QCOMPARE(int(k.settings()->u8(ParamOffset::writeData)), 0);
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::writeData)), 0);
    // The decoder notes the end of its run.
    QCOMPARE(debugLog(), QByteArray("rs\nPData::terminate()\n"));
    switchLog(k, false, false);
}

void TstKernelCore::destroyingDuringARunStopsFirst()
{
    // Made on the heap so that the test decides when the destructor runs.
    auto *k = new PKernel;
    switchLog(*k, true, true);
    k->data()->currentData.runFlag = 1;
    // The spy outlives the kernel and keeps what it recorded, so a signal sent from the destructor
    // can be counted afterwards.
    QSignalSpy stop(k, &PKernel::completeRunStop);
    delete k;
    QCOMPARE(stop.size(), 1);
    // The order matters: the stop and the decoder's end come first, while the parts still exist,
    // and the kernel's own "kd" with a blank line is last.
    QCOMPARE(debugLog(), QByteArray("rs\nPData::terminate()\nkd\n\n"));

    // Without a run there is no stop.
    k = new PKernel;
    switchLog(*k, true, true);
    // Drops the lines of the first kernel, which the second would otherwise append to.
    QFile::remove(PKernel::debugLogFileName());
    delete k;
    QCOMPARE(debugLog(), QByteArray("kd\n\n"));
}

void TstKernelCore::chainsOnAClosedLinkFailAtOnce_data()
{
    QTest::addColumn<QString>("operation");
    // The rows come from the fixture's list, so an operation added there is tested here without
    // further work.
    for (const Operation &op : operations())
        QTest::newRow(op.name) << QString::fromLatin1(op.name);
}

void TstKernelCore::chainsOnAClosedLinkFailAtOnce()
{
    QFETCH(QString, operation);
    PKernel k;
    // At most the 100 ms pause of a chain that goes on after its prerequisite failed; a busy
    // machine may stretch that, but the completion still comes before the shortest reply
    // time-out (1000 ms) a chain waiting for the device would have had to run out.
    const Completion c = runOperation(k, operation, 5000, 150);
    QVERIFY(c.emitted);
    QVERIFY2(c.ms < 1000, qPrintable(QString::number(c.ms)));
    QCOMPARE(c.count, 1);
    // Failure is reported through the same signal as success, so a caller waiting for the
    // completion is never left hanging on a closed link.
    QVERIFY(!c.ok);
    QVERIFY(!k.isStepArmed());
}

void TstKernelCore::recordFileNames_data()
{
    QTest::addColumn<bool>("runFolders");
    QTest::newRow("one data folder") << false;
    QTest::newRow("a folder per run") << true;
}

void TstKernelCore::recordFileNames()
{
    QFETCH(bool, runFolders);
    PKernel k;
    k.setRunFolders(runFolders);
    k.stampRecordFileName();
    const QString stamp = k.data()->getTimeStamp();
    // The stamp starts with a dash, followed by groups of 4, 2, 2, 2, 2 and 2 digits with dashes
    // between them, so it can be appended directly to a name.
    QVERIFY2(QRegularExpression(QStringLiteral("^-\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}$")).match(stamp).hasMatch(),
             qPrintable(stamp));
    // The program's folder is this test's own one (m_folder).
    const QString base = applicationFolder() + QStringLiteral("/data/");
    // With run folders on, a stamp S gives data/dataS/ below the program's folder; with them off,
    // the stamp has no effect on the folder.
    QCOMPARE(k.data()->getDataFolder(), runFolders ? base + QStringLiteral("data") + stamp + QStringLiteral("/") : base);
    k.resetRecordFileName();
    QCOMPARE(k.data()->getTimeStamp(), QString());
    // Holds for both rows: without a stamp there is no folder per run, even while run folders are
    // switched on.
    QCOMPARE(k.data()->getDataFolder(), base);
}

void TstKernelCore::waitProcessingEvents_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("none") << 0;
    QTest::newRow("negative") << -5;
    QTest::newRow("short") << 60;
}

void TstKernelCore::waitProcessingEvents()
{
    QFETCH(int, ms);
    bool delivered = false;
    // The timer goes with this function: one still pending at its end must not fire later
    // into a frame that is gone.
    QObject context;
    // Due after 10 ms, well inside the 60 ms row, so it fires only if the wait really processes
    // events.
    QTimer::singleShot(10, &context, [&] { delivered = true; });
    QElapsedTimer clock;
    clock.start();
    ::waitProcessingEvents(ms);
    const qint64 took = clock.elapsed();
    // Upper bounds with room for a loaded machine.
    if (ms <= 0) {
        QVERIFY2(took < 100, qPrintable(QString::number(took)));
        // For zero and negative times the call has to return before the timer is due, so nothing
        // is delivered.
        QVERIFY(!delivered);
    } else {
        QVERIFY(took >= ms);
        // For 60 ms this allows up to 400 ms.
        QVERIFY2(took < 5 * ms + 100, qPrintable(QString::number(took)));
        QVERIFY(delivered);
    }
}

void TstKernelCore::openDeviceReplacesTheLink()
{
    QTcpServer server;
    // Without a port given, the system picks a free one. Listening is enough for a client to
    // connect; nothing here ever answers.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    PKernel k;
    useTcp(k, server.serverPort());
    QVERIFY(k.openDevice());
    // Becomes null by itself when the object is deleted, which is how the test sees the old link
    // go without touching freed memory.
    QPointer<CommunicationDevice> first = k.device();
    QSignalSpy firstReceived(first.data(), &CommunicationDevice::received);
    QVERIFY(k.openDevice());
    QVERIFY(k.device() != first);
    // The first link is silent at once and gone after the event loop's turn.
    QVERIFY(k.isDeviceConnected());
    // Runs the event loop until the old link is gone, since it is not yet deleted when openDevice
    // returns.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(firstReceived.size(), 0);
    // TCP counts as 9600 baud.
    QCOMPARE(k.commandTimeouts().paramTimeout, 4000);
    k.closeDevice();
    QVERIFY(!k.isDeviceConnected());
}

void TstKernelCore::refusedTcpConnection()
{
    const quint16 port = closedPort();
    // Zero would mean that no closed port was found.
    QVERIFY(port != 0);
    PKernel k;
    useTcp(k, port);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!k.openDevice());
    // A refusal has to be reported when it arrives and not only after a connection time-out has
    // run out.
    QVERIFY(clock.elapsed() < 2500);
    QCOMPARE(k.deviceErrorString(), QStringLiteral("Cannot connect to 127.0.0.1 port %1: Connection refused").arg(port));
    QVERIFY(!k.isDeviceConnected());
    // A failed open leaves the time-outs as they were.
    QCOMPARE(k.commandTimeouts().paramTimeout, 2000);
}

void TstKernelCore::replaySignalsCrossThreads()
{
    // The replay thread emits through the kernel's wrappers; the run views in this thread get
    // the records by value through queued delivery.
    PKernel k;
    // Lives in this thread and is the context of the connections, so signals emitted in the other
    // thread are queued and the lambdas run here.
    QObject view;
    QList<bool> flags;
    double heading = 0;
    double begsetHeading = 0;
    Qt::HANDLE receivedIn = nullptr;
    // The signal has three overloads, so the connection must name the argument it wants.
    connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &view, [&](bool ok) { flags << ok; });
    connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), &view, [&](P_Data d) {
        heading = d.heading;
        receivedIn = QThread::currentThreadId();
    });
    connect(&k, qOverload<P_Begset>(&PKernel::completeRunVistrel), &view,
            [&](P_Begset b) { begsetHeading = b.heading; });
    connect(&k, qOverload<bool>(&PKernel::completeRunAdcData), &view, [&](bool ok) { flags << ok; });
    connect(&k, &PKernel::completeRunStop, &view, [&](bool ok) { flags << ok; });

    QThread *replay = QThread::create([&k] {
        P_Data d = zeroPData();
        d.heading = 123.5;
        P_Begset b{};
        b.heading = 45.25;
        k.emitCompleteRunVistrel(true);
        k.emitCompleteRunVistrel(b);
        k.emitCompleteRunVistrel(d);
        k.emitCompleteRunAdcData(false);
        k.emitCompleteRunStop(true);
    });
    replay->start();
    // Blocks this thread without running its event loop, so nothing is delivered yet and the
    // lambdas cannot touch the variables while the other thread is running.
    QVERIFY(replay->wait(2000));
    delete replay;
    // Delivers the queue in the order of emission. The third flag was sent last, so once it is
    // here both records have arrived too.
    QTRY_COMPARE(flags.size(), 3);
    QCOMPARE(flags, (QList<bool>{true, false, true}));
    QCOMPARE(heading, 123.5);
    QCOMPARE(begsetHeading, 45.25);
    // Proves the queued delivery: a direct call would have left the replay thread's id.
    QCOMPARE(receivedIn, QThread::currentThreadId());
}

// The functions below are slots of the same class; the generated code needs only their
// declarations, so they may be defined after it.
QTEST_GUILESS_MAIN(TstKernelCore)
#include "tst_kernelcore.moc"

void TstKernelCore::initialAlignmentMs_data()
{
    QTest::addColumn<int>("tia");
    QTest::addColumn<int>("estimator");
    QTest::addColumn<int>("corH");
    QTest::addColumn<float>("tEst");
    QTest::addColumn<qint64>("ms");
    // T_est is set but must not count while both the estimator and cor_H are 0: 300 s give 300000
    // ms.
    QTest::newRow("estimator off") << 300 << 0 << 0 << 2.7f << qint64(300000);
    // The fraction is dropped before the sum, not rounded: 300 + 2 = 302 s.
    QTest::newRow("estimating, T_est added and truncated") << 300 << 1 << 0 << 2.7f << qint64(302000);
    // A cor_H other than 0 is enough on its own to add the estimation time: 300 + 60 = 360 s.
    QTest::newRow("estimating by the heading correction") << 300 << 0 << 5 << 60.0f << qint64(360000);
    // A damaged block: its estimation time counts as none, never shortening t_ia.
    QTest::newRow("T_est -1000") << 300 << 1 << 0 << -1000.0f << qint64(300000);
    QTest::newRow("T_est -0.5") << 300 << 1 << 0 << -0.5f << qint64(300000);
    // Converting NaN or an infinity to an integer is undefined in C++, so these have to be caught
    // before the truncation.
    QTest::newRow("T_est NaN") << 300 << 1 << 0 << std::nanf("") << qint64(300000);
    QTest::newRow("T_est infinite") << 300 << 1 << 0 << INFINITY << qint64(300000);
    QTest::newRow("T_est minus infinite") << 300 << 1 << 0 << -INFINITY << qint64(300000);
}

void TstKernelCore::initialAlignmentMs()
{
    QFETCH(int, tia);
    QFETCH(int, estimator);
    QFETCH(int, corH);
    QFETCH(float, tEst);
    QFETCH(qint64, ms);
    // The function is static and takes the record, so a bare PParam without a kernel is enough.
    PParam d;
    d.setU16(ParamOffset::t_ia, quint16(tia));
    d.setU8(ParamOffset::Estimator, quint8(estimator));
    d.setU16(ParamOffset::cor_H, quint16(corH));
    d.setF32(ParamOffset::T_est, tEst);
    QCOMPARE(PKernel::initialAlignmentMs(d), ms);
}
