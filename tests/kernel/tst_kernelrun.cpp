// The data-output run and the ADC data run end to end against the test device, over TCP and
// over a pseudo-terminal: start, acknowledgement, report, samples, recording and the end, and
// the watch that tells a device fallen silent or a link closed during a run.

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "fieldtests/paidingdataimitator.h"
#include "kernel/pkernel.h"
#include "kernel/pkernelrawdatareader.h"
#include "kernel/prunwatch.h"
#include "link/communicationdevice.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "tests/common/devicelog.h"
#include "tests/common/shardedmain.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace kernelfixture;
using Transport = TestDeviceHost::Transport;
using Fault = TestDeviceFault;

Q_DECLARE_METATYPE(TestDeviceHost::Transport)

namespace {

// Everything a run told its caller, in the order it came.
struct RunLog
{
    // Ties the log to the kernel for its own life only: a kernel that outlives it (a row that
    // failed part way) tells a log that is gone nothing.
    QObject context;
    QStringList events;
    QList<P_Data> samples;
    QList<P_Begset> reports;
    QList<P_Data> adcSamples;
    bool started = false;
    bool startResult = false;
    qint64 startMs = -1;
    int stops = 0; // after the start
    int fires = 0;
    bool fireResult = false;
    QElapsedTimer clock;

    // Watches the kernel from now on.
    explicit RunLog(PKernel &k) { watch(k); }

    void watch(PKernel &k)
    {
        clock.start();
        QObject::connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &context, [this](bool ok) {
            events << QStringLiteral("start");
            started = true;
            startResult = ok;
            startMs = clock.elapsed();
        });
        QObject::connect(&k, qOverload<P_Begset>(&PKernel::completeRunVistrel), &context, [this](P_Begset b) {
            events << QStringLiteral("report");
            reports << b;
        });
        QObject::connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), &context, [this](P_Data d) {
            if (samples.isEmpty())
                events << QStringLiteral("sample");
            samples << d;
        });
        QObject::connect(&k, qOverload<bool>(&PKernel::completeRunAdcData), &context, [this](bool ok) {
            events << QStringLiteral("adc start");
            started = true;
            startResult = ok;
            startMs = clock.elapsed();
        });
        QObject::connect(&k, qOverload<P_Data>(&PKernel::completeRunAdcData), &context,
                         [this](P_Data d) { adcSamples << d; });
        // The stop at the start of the chain (before the parameter read) is not the run's.
        QObject::connect(&k, &PKernel::completeRunStop, &context, [this](bool) {
            if (started)
                ++stops;
        });
        QObject::connect(&k, &PKernel::completeRunVistrelFire, &context, [this](bool ok) {
            ++fires;
            fireResult = ok;
        });
    }
};

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::fabs(a - b) <= tolerance;
}

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstKernelRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void formats_data();
    void formats();
    void report_data();
    void report();
    void startFaults_data();
    void startFaults();
    void failedStartStopsTheDevice_data();
    void failedStartStopsTheDevice();
    void damagedAcknowledgementAtTheStartStep_data();
    void damagedAcknowledgementAtTheStartStep();
    void recording_data();
    void recording();
    void recordLimitEndsRun();
    void requestMode_data();
    void requestMode();
    void stopAsksForNothingMore_data();
    void stopAsksForNothingMore();
    void fire();
    void adcRun_data();
    void adcRun();
    void adcRecordLimit();
    void silenceRule_data();
    void silenceRule();
    void runWatch_data();
    void runWatch();
    void failingCheckRule_data();
    void failingCheckRule();
    void dataFailingTheirCheck_data();
    void dataFailingTheirCheck();
    void otherKindFrames_data();
    void otherKindFrames();
    void runIdentifierOnAnotherFormat();
    void lineFaultsLoseNoWholeFrame_data();
    void lineFaultsLoseNoWholeFrame();
    void damagedLengthBeforeStop_data();
    void damagedLengthBeforeStop();
    void sentencesBehindAnOpenStart_data();
    void sentencesBehindAnOpenStart();
    void linesHeldAtStop_data();
    void linesHeldAtStop();

private:
    TestDeviceHost *host(Transport t);
    // Kernel on the device, decoder reset, format and switches in the settings record.
    void prepare(PKernel &k, const TestDeviceHost &device, int format);
    bool startRun(PKernel &k, RunLog &log, int timeoutMs = 5000);
    // Recording allowed into base, the run started with its report in, then Write on.
    bool startRecording(PKernel &k, RunLog &log, const QString &base);
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
    QTemporaryDir m_dir;
};

void TstKernelRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstKernelRun::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

TestDeviceHost *TstKernelRun::host(Transport t)
{
    m_device = m_hosts.start(t);
    return m_device;
}

void TstKernelRun::prepare(PKernel &k, const TestDeviceHost &device, int format)
{
    useDevice(k, device);
    k.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k.data()->resetData();
}

bool TstKernelRun::startRun(PKernel &k, RunLog &log, int timeoutMs)
{
    if (!k.openDevice())
        return false;
    if (m_device->transport() == Transport::Pty
        && !waitForHost(*m_device))
        return false;
    // Times are taken from the start of the run, not from the link's opening.
    log.clock.start();
    k.runVistrel();
    return QTest::qWaitFor([&] { return log.started; }, timeoutMs);
}

bool TstKernelRun::startRecording(PKernel &k, RunLog &log, const QString &base)
{
    k.setRecordingAllowed(true);
    k.data()->chooseRecordBaseName(base);
    if (!startRun(k, log) || !log.startResult || !QTest::qWaitFor([&] { return log.reports.size() == 1; }, 2000))
        return false;
    k.setWriteData(true);
    return true;
}

// --- every kind of package, from start to stop ------------------------------------------------

void TstKernelRun::formats_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    QTest::addColumn<double>("tolerance");
    const double nan = std::nan("");
    struct Row
    {
        const char *name;
        int format;
        double heading, pitch, roll, tolerance;
    };
    // The device measures heading 123.45, pitch -1.25, roll 2.5 (testdevicegenerator.h); the
    // other makers' float radians come back to degrees within float precision.
    const Row rows[] = {
        {"main data frame", 6, 123.45, -1.25, 2.5, 1e-9},
        {"OPVT frame", 13, 123.45, -1.25, 2.5, 1e-9},
        {"PRDID sentence", 50, 123.45, -1.25, 2.5, 1e-9},
        {"PAPR navigation sentence", 20, 123.45, -1.25, 2.5, 1e-9},
        {"TSS1 and HEHDT pair", 33, 123.45, -1.25, 2.5, 1e-9},
        {"MRU Normal packet", 56, nan, -1.25, 2.5, 1e-4},
        {"user-defined data", 46, 123.45, -1.25, 2.5, 1e-9},
        {"selectable packet", 74, nan, nan, nan, 0},
        {"Harvel GA without report", 67, nan, nan, nan, 0},
    };
    for (Transport t : {Transport::Tcp, Transport::Pty})
        for (const Row &r : rows)
            QTest::newRow(qPrintable(QString::fromLatin1(t == Transport::Tcp ? "tcp " : "pty ") + QLatin1String(r.name)))
                << t << r.format << r.heading << r.pitch << r.roll << r.tolerance;
}

void TstKernelRun::formats()
{
    QFETCH(Transport, transport);
    QFETCH(int, format);
    QFETCH(double, heading);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    QFETCH(double, tolerance);

    TestDeviceHost *device = host(transport);
    QVERIFY(device->isRunning());
    device->configure([format](TestDeviceEngine &e) {
        e.setOutputRate(50);
        // One orientation item: heading 123.45, pitch -1.25, roll 2.5 in 0.01 degrees.
        e.setUddList(QByteArray(1, char(7)));
        e.setUddItemBytes(QByteArray::fromHex("393083FFFA00"));
        if (format == 67)
            e.setReportKind(TestDeviceReportKind::None);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xA4);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);
    QVERIFY(k.data()->currentData.runFlag);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() >= 3; }, 5000));
    QCOMPARE(log.events.mid(0, 3), (QStringList{"start", "report", "sample"}));
    QCOMPARE(log.reports.size(), 1);
    if (format != 67) {
        // The report's values as the device sent them, rounded to 0.001.
        QVERIFY(near(log.reports.first().heading, 123.45));
        QVERIFY(near(log.reports.first().pitch, -1.25));
    }

    const P_Data &first = log.samples.first();
    if (!std::isnan(heading))
        QVERIFY2(near(first.heading, heading, tolerance), qPrintable(QString::number(first.heading, 'g', 12)));
    if (!std::isnan(pitch))
        QVERIFY2(near(first.pitch, pitch, tolerance), qPrintable(QString::number(first.pitch, 'g', 12)));
    if (!std::isnan(roll))
        QVERIFY2(near(first.roll, roll, tolerance), qPrintable(QString::number(first.roll, 'g', 12)));
    if (format == 67) {
        // Gyro words 100, 200, 300 (x 0.12288 deg/s), accelerometer words 400, 500, 600
        // (x 0.000064 g), each plus the packet counter's low four bits; the parser lets the
        // first packets go by until it has seen two back to back.
        const int k0 = qRound(first.gyro[0] / 0.12288) - 100;
        QVERIFY2(k0 >= 0 && k0 < 16, qPrintable(QString::number(first.gyro[0])));
        QVERIFY(near(first.gyro[0], (100 + k0) * 0.12288));
        QVERIFY(near(first.gyro[2], (300 + k0) * 0.12288));
        QVERIFY(near(first.acc[0], (400 + k0) * 0.000064));
        QVERIFY(near(first.acc[2], (600 + k0) * 0.000064));
    }
    if (format == 74)
        QVERIFY(k.data()->vapkContentFlags.hasAccelHR());
    QVERIFY(k.data()->currentData.packetCount >= 3);

    const int stopsBefore = device->count(0xFE);
    k.runStop();
    QCOMPARE(log.stops, 1);
    QVERIFY(!k.data()->currentData.runFlag);
    QVERIFY(device->waitForCommand(0xFE, 2000, stopsBefore + 1));
    k.closeDevice();
}

// --- the initial-alignment report ------------------------------------------------------------

void TstKernelRun::report_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("routed");
    QTest::addColumn<int>("fout");
    QTest::newRow("identifier 25 sets f_out") << "id25" << true << 25;
    QTest::newRow("identifier 0 leaves f_out") << "id0" << true << 50;
    QTest::newRow("extended report") << "extended" << true << 50;
    QTest::newRow("no report awaited with block type 2") << "type2" << true << 50;
    QTest::newRow("report after nine packages") << "after9" << true << 50;
    QTest::newRow("report after ten packages") << "after10" << false << 50;
    QTest::newRow("no report") << "none" << false << 50;
}

void TstKernelRun::report()
{
    QFETCH(QString, kind);
    QFETCH(bool, routed);
    QFETCH(int, fout);

    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([kind](TestDeviceEngine &e) {
        e.setOutputRate(50);
        if (kind == QLatin1String("id25"))
            e.setReportIdentifier(25);
        if (kind == QLatin1String("id0"))
            e.setReportIdentifierZero(true);
        if (kind == QLatin1String("extended"))
            e.setBlockByte(966, 1);
        if (kind == QLatin1String("type2"))
            e.setBlockByte(966, 2);
        if (kind == QLatin1String("after9"))
            e.addFault(Fault::make(Fault::Selector::Report, Fault::Action::ReportAfter, 1, 9));
        if (kind == QLatin1String("after10"))
            e.addFault(Fault::make(Fault::Selector::Report, Fault::Action::ReportAfter, 1, 10));
        if (kind == QLatin1String("none"))
            e.addFault(Fault::make(Fault::Selector::Report, Fault::Action::NoReport));
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 6);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);

    if (routed) {
        QVERIFY(QTest::qWaitFor([&] { return log.samples.size() >= 2; }, 3000));
        QCOMPARE(log.reports.size(), 1);
        QCOMPARE(int(k.dataParams()->u16(ParamOffset::f_out)), fout);
        QCOMPARE(k.data()->begset()->isExtended(), kind == QLatin1String("extended"));
        if (kind == QLatin1String("type2")) {
            // Nothing was read: the record the report object held, all zero after the reset.
            QCOMPARE(log.reports.first().heading, 0.0);
        } else {
            QVERIFY(near(log.reports.first().heading, 123.45));
        }
        if (kind == QLatin1String("after9"))
            QCOMPARE(int(k.data()->currentData.packetCount), log.samples.size());
        QCOMPARE(log.stops, 0);
        k.runStop();
        QCOMPARE(k.runEndNote(), QString());
    } else {
        // Ten packages without the report: the run ends with the stop command and says why.
        QVERIFY(QTest::qWaitFor([&] { return log.stops == 1; }, 3000));
        QVERIFY(!k.data()->currentData.runFlag);
        QVERIFY(log.samples.isEmpty());
        QVERIFY(device->waitForCommand(0xFE, 2000, 2));
        QCOMPARE(k.runEndNote(), QStringLiteral("Run stopped: the device sent no initial-alignment report."));
    }
    k.closeDevice();
}

// --- faults of the start ---------------------------------------------------------------------

void TstKernelRun::startFaults_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    // minMs from the start of the run: the stop, the device information and the block (two
    // pauses of 100 ms), then 200 ms, then the start command: at least 400 ms. maxMs from the
    // device's taking the start command, so that a busy machine's slower way there does not
    // count: an answer at once ends the start well before the command's time-out of 1000 ms.
    // A row whose minMs is -1 ends at the reply bound (an acknowledgement that never counts);
    // the silent row times the time-out itself.
    QTest::newRow("data frames before the acknowledgement") << 6 << "ack:stray=4" << true << 0 << 2600;
    QTest::newRow("Simrad packets before the acknowledgement") << 55 << "ack:stray=4" << true << 0 << 2600;
    QTest::newRow("noise before the acknowledgement") << 13 << "ack:noise=40" << true << 0 << 2600;
    QTest::newRow("acknowledgement in pieces") << 13 << "ack:split=3,5" << true << 0 << 2600;
    QTest::newRow("wrong acknowledged word") << 6 << "ack:wrongword" << false << 400 << 950;
    QTest::newRow("no acknowledgement") << 6 << "ack:silence" << false << 1400 << 2600;
    QTest::newRow("acknowledgement of type 0") << 6 << "ack:type0" << false << -1 << -1;
    // The acknowledgement came, damaged: the start fails at once.
    QTest::newRow("acknowledgement with a bad sum") << 6 << "ack:garble" << false << 400 << 950;
}

void TstKernelRun::startFaults()
{
    QFETCH(int, format);
    QFETCH(QString, fault);
    QFETCH(bool, ok);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([format](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setStrayFormat(format);
    });
    QString error;
    QVERIFY2(addFault(*device, fault, &error), qPrintable(error));
    // The pause before the start command at its own length: these rows time it.
    PKernel k;
    if (minMs < 0) {
        k.setReplyBound(kShortReplyWaitMs);
        // Ended at the bound, before the acknowledgement's own time-out would have.
        minMs = 400 + kShortReplyWaitMs;
        maxMs = 950;
    }
    prepare(k, *device, format);
    RunLog log(k);
    const qsizetype before = device->log().size();
    QVERIFY(startRun(k, log, 5000));
    QCOMPARE(log.startResult, ok);
    QCOMPARE(log.events.count(QStringLiteral("start")), 1);
    QVERIFY2(log.startMs >= minMs, qPrintable(QString::number(log.startMs)));
    // On the device's clock: from the run's first command to the start command.
    const QList<TestDeviceLogEntry> entries = device->log().mid(before);
    qint64 firstMs = -1, startCommandMs = -1;
    for (const TestDeviceLogEntry &e : entries) {
        if (e.meaning.contains(QStringLiteral("ack of start")))
            break;
        if (e.direction != TestDeviceLogEntry::FromHost || !e.meaning.startsWith(QStringLiteral("command ")))
            continue;
        if (firstMs < 0)
            firstMs = e.ms;
        startCommandMs = e.ms;
    }
    QVERIFY(firstMs >= 0);
    const qint64 afterStartCommand = log.startMs - (startCommandMs - firstMs);
    QVERIFY2(afterStartCommand <= maxMs,
             qPrintable(QStringLiteral("%1 ms in all, %2 ms after the start command").arg(log.startMs).arg(afterStartCommand)));
    if (ok) {
        QVERIFY(QTest::qWaitFor([&] { return log.samples.size() >= 2; }, 3000));
        k.runStop();
    } else {
        QVERIFY(!k.data()->currentData.runFlag);
        QVERIFY(!k.isStepArmed());
        QTest::qWait(100);
        QCOMPARE(log.events.count(QStringLiteral("start")), 1);
        QVERIFY(log.samples.isEmpty());
    }
    k.closeDevice();
}

void TstKernelRun::failedStartStopsTheDevice_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<bool>("adc");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause"); // %1: the link's endpoint, %2: the word the acknowledgement was to carry
    const QString damaged = QStringLiteral("Damaged acknowledgement from %1: its checksum is wrong");
    const QString late = QStringLiteral("No answer from %1 within 1000 ms");
    // The test device takes the start command and streams whatever its acknowledgement was.
    QTest::newRow("run, damaged acknowledgement, tcp") << Transport::Tcp << false << "ack:garble" << damaged;
    QTest::newRow("run, damaged acknowledgement, pty") << Transport::Pty << false << "ack:garble" << damaged;
    QTest::newRow("run, acknowledgement past the bound, tcp") << Transport::Tcp << false << "ack:delay=1500" << late;
    QTest::newRow("run, acknowledgement past the bound, pty") << Transport::Pty << false << "ack:delay=1500" << late;
    QTest::newRow("run, acknowledgement of another word, pty")
        << Transport::Pty << false << "ack:wrongword=0x1234" << "Acknowledgement from %1 carries the word 0x1234, %2 expected";
    QTest::newRow("ADC, damaged acknowledgement, tcp") << Transport::Tcp << true << "ack:garble" << damaged;
    QTest::newRow("ADC, acknowledgement past the bound, pty") << Transport::Pty << true << "ack:delay=1500" << late;
}

// A start that fails once its command went out stops the device before the failure is said,
// so that nothing streams to a link the caller then closes.
void TstKernelRun::failedStartStopsTheDevice()
{
    QFETCH(Transport, transport);
    QFETCH(bool, adc);
    QFETCH(QString, fault);
    QFETCH(QString, cause);

    TestDeviceHost *device = host(transport);
    QString error;
    QVERIFY2(addFault(*device, fault, &error), qPrintable(error));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 13);
    const quint8 startCode = adc ? 0x06 : k.startCommand(P_OutputDataFormat(13));
    RunLog log(k);
    // As the run views do: the link goes with the failure.
    const auto closeOnFailure = [&k](bool ok) {
        if (!ok)
            k.closeDevice();
    };
    if (adc)
        connect(&k, qOverload<bool>(&PKernel::completeRunAdcData), &k, closeOnFailure);
    else
        connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &k, closeOnFailure);
    QVERIFY(k.openDevice());
    if (transport == Transport::Pty)
        QVERIFY(waitForHost(*device));
    if (adc)
        k.runAdcData();
    else
        k.runVistrel();
    QVERIFY(QTest::qWaitFor([&] { return log.started; }, 5000));
    QVERIFY(!log.startResult);
    cause.replace(QLatin1String("%1"), k.device()->endpoint())
        .replace(QLatin1String("%2"), QStringLiteral("0x%1").arg(QString::number(7 + startCode, 16).toUpper(), 4,
                                                                 QLatin1Char('0')));
    QCOMPARE(k.linkFailure(), cause);
    QCOMPARE(device->count(startCode), 1);
    // The device took the start command and streamed.
    QTRY_VERIFY_WITH_TIMEOUT(device->snapshot().commands.lastIndexOf(0xFE)
                                 > device->snapshot().commands.lastIndexOf(startCode),
                             3000);
    // The stop went out before the failure was said: once the device has taken it, its output
    // is off and its count of data packages stands.
    QTRY_VERIFY_WITH_TIMEOUT(device->snapshot().output == TestDeviceOutput::Off, 5000);
    const int sent = device->snapshot().dataPackagesSent;
    QTRY_VERIFY_WITH_TIMEOUT(device->snapshot().bytesReceived > 0 && !k.isDeviceConnected(), 5000);
    const TestDeviceSnapshot after = device->snapshot();
    QCOMPARE(after.dataPackagesSent, sent);
    QVERIFY(after.output == TestDeviceOutput::Off);
    QVERIFY(!k.isDeviceBusy());
    QVERIFY(!k.data()->currentData.runFlag);
}

void TstKernelRun::damagedAcknowledgementAtTheStartStep_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("requestMode");
    QTest::addColumn<bool>("damaged"); // else another maker's 10-byte packet
    QTest::newRow("run, damaged") << QByteArray("runVistrelStep6") << false << true;
    QTest::newRow("request-mode run, damaged") << QByteArray("runVistrelStep51") << true << true;
    QTest::newRow("ADC run, damaged") << QByteArray("runAdcDataStep4") << false << true;
    QTest::newRow("run, a Simrad packet") << QByteArray("runVistrelStep6") << false << false;
    QTest::newRow("ADC run, a Simrad packet") << QByteArray("runAdcDataStep4") << false << false;
}

// The acknowledgement step itself tells a damaged acknowledgement (a device frame's header,
// its sum wrong), which ends the start at once, from another maker's packet of the same size,
// which is data of a device already streaming.
void TstKernelRun::damagedAcknowledgementAtTheStartStep()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, requestMode);
    QFETCH(bool, damaged);
    const bool adc = step.startsWith("runAdc");
    TestDeviceHost *device = host(Transport::Tcp);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 13);
    k.settings()->setU8(ParamOffset::outputMode, requestMode ? 1 : 0);
    const quint8 startCode = adc ? 0x06 : requestMode ? PKernel::requestStartCommand() : k.startCommand(P_OutputDataFormat(13));
    QString error;
    QVERIFY2(addFault(*device, QStringLiteral("0x%1:silence").arg(startCode, 2, 16, QLatin1Char('0')), &error),
             qPrintable(error));
    RunLog log(k);
    QVERIFY(k.openDevice());
    if (adc)
        k.runAdcData();
    else
        k.runVistrel();
    QVERIFY(device->waitForCommand(startCode, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(k.isStepArmed() && k.lastCommandChecksum() != 0, 2000);
    QByteArray frame;
    if (damaged) {
        frame = QByteArray::fromHex("AA5501000800");
        frame.append(char(k.lastCommandChecksum() & 0xFF)).append(char(k.lastCommandChecksum() >> 8));
        quint16 sum = 0;
        for (int i = 2; i < 8; ++i)
            sum += quint8(frame.at(i));
        ++sum;
        frame.append(char(sum & 0xFF)).append(char(sum >> 8));
    } else {
        frame = QByteArray::fromHex("90900102030405060708");
    }
    QVERIFY(QMetaObject::invokeMethod(&k, step.constData(), Qt::DirectConnection, Q_ARG(QByteArray, frame)));
    if (!damaged) {
        QVERIFY(!log.started);
        QVERIFY(k.isStepArmed());
        k.runStop();
        k.closeDevice();
        return;
    }
    // At once, not at the acknowledgement's time-out.
    QVERIFY(log.started);
    QVERIFY(!log.startResult);
    QVERIFY(!k.isStepArmed());
    QCOMPARE(k.linkFailure(), QStringLiteral("Damaged acknowledgement from 127.0.0.1 port %1: its checksum is wrong")
                                  .arg(device->port()));
    QTRY_VERIFY_WITH_TIMEOUT(device->snapshot().commands.lastIndexOf(0xFE)
                                 > device->snapshot().commands.lastIndexOf(startCode),
                             3000);
    k.closeDevice();
}

// --- recording ---------------------------------------------------------------------------------

void TstKernelRun::recording_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("write");
    // The item bytes of user-defined data as the test gives them; empty: the device fills the
    // items of its list itself.
    QTest::addColumn<QByteArray>("uddItems");
    const QByteArray given = QByteArray::fromHex("393083FFFA00");
    QTest::newRow("tcp frames, Write on") << Transport::Tcp << 13 << true << given;
    QTest::newRow("tcp frames, Write off") << Transport::Tcp << 13 << false << given;
    QTest::newRow("tcp user-defined data, Write on") << Transport::Tcp << 46 << true << given;
    QTest::newRow("tcp user-defined data of the device's items, Write on") << Transport::Tcp << 46 << true
                                                                          << QByteArray();
    QTest::newRow("tcp selectable packet, Write on") << Transport::Tcp << 74 << true << given;
    QTest::newRow("tcp PRDID sentence, Write on") << Transport::Tcp << 50 << true << given;
    QTest::newRow("pty frames, Write on") << Transport::Pty << 13 << true << given;
    QTest::newRow("pty PRDID sentence, Write on") << Transport::Pty << 50 << true << given;
}

void TstKernelRun::recording()
{
    QFETCH(Transport, transport);
    QFETCH(int, format);
    QFETCH(bool, write);
    QFETCH(QByteArray, uddItems);
    const int samples = 5;

    TestDeviceHost *device = host(transport);
    device->configure([uddItems](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setUddList(QByteArray(1, char(7)));
        e.setUddItemBytes(uddItems);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xA8);
    k.setRecordingAllowed(true);
    const QString base = m_dir.filePath(QStringLiteral("rec%1-%2-%3")
                                            .arg(format)
                                            .arg(write)
                                            .arg(transport == Transport::Tcp ? "tcp" : "pty"));
    k.data()->chooseRecordBaseName(base);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);
    QVERIFY(QTest::qWaitFor([&] { return log.reports.size() == 1; }, 2000));
    // Write is switched during the run: the stop at the start of the chain clears it.
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::writeData)), 0);
    k.setWriteData(write);
    device->emitData(samples);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() == samples; }, 3000));
    k.runStop();
    QVERIFY(!k.data()->recordFile.isOpen());
    QVERIFY(!k.data()->rawPacketFile.isOpen());

    if (!write) {
        QVERIFY(!QFile::exists(base + ".bin"));
        QVERIFY(!QFile::exists(base + ".prm"));
        QCOMPARE(int(k.data()->currentData.recordsWritten), 0);
        k.closeDevice();
        return;
    }
    // What the device sent, rebuilt from its generator: sample i carries counter i.
    QByteArray expected;
    QByteArray raw;
    for (int i = 0; i < samples; ++i) {
        TestDeviceGenerator::Context c;
        c.counter = quint32(i);
        c.randomSeed = 1; // the device's own seed
        if (format == 13)
            expected += TestDeviceGenerator::framePayload(13, 92, c);
        else if (format == 46 && !uddItems.isEmpty())
            expected += QByteArray::fromHex("0107") + uddItems;
        else if (format == 46)
            // Item 7 (heading, pitch, roll) is 6 bytes: the device's seeded bytes of sample i.
            expected += QByteArray::fromHex("0107") + TestDeviceGenerator::randomBytes(c, 6);
        else if (format == 74)
            expected += char(0xA8) + TestDeviceGenerator::framePayload(74, 12, c);
        else if (format == 50)
            raw += TestDeviceGenerator::prdid(c.values);
    }
    const QByteArray bin = fileBytes(base + ".bin");
    QCOMPARE(int(k.data()->currentData.recordsWritten), samples);
    if (format == 50) {
        // Five 12-byte records: pitch -125, roll 250, heading 12345 (int32 x100 each).
        QCOMPARE(bin.size(), 50 + samples * 12);
        QCOMPARE(bin.mid(50, 12).toHex(), QByteArray("83ffffff" "fa000000" "39300000"));
        QCOMPARE(fileBytes(base + ".prdid"), raw);
    } else {
        QCOMPARE(bin.size(), 50 + expected.size());
        QCOMPARE(bin.mid(50), expected);
    }
    // The parameter file beside it: the data parameters as the recording opened.
    const QByteArray prm = fileBytes(base + ".prm");
    QCOMPARE(prm.size(), int(kParamImageSize));
    QCOMPARE(int(quint8(prm.at(ParamOffset::outputDataFormat))), format);
    k.closeDevice();

    // Read back by the one recording reader, as a replay reads it: every record whole and
    // taken by the decoder, as written.
    PParam param;
    QVERIFY(PRecordingReader::loadParameters(base + ".bin", param));
    PData data(&param, nullptr);
    data.curParamChanged();
    data.resetData();
    QFile file(base + ".bin");
    QVERIFY(file.open(QIODevice::ReadOnly));
    PRecordingReader reader(data);
    QVERIFY2(reader.open(file), qPrintable(reader.errorString()));
    QByteArray read;
    int taken = 0;
    while (reader.next()) {
        taken += reader.taken() ? 1 : 0;
        read += reader.record();
    }
    QVERIFY2(!reader.failed(), qPrintable(reader.errorString()));
    QCOMPARE(taken, samples);
    QCOMPARE(read, bin.mid(50));
}

void TstKernelRun::recordLimitEndsRun()
{
    // f_out 10 and a run of 2 s: the twentieth record ends the run in the same routing call, and
    // the packages the device still sends after the stop send no further stop.
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(10);
        e.setManualPacing(true);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 6);
    k.settings()->setI32(ParamOffset::runDuration, 2);
    k.setRecordingAllowed(true);
    const QString base = m_dir.filePath(QStringLiteral("limit"));
    k.data()->chooseRecordBaseName(base);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(QTest::qWaitFor([&] { return log.reports.size() == 1; }, 30000));
    // Imitating beside the run, at a period that sends nothing more while the case runs.
    PAidingDataImitator imitator(&k);
    imitator.setInterval(600000);
    imitator.start();
    // The lingering belongs to the stop that ends the run, not to the one the run starts with:
    // packages lingering after that one would arrive during the run on a slow machine and be
    // counted as its records.
    device->addFault(TestDeviceFault::forCode(0xFE, TestDeviceFault::Action::Linger, 1, 5));
    QCOMPARE(int(k.dataParams()->u16(ParamOffset::f_out)), 10);
    k.setWriteData(true);
    device->emitData(19);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() == 19; }, 30000));
    QCOMPARE(log.stops, 0);
    QVERIFY(k.data()->currentData.runFlag);
    device->emitData(1);
    QVERIFY(QTest::qWaitFor([&] { return log.stops == 1; }, 30000));
    QCOMPARE(log.samples.size(), 20);
    QVERIFY(!k.data()->currentData.runFlag);
    // The imitation ends with the run the decoder ended.
    QVERIFY(!imitator.isRunning());
    QCOMPARE(fileBytes(base + ".bin").size(), 50 + 20 * 16);
    QVERIFY(device->waitForCommand(0xFE, 2000, 2));
    // The device lingers with five more packages after the stop.
    QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return s.faultsApplied >= 1; }, 2000));
    QTest::qWait(800);
    QCOMPARE(device->count(0xFE), 2);
    QCOMPARE(log.stops, 1);
    QCOMPARE(log.samples.size(), 20);
    k.closeDevice();
}

// --- request mode ------------------------------------------------------------------------------

void TstKernelRun::requestMode_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("pollCode");
    QTest::addColumn<int>("minPolls");
    QTest::addColumn<int>("maxPolls");
    // Format 12: the slow-data word cycles through slots 0 to 6, so after the eighth package
    // the mask before the current word is complete; each answer later than 20 ms costs one
    // poll more, which a loaded machine may see.
    QTest::newRow("polled format 12") << 12 << 0x51 << 8 << 12;
    QTest::newRow("format 13 polls once") << 13 << 0x52 << 1 << 1;
}

void TstKernelRun::requestMode()
{
    QFETCH(int, format);
    QFETCH(int, pollCode);
    QFETCH(int, minPolls);
    QFETCH(int, maxPolls);

    TestDeviceHost *device = host(Transport::Tcp);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    k.settings()->setU8(ParamOffset::outputMode, 1);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);
    QCOMPARE(device->count(0xC1), 1);
    QCOMPARE(device->count(pollCode), 0);
    QVERIFY(QTest::qWaitFor([&] { return log.reports.size() == 1; }, 2000));
    QVERIFY(QTest::qWaitFor([&] { return device->count(pollCode) >= minPolls; }, 2000));
    QTest::qWait(300);
    const int polls = device->count(pollCode);
    QVERIFY2(polls >= minPolls && polls <= maxPolls, qPrintable(QString::number(polls)));
    QVERIFY(!k.isStepArmed());
    QCOMPARE(log.samples.size(), polls);
    // One more poll on request.
    k.runVistrelRequest();
    QVERIFY(device->waitForCommand(pollCode, 1000, polls + 1));
    k.runStop();
    k.closeDevice();
}

namespace {

enum class StopAt {
    SecondPoll,      // polling, the device's slow data never complete
    Acknowledgement, // from the start's completion, the report right behind the acknowledgement
    ReportHalfRead,  // the report's first pieces are in, the rest comes during the stop's wait
    ParameterRead,   // the run's start still on its way
    LinkGone,        // polling, when the device has closed the link; the link then opened again
    Imitator,        // polling, the aiding-data imitator sending the run's start command every 50 ms
    GetBitInWait,    // polling, a built-in test asked from a timer during the stop's wait
    OtherSender      // polling, a window's timer writing on the link during the stop's wait
};

} // namespace

Q_DECLARE_METATYPE(StopAt)

void TstKernelRun::stopAsksForNothingMore_data()
{
    QTest::addColumn<StopAt>("stopAt");
    QTest::addColumn<bool>("adc");
    QTest::newRow("polled format 12 stopped after its second poll") << StopAt::SecondPoll << false;
    QTest::newRow("stopped at the start's acknowledgement") << StopAt::Acknowledgement << false;
    QTest::newRow("stopped with the report half read") << StopAt::ReportHalfRead << false;
    QTest::newRow("stopped during the start's parameter read") << StopAt::ParameterRead << false;
    QTest::newRow("ADC run stopped during its parameter read") << StopAt::ParameterRead << true;
    QTest::newRow("polled format 12 stopped after its link was closed") << StopAt::LinkGone << false;
    QTest::newRow("polled format 12 stopped with the imitator's requests at 50 ms") << StopAt::Imitator << false;
    QTest::newRow("polled format 12 asked for its BIT during the stop's wait") << StopAt::GetBitInWait << false;
    QTest::newRow("polled format 12 written to by a timer during the stop's wait") << StopAt::OtherSender << false;
}

// A request-mode run of a polled format asks the device for each sample with the format's start
// command, which the device takes as a start of its output once it was told to stop. Whenever
// the stop comes, nothing follows its command but another stop: the device stays off, and the
// stop is not held up by answers to polls.
void TstKernelRun::stopAsksForNothingMore()
{
    QFETCH(StopAt, stopAt);
    QFETCH(bool, adc);
    const int format = 12;
    const quint8 poll = 0x51;

    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([stopAt](TestDeviceEngine &e) {
        // One slow-data slot for ever: the record's slow data never complete, so the run would
        // poll for as long as it is on.
        e.setPayload(format, QByteArray(94, '\0'));
        if (stopAt == StopAt::Acknowledgement)
            e.setReportDelay(0);
    });
    if (stopAt == StopAt::ReportHalfRead) {
        QString error;
        QVERIFY2(addFault(*device, QStringLiteral("report:split=10,40"), &error), qPrintable(error));
    }
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    k.settings()->setU8(ParamOffset::outputMode, 1);
    RunLog log(k);
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    // The imitator's own timer is not the kernel's step: its ticks fall in the stop's wait.
    PAidingDataImitator imitator(&k);
    imitator.setRequest(true);
    imitator.setInterval(50);
    bool askedWhileStopping = false;
    int bitResults = 0;
    QObject::connect(&k, &PKernel::completeRunGetBit, &k, [&bitResults](bool) { ++bitResults; });

    int commandsBefore = -1;
    qint64 stopMs = -1;
    bool stopSent = false;
    QObject::connect(&k, &PKernel::completeRunStop, &k, [&stopSent](bool ok) { stopSent = ok; });
    auto stop = [&] {
        commandsBefore = int(device->commands().size());
        QElapsedTimer clock;
        clock.start();
        k.runStop();
        stopMs = clock.elapsed();
    };
    if (stopAt == StopAt::Acknowledgement)
        QObject::connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &k, [&](bool ok) {
            if (ok)
                stop();
        });
    QVERIFY(k.openDevice());
    if (adc)
        k.runAdcData();
    else
        k.runVistrel();
    switch (stopAt) {
    case StopAt::SecondPoll:
        QVERIFY(device->waitForCommand(poll, 5000, 2));
        stop();
        break;
    case StopAt::Imitator: {
        QVERIFY(device->waitForCommand(poll, 5000, 2));
        const int polls = device->count(poll);
        imitator.start();
        QVERIFY(device->waitForCommand(poll, 5000, polls + 2));
        stop();
        QVERIFY(!imitator.isRunning());
        break;
    }
    case StopAt::GetBitInWait:
        QVERIFY(device->waitForCommand(poll, 5000, 2));
        // Queued now, run by the first turn of the stop's nested wait.
        QTimer::singleShot(0, &k, [&] {
            askedWhileStopping = k.isStopping();
            k.runGetBit();
        });
        stop();
        QVERIFY(askedWhileStopping);
        // Refused at once, not left waiting for a reply that was never asked for.
        QCOMPARE(bitResults, 1);
        break;
    case StopAt::OtherSender: {
        QVERIFY(device->waitForCommand(poll, 5000, 2));
        bool commandSent = true;
        bool frameSent = true;
        QTimer::singleShot(0, &k, [&] {
            askedWhileStopping = k.isStopping();
            CommunicationDevice *link = k.device();
            const QByteArray frame = QByteArray::fromHex("aa5501620700006a00");
            frameSent = link->writeRaw(frame.constData(), int(frame.size()));
            commandSent = link->sendCommand(k.currentStartCommand());
        });
        stop();
        QVERIFY(askedWhileStopping);
        // Refused, and said so to the caller.
        QVERIFY(!commandSent);
        QVERIFY(!frameSent);
        // Once the stop is over the link takes what it is given again.
        QVERIFY(!k.device()->stopOnly);
        break;
    }
    case StopAt::Acknowledgement:
        QVERIFY(QTest::qWaitFor([&] { return stopMs >= 0; }, 5000));
        break;
    case StopAt::ReportHalfRead:
        QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return s.reportsSent == 1; }, 5000));
        QVERIFY(log.reports.isEmpty());
        stop();
        break;
    case StopAt::ParameterRead:
        QVERIFY(device->waitForCommand(0x0B, 5000));
        stop();
        QVERIFY(!log.started);
        break;
    case StopAt::LinkGone:
        QVERIFY(device->waitForCommand(poll, 5000, 2));
        device->dropClient();
        QVERIFY(QTest::qWaitFor([&] { return !k.isDeviceConnected(); }, 5000));
        stop();
        QVERIFY(!stopSent);
        // Whoever opens the link again starts afresh: nothing of the old run follows on it.
        QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 5000));
        commandsBefore = int(device->commands().size());
        QVERIFY(k.openDevice());
        QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, 5000));
        break;
    }
    QVERIFY(!k.data()->currentData.runFlag);
    if (stopAt == StopAt::LinkGone) {
        QVERIFY(!device->waitFor(
            [commandsBefore](const TestDeviceSnapshot &s) { return s.commands.size() > commandsBefore; }, 500));
        QCOMPARE(device->snapshot().output, TestDeviceOutput::Off);
        QVERIFY(!k.isStepArmed());
        QVERIFY2(stopMs < 900, qPrintable(QString::number(stopMs)));
        k.closeDevice();
        return;
    }
    QVERIFY(stopSent);

    // After the stop's command only another stop may go out (a package that still comes ends
    // the run again); polls would come every 40 ms, a start within its settling pause.
    auto afterStop = [commandsBefore](const TestDeviceSnapshot &s) {
        const QList<quint8> &c = s.commands;
        const qsizetype at = c.indexOf(quint8(0xFE), commandsBefore);
        QList<quint8> behind;
        for (qsizetype i = at < 0 ? c.size() : at + 1; i < c.size(); ++i)
            if (c.at(i) != 0xFE)
                behind << c.at(i);
        return behind;
    };
    QVERIFY(device->waitFor(
        [commandsBefore](const TestDeviceSnapshot &s) { return s.commands.indexOf(quint8(0xFE), commandsBefore) >= 0; },
        2000));
    device->waitFor([&](const TestDeviceSnapshot &s) { return !afterStop(s).isEmpty(); }, 500);
    const TestDeviceSnapshot seen = device->snapshot();
    QCOMPARE(seen.commands.indexOf(quint8(0xFE), commandsBefore) >= 0, true);
    QCOMPARE(afterStop(seen), QList<quint8>());
    QCOMPARE(seen.output, TestDeviceOutput::Off);
    if (stopAt == StopAt::ParameterRead)
        QCOMPARE(seen.count(adc ? 0x06 : 0xC1), 0);
    QVERIFY(!k.isStepArmed());
    // The stop waits for a quiet line (100 ms, at most a second); a device that is not asked
    // for anything goes quiet at once. The bound leaves a loaded machine room.
    QVERIFY2(stopMs < 900, qPrintable(QString::number(stopMs)));
    k.closeDevice();
}

void TstKernelRun::fire()
{
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 6);
    RunLog log(k);
    QVERIFY(startRun(k, log));
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() >= 2; }, 2000));
    const int before = log.samples.size();
    k.runVistrelFire(300, 10.0, 20.0, 30.0);
    QVERIFY(QTest::qWaitFor([&] { return log.fires == 1; }, 2000));
    QVERIFY(log.fireResult);
    // Samples went on during the measurement, and their mean is the device's attitude.
    QVERIFY(log.samples.size() >= before + 5);
    const P_FireRecord snapshot = k.data()->testSnapshot;
    const int number = snapshot.number;
    const float targetHeading = snapshot.targetHeading;
    const float targetRoll = snapshot.targetRoll;
    QCOMPARE(number, 1);
    QCOMPARE(targetHeading, 10.0f);
    QCOMPARE(targetRoll, 30.0f);
    QVERIFY(near(k.data()->historyMeanData.heading, 123.45, 1e-9));
    k.runStop();
    k.runVistrelFire(50, 1.0, 2.0, 3.0);
    QVERIFY(QTest::qWaitFor([&] { return log.fires == 2; }, 1000));
    QVERIFY(!log.fireResult);
    k.closeDevice();
}

// --- the ADC data run -------------------------------------------------------------------------

void TstKernelRun::adcRun_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<bool>("write");
    QTest::newRow("tcp, Write on") << Transport::Tcp << true;
    QTest::newRow("tcp, Write off") << Transport::Tcp << false;
    QTest::newRow("pty, Write on") << Transport::Pty << true;
}

void TstKernelRun::adcRun()
{
    QFETCH(Transport, transport);
    QFETCH(bool, write);
    const int samples = 4;

    TestDeviceHost *device = host(transport);
    device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.addFault(TestDeviceFault::make(TestDeviceFault::Selector::Ack, TestDeviceFault::Action::Noise, 1, 12, 0));
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.data()->resetData();
    k.setRecordingAllowed(true);
    const QString base = m_dir.filePath(QStringLiteral("adc-%1-%2").arg(write).arg(int(transport)));
    k.data()->chooseRecordBaseName(base);
    RunLog log(k);
    QVERIFY(k.openDevice());
    if (transport == Transport::Pty)
        QVERIFY(waitForHost(*device));
    k.runAdcData();
    QVERIFY(QTest::qWaitFor([&] { return log.started; }, 5000));
    QVERIFY(log.startResult);
    QCOMPARE(device->count(0x06), 1);
    k.setWriteData(write);
    device->emitData(samples);
    QVERIFY(QTest::qWaitFor([&] { return log.adcSamples.size() == samples; }, 3000));
    // Frame 3 carries counter 3 in its first word and bytes 4..21 equal to their offsets.
    const P_Data &last = log.adcSamples.last();
    QCOMPARE(int(last.rawGyro[0]), 3);
    QCOMPARE(int(last.rawGyro[1]), 0);
    QCOMPARE(int(last.rawGyro[2]), 0x0504);
    QCOMPARE(int(last.rawAcc[0]), 0x0706);
    // A valid frame of 31 bytes is dropped without a sample.
    const quint32 packets = k.data()->currentData.packetCount;
    k.commandsReader()->receiveData(testdevice::makeFrame(0x01, 0x06, QByteArray(23, '\x01')));
    QCOMPARE(k.data()->currentData.packetCount, packets);
    k.runStop();
    if (write) {
        QByteArray expected;
        for (int i = 0; i < samples; ++i)
            expected += TestDeviceGenerator::adcFrame(0x06, quint32(i)).mid(6, 22);
        QCOMPARE(fileBytes(base + ".dat"), expected);
        QVERIFY(QFile::exists(base + ".prm"));
    } else {
        QVERIFY(!QFile::exists(base + ".dat"));
    }
    k.closeDevice();
}

void TstKernelRun::adcRecordLimit()
{
    // f_out 2 and a run of 2 s: the fourth ADC record ends the run in the same call; the frames
    // that follow are neither decoded nor answered with another stop.
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(2);
        e.setManualPacing(true);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setI32(ParamOffset::runDuration, 2);
    k.data()->resetData();
    k.setRecordingAllowed(true);
    const QString base = m_dir.filePath(QStringLiteral("adc-limit"));
    k.data()->chooseRecordBaseName(base);
    RunLog log(k);
    QVERIFY(k.openDevice());
    k.runAdcData();
    QVERIFY(QTest::qWaitFor([&] { return log.started; }, 5000));
    QVERIFY(log.startResult);
    k.setWriteData(true);
    device->emitData(6);
    QVERIFY(QTest::qWaitFor([&] { return log.stops == 1; }, 3000));
    QVERIFY(device->waitForCommand(0xFE, 2000, 2));
    QTest::qWait(200);
    QCOMPARE(log.stops, 1);
    QCOMPARE(device->count(0xFE), 2);
    QCOMPARE(log.adcSamples.size(), 4);
    QCOMPARE(int(k.data()->currentData.packetCount), 4);
    QCOMPARE(fileBytes(base + ".dat").size(), 4 * 22);
    k.closeDevice();
}

// --- the run watch ------------------------------------------------------------------------------

void TstKernelRun::silenceRule_data()
{
    QTest::addColumn<int>("periodMs");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("expectsData");
    QTest::addColumn<int>("quietMs");
    QTest::addColumn<int>("state");
    // Three seconds, or three output periods when they last longer.
    QTest::newRow("100 Hz: 2999 ms is not yet silence") << 10 << false << true << 2999 << int(PRunWatch::Receiving);
    QTest::newRow("100 Hz: 3 s is") << 10 << false << true << 3000 << int(PRunWatch::Silent);
    QTest::newRow("rate unknown: 3 s") << 0 << false << true << 3000 << int(PRunWatch::Silent);
    QTest::newRow("1 Hz: 3 s") << 1000 << false << true << 3000 << int(PRunWatch::Silent);
    QTest::newRow("a package every 1.5 s: 4 s is not yet") << 1500 << false << true << 4000
                                                          << int(PRunWatch::Receiving);
    QTest::newRow("a package every 1.5 s: 4.5 s is") << 1500 << false << true << 4500 << int(PRunWatch::Silent);
    QTest::newRow("request mode is never silent") << 10 << false << false << 600000 << int(PRunWatch::Receiving);
    QTest::newRow("a lost link, heard a moment ago") << 10 << true << true << 0 << int(PRunWatch::LinkLost);
    QTest::newRow("a lost link in request mode") << 10 << true << false << 0 << int(PRunWatch::LinkLost);
}

void TstKernelRun::silenceRule()
{
    QFETCH(int, periodMs);
    QFETCH(bool, lost);
    QFETCH(bool, expectsData);
    QFETCH(int, quietMs);
    QFETCH(int, state);
    const int threshold = PRunWatch::silenceThreshold(periodMs);
    QCOMPARE(int(PRunWatch::decide(true, lost, expectsData, quietMs, threshold)), state);
    // No run, nothing to tell.
    QCOMPARE(int(PRunWatch::decide(false, lost, expectsData, quietMs, threshold)), int(PRunWatch::Idle));
}

void TstKernelRun::runWatch_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<bool>("drop");
    QTest::newRow("output run: silent, then heard again") << false << false;
    QTest::newRow("output run: link closed by the device") << false << true;
    QTest::newRow("ADC run: silent, then heard again") << true << false;
}

void TstKernelRun::runWatch()
{
    QFETCH(bool, adc);
    QFETCH(bool, drop);
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setManualPacing(true);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 6);
    // The rule's own three seconds are timed by the end-to-end case of a device going silent.
    k.runWatch()->setThresholdOverride(300);
    RunLog log(k);
    auto heard = [&] { return adc ? log.adcSamples.size() : log.samples.size(); };
    QCOMPARE(int(k.runWatch()->state()), int(PRunWatch::Idle));
    QVERIFY(k.openDevice());
    if (adc)
        k.runAdcData();
    else
        k.runVistrel();
    QVERIFY(QTest::qWaitFor([&] { return log.started; }, 5000));
    QVERIFY(log.startResult);
    if (!adc)
        QVERIFY(QTest::qWaitFor([&] { return log.reports.size() == 1; }, 5000));
    device->emitData(3);
    QVERIFY(QTest::qWaitFor([&] { return heard() == 3; }, 5000));
    const QDateTime lastHeard = QDateTime::currentDateTime();

    if (drop) {
        device->dropClient();
        QTRY_COMPARE_WITH_TIMEOUT(int(k.runWatch()->state()), int(PRunWatch::LinkLost), 5000);
        QCOMPARE(k.runWatch()->statusText(), QStringLiteral("Link to the device lost"));
        QCOMPARE(k.linkFailure(),
                 QStringLiteral("The link to 127.0.0.1 port %1 was closed by the device").arg(device->port()));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(int(k.runWatch()->state()), int(PRunWatch::Silent), 5000);
        // Since the last package, which came before the test looked at the clock.
        const QDateTime since = k.runWatch()->lastDataTime();
        QVERIFY2(since <= lastHeard.addMSecs(100) && since >= lastHeard.addSecs(-5), qPrintable(since.toString()));
        QCOMPARE(k.runWatch()->statusText(),
                 QStringLiteral("No data from the device since %1").arg(since.toString(QStringLiteral("hh:mm:ss"))));
        // Data again: the time of the last one moves on.
        device->emitData(1);
        QVERIFY(QTest::qWaitFor([&] { return heard() == 4; }, 5000));
        QVERIFY(k.runWatch()->lastDataTime() > since);
    }
    // The watch only tells: the run goes on until it is stopped.
    QVERIFY(k.data()->currentData.runFlag);
    k.runStop();
    QCOMPARE(int(k.runWatch()->state()), int(PRunWatch::Idle));
    QCOMPARE(k.runWatch()->statusText(), QString());
    k.closeDevice();
}

void TstKernelRun::failingCheckRule_data()
{
    QTest::addColumn<bool>("expectsData");
    QTest::addColumn<int>("quietMs"); // since anything was heard
    QTest::addColumn<int>("badMs");   // since a package last passed its check
    QTest::addColumn<bool>("failed"); // packages failed their check since then
    QTest::addColumn<int>("state");
    QTest::newRow("failing for 3 s") << true << 10 << 3000 << true << int(PRunWatch::FailingCheck);
    QTest::newRow("failing for 2999 ms") << true << 10 << 2999 << true << int(PRunWatch::Receiving);
    QTest::newRow("none failed") << true << 10 << 3000 << false << int(PRunWatch::Receiving);
    QTest::newRow("failing, then nothing at all") << true << 3000 << 5000 << true << int(PRunWatch::Silent);
    QTest::newRow("failing in request mode") << false << 10 << 3000 << true << int(PRunWatch::FailingCheck);
    QTest::newRow("request mode, quiet after failures") << false << 3000 << 5000 << true << int(PRunWatch::Receiving);
}

void TstKernelRun::failingCheckRule()
{
    QFETCH(bool, expectsData);
    QFETCH(int, quietMs);
    QFETCH(int, badMs);
    QFETCH(bool, failed);
    QFETCH(int, state);
    const int threshold = PRunWatch::silenceThreshold(10);
    QCOMPARE(int(PRunWatch::decide(true, false, expectsData, quietMs, badMs, failed, threshold)), state);
    QCOMPARE(int(PRunWatch::decide(true, true, expectsData, quietMs, badMs, failed, threshold)),
             int(PRunWatch::LinkLost));
}

void TstKernelRun::dataFailingTheirCheck_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("param");
    QTest::newRow("frames failing their sum") << int(Fault::Action::GarbledSum) << 0;
    // Every frame cut after its length word's first byte: bytes that make no frame, and none
    // that fails its sum for tens of seconds.
    QTest::newRow("bytes making no frames") << int(Fault::Action::Truncate) << 5;
}

// A device that goes on sending data of which no frame passes its check is told apart from one
// that fell silent, for as long as the bytes keep coming, until a good frame comes.
void TstKernelRun::dataFailingTheirCheck()
{
    QFETCH(int, action);
    QFETCH(int, param);
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 6);
    k.runWatch()->setThresholdOverride(300);
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() >= 3; }, 5000));
    device->addFault(Fault::make(Fault::Selector::Data, Fault::Action(action), -1, param));
    QTRY_COMPARE_WITH_TIMEOUT(int(k.runWatch()->state()), int(PRunWatch::FailingCheck), 5000);
    const QDateTime since = k.runWatch()->lastGoodTime();
    QCOMPARE(k.runWatch()->statusText(), QStringLiteral("Data from the device fail their check since %1")
                                             .arg(since.toString(QStringLiteral("hh:mm:ss"))));
    // It stays so while the bytes keep coming.
    QVERIFY(device->waitFor(
        [&](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= log.samples.size() + 40; }, 5000));
    QCOMPARE(int(k.runWatch()->state()), int(PRunWatch::FailingCheck));
    QCOMPARE(k.runWatch()->lastGoodTime(), since);
    // Good frames again: the line goes.
    const qsizetype before = log.samples.size();
    device->configure([](TestDeviceEngine &e) { e.clearFaults(); });
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() > before; }, 5000));
    QCOMPARE(int(k.runWatch()->state()), int(PRunWatch::Receiving));
    QCOMPARE(k.runWatch()->statusText(), QString());
    QVERIFY(k.runWatch()->lastGoodTime() > since);
    k.runStop();
    k.closeDevice();
}

void TstKernelRun::otherKindFrames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("recordSize");
    QTest::newRow("frames of one size") << 13 << 92;
    QTest::newRow("user-defined data") << 46 << 8;
    QTest::newRow("selectable packets") << 74 << 13;
}

// Frames of the right size and sum but of another kind are no records of the run's format:
// counted and told from the first one on, and not recorded.
void TstKernelRun::otherKindFrames()
{
    QFETCH(int, format);
    QFETCH(int, recordSize);
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setUddList(QByteArray(1, char(7)));
        e.setUddItemBytes(QByteArray::fromHex("393083FFFA00"));
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xA8);
    const QString base = m_dir.filePath(QStringLiteral("otherkind%1").arg(format));
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRecording(k, log, base));
    device->emitData(2);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() == 2; }, 3000));
    QCOMPARE(k.runWatch()->statusText(), QString());

    device->addFault(Fault::make(Fault::Selector::Data, Fault::Action::WrongIdentifier, 3, 0x99));
    device->emitData(3);
    QTRY_COMPARE_WITH_TIMEOUT(k.runWatch()->otherKindCount(), quint64(3), 5000);
    const QString told = k.runWatch()->statusText();
    QVERIFY2(told.startsWith(QStringLiteral("Frames of another kind from the device since "))
                 && told.contains(QStringLiteral(" (identifier 0x99")) && told.endsWith(QStringLiteral("): 3 not recorded")),
             qPrintable(told));
    device->emitData(2);
    QVERIFY(QTest::qWaitFor([&] { return log.samples.size() == 4; }, 3000));
    k.runStop();
    QCOMPARE(log.samples.size(), 4);
    QCOMPARE(int(k.data()->currentData.recordsWritten), 4);
    QCOMPARE(fileBytes(base + ".bin").size(), 50 + 4 * recordSize);
    k.closeDevice();
}

// A device that marks every format's frames with the start code it got, answering a format-0
// run in format 13: frames of the run's identifier, another format's size and a good sum are
// told as frames of another kind, with their format, not as data failing their check.
void TstKernelRun::runIdentifierOnAnotherFormat()
{
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setFixedFormat(13);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 0);
    k.runWatch()->setThresholdOverride(300);
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRun(k, log));
    QVERIFY(log.startResult);
    QTRY_VERIFY_WITH_TIMEOUT(k.runWatch()->otherKindCount() >= 20, 5000);
    const QString told = k.runWatch()->statusText();
    QVERIFY2(told.startsWith(QStringLiteral("Frames of another kind from the device since "))
                 && told.contains(QStringLiteral(" (identifier 0x80, output data format 13): ")),
             qPrintable(told));
    QVERIFY(k.runWatch()->state() != PRunWatch::FailingCheck);
    QCOMPARE(log.samples.size(), 0);
    k.runStop();
    k.closeDevice();
}

void TstKernelRun::lineFaultsLoseNoWholeFrame_data()
{
    // For each frame the device sends, the fault rule it goes through ("" for none).
    QTest::addColumn<QStringList>("plan");
    const QString nineNoise = QStringLiteral("data:noise=9,starts");
    const QString cutAt60 = QStringLiteral("data:truncate=60");
    const QString mixedRules[] = {QString(), nineNoise, cutAt60, QString(), QStringLiteral("data:truncate=20"),
                                  QStringLiteral("data:noise=1,starts")};
    QStringList nine, forty, cut, mixed;
    for (int i = 0; i < 40; ++i) {
        nine << (i % 4 == 1 ? nineNoise : QString());
        forty << QStringLiteral("data:noise=40,starts");
        cut << (i % 4 == 1 ? cutAt60 : QString());
        mixed << mixedRules[i % 6];
    }
    QTest::newRow("nine noise bytes with start bytes before some frames") << nine;
    QTest::newRow("forty noise bytes before every frame") << forty;
    QTest::newRow("frames cut short") << cut;
    QTest::newRow("noise and frames cut short") << mixed;
}

// A recorded run through line noise and frames cut short: every frame the device sent whole
// is in the record file, in order, and nothing else.
void TstKernelRun::lineFaultsLoseNoWholeFrame()
{
    QFETCH(QStringList, plan);
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setRandomPayloads(true, 84);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, 13);
    const QString base = m_dir.filePath(QStringLiteral("linefaults%1").arg(QTest::currentDataTag()).remove(' '));
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRecording(k, log, base));
    for (const QString &rule : std::as_const(plan)) {
        if (!rule.isEmpty()) {
            Fault f;
            QString error;
            QVERIFY2(Fault::parse(rule, &f, &error), qPrintable(error));
            device->addFault(f);
        }
        device->emitData(1);
    }
    // Clean frames behind the last fault, so that none is held back by a frame cut short.
    device->emitData(2);
    QVERIFY(device->waitFor([&](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= plan.size() + 2; },
                            5000));
    // What went out whole, from the device's own log.
    const std::pair<QByteArray, int> sent = testfiles::recordsOfWholeFrames(*device, 13);
    const QByteArray &expected = sent.first;
    const int whole = sent.second;
    QVERIFY(whole >= plan.size() / 2);
    QVERIFY2(QTest::qWaitFor([&] { return log.samples.size() >= whole; }, 5000),
             qPrintable(QStringLiteral("%1 of %2 frames sent whole decoded").arg(log.samples.size()).arg(whole)));
    k.runStop();
    QCOMPARE(int(k.data()->currentData.recordsWritten), whole);
    QCOMPARE(fileBytes(base + ".bin").mid(50), expected);
    k.closeDevice();
}

void TstKernelRun::damagedLengthBeforeStop_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("cut");
    QTest::newRow("device frames") << 13 << QStringLiteral("data:truncate=5");
    QTest::newRow("raw-IMU messages") << 45 << QStringLiteral("data:truncate=9");
}

// A recorded run whose last second before Stop holds a frame (a device frame, a NovAtel
// message) cut after its length word's first byte: that word reads on through the next frame's
// bytes, up to 65,535 bytes long. The frames behind it are recorded all the same, every one the
// device sent whole.
void TstKernelRun::damagedLengthBeforeStop()
{
    QFETCH(int, format);
    QFETCH(QString, cut);
    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setRandomPayloads(true, 84);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    const QString base = m_dir.filePath(QStringLiteral("damagedlength%1").arg(format));
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRecording(k, log, base));
    device->emitData(5);
    Fault fault;
    QString error;
    QVERIFY2(Fault::parse(cut, &fault, &error), qPrintable(error));
    device->addFault(fault);
    device->emitData(4);
    QVERIFY(device->waitFor([&](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= 9; }, 5000));
    const std::pair<QByteArray, int> sent = testfiles::recordsOfWholeFrames(*device, format);
    const int whole = sent.second;
    QCOMPARE(whole, 8);
    QVERIFY2(QTest::qWaitFor([&] { return int(k.data()->currentData.recordsWritten) >= whole; }, 5000),
             qPrintable(QStringLiteral("%1 of %2 frames sent whole recorded before the stop")
                            .arg(k.data()->currentData.recordsWritten)
                            .arg(whole)));
    k.runStop();
    QCOMPARE(int(k.data()->currentData.recordsWritten), whole);
    if (format == 13)
        QCOMPARE(fileBytes(base + ".bin").mid(50), sent.first);
    k.closeDevice();
}

void TstKernelRun::sentencesBehindAnOpenStart_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("a frame start claiming 1 KiB") << QByteArray::fromHex("AA5501520004");
    // The start acknowledgement of format 50 (start code 0x45, acknowledged word 0x4C) with its
    // length word's high byte lost: the word then reads 0x4C08, a frame of 19,466 bytes.
    QTest::newRow("a start acknowledgement cut in its length word") << QByteArray::fromHex("AA550100084C005500");
}

// A captured log of sentences behind a frame start that would read on for thousands of bytes:
// each sentence, ending whole and passing its checksum, is routed by the time two more have
// come, not at the end of the log; and the end hands on what is left.
void TstKernelRun::sentencesBehindAnOpenStart()
{
    QFETCH(QByteArray, start);
    const TestDeviceValues values;
    const QByteArray sentence = TestDeviceGenerator::prdid(values);
    QByteArray log;
    for (int i = 0; i < 3; ++i)
        log += sentence;
    log += start;
    PKernelRawDataReader reader;
    reader.data()->resetData();
    reader.data()->currentData.runFlag = 1;
    reader.pushRawData(log);
    QCOMPARE(int(reader.state()), int(PKernelRawDataReader::Routing));
    QCOMPARE(int(reader.data()->currentData.packetCount), 3);
    for (int i = 1; i <= 40; ++i) {
        for (int pos = 0; pos < sentence.size(); pos += 16)
            reader.pushRawData(sentence.mid(pos, 16));
        QVERIFY2(int(reader.data()->currentData.packetCount) >= 3 + i - 2,
                 qPrintable(QStringLiteral("%1 of %2 sentences routed").arg(reader.data()->currentData.packetCount).arg(3 + i)));
    }
    reader.pushRawData(QByteArray());
    QCOMPARE(int(reader.data()->currentData.packetCount), 43);
}

void TstKernelRun::linesHeldAtStop_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("held"); // the parser still holds lines at the stop
    QTest::newRow("TSS1 lines") << 19 << true;
    QTest::newRow("AT_PROVX= lines") << 49 << true;
    // Each pair ends with a heading sentence whose checksum shows it whole, and the line before
    // it with it: the pairs come before the stop.
    QTest::newRow("TSS1 lines and their headings") << 33 << false;
}

// A recorded run whose last lines before Stop come behind a frame start whose length was
// damaged (AA 55 01 52 00 04, a start claiming 1 KiB). Lines that carry no sum cannot show
// themselves whole before the claimed length is read out, so the parser holds them; only the
// stop hands them on. The samples, the records and the raw file hold every line the device sent.
void TstKernelRun::linesHeldAtStop()
{
    QFETCH(int, format);
    QFETCH(bool, held);
    const QByteArray damagedStart = QByteArray::fromHex("AA5501520004");
    // The packages of a few samples before the start, then as many behind it as its claimed
    // 1,024 bytes hold; each sample its own values, so that a line lost or repeated shows.
    const int before = 3;
    QList<QByteArray> packages;
    for (int i = 0, behind = 0;; ++i) {
        TestDeviceGenerator::Context c;
        c.counter = quint32(i);
        c.values.roll = 2.5 + 0.25 * i;
        c.values.heave = 0.01 * i;
        const QByteArray package = TestDeviceGenerator::samplePackages(format, c).join();
        if (i >= before && (behind += int(package.size())) > 1000)
            break;
        packages << package;
    }
    const int all = int(packages.size());
    QVERIFY(all - before >= 8);

    TestDeviceHost *device = host(Transport::Tcp);
    device->configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    prepare(k, *device, format);
    const QString base = m_dir.filePath(QStringLiteral("linesheld%1").arg(format));
    RunLog log(k);
    // A failed check leaves early: the kernel's stop on its way out must not reach the log.
    const auto unwatch = qScopeGuard([&k] { QObject::disconnect(&k, nullptr, nullptr, nullptr); });
    QVERIFY(startRecording(k, log, base));
    qint64 received = 0;
    QObject::connect(k.device(), &CommunicationDevice::received, &k,
                     [&received](const QByteArray &bytes) { received += bytes.size(); });
    auto send = [device, format](const QByteArray &bytes) {
        device->configure([format, bytes](TestDeviceEngine &e) {
            e.setPayload(format, bytes);
            e.emitData(1);
        });
    };
    for (int i = 0; i < before; ++i)
        send(packages.at(i));
    QVERIFY(QTest::qWaitFor([&] { return int(k.data()->currentData.packetCount) == before; }, 5000));
    send(damagedStart);
    for (int i = before; i < all; ++i)
        send(packages.at(i));
    // Every byte is in the kernel's hands before the stop.
    const qint64 sent = damagedStart.size() + packages.join().size();
    QVERIFY(QTest::qWaitFor([&] { return received >= sent; }, 5000));
    QCoreApplication::processEvents();
    if (held)
        QVERIFY2(int(k.data()->currentData.packetCount) < all,
                 "no line held behind the start: nothing is left for the stop to hand on");
    else
        QCOMPARE(int(k.data()->currentData.packetCount), all);

    k.runStop();
    QCOMPARE(int(k.data()->currentData.packetCount), all);
    QCOMPARE(int(log.samples.size()), all);
    QCOMPARE(int(k.data()->currentData.recordsWritten), all);
    QCOMPARE(fileBytes(base + "." + odfRawExtension(format)), packages.join());
    QCOMPARE(fileBytes(base + ".bin").size(), 50 + all * findOutputDataFormat(format)->recordSize);
    k.closeDevice();
}

TELV_SHARDED_GUILESS_MAIN(TstKernelRun)
#include "tst_kernelrun.moc"
