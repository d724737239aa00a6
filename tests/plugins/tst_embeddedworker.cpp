#include "plugins/common/tmui.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "plugins/embedded/embresponse.h"
#include "plugins/embedded/tclbsharedstate.h"
#include "plugins/embedded/tfieldcalibrationthread.h"
#include "tests/plugins/embeddedfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QtTest>

#include <limits>

#include <memory>

// The device-run calibration worker against the test device on a pseudo-terminal: the single
// exchanges, the five kinds of run with their button sets and status texts, the Zone 3D
// record, and the failures.

using namespace embeddedfixture;
using S = TClbSharedState;

namespace {

constexpr quint32 kBaud = 115200;
constexpr int kLong = 30000;
// A device that never answers costs every try this long: no answer can come late, so the
// waits need not be the half second an answering device is given.
constexpr quint32 kSilentWaitMs = 100;
// The run's own pauses (200 ms after the port opened, 100 ms after a position) and its 100 ms
// poll steps, in the cases that do not time them: getReadsTheState and run2D2T keep them.
constexpr int kPauseBoundMs = 10;

const float kTm[9] = {1.0f, 0.5f, -0.25f, 0.0f, 2.0f, 0.125f, -1.5f, 0.0f, 0.75f};
const float kHm0[3] = {12.5f, -3.25f, 0.125f};

quint16 mask(std::initializer_list<int> slots_)
{
    quint16 m = 0;
    for (int s : slots_)
        m |= quint16(1u << s);
    return m;
}

const quint16 kIdle = mask({S::slotGet, S::slotClear, S::slotRead, S::slotStart, S::slotPreferences});

TKRYStartClbPayload payload(quint16 seconds)
{
    TKRYStartClbPayload p{};
    p.RefAzimuth = 94.5f;
    p.AccumulationTime = seconds;
    const float c[4] = {50.5f, 30.25f, 150.0f, 2021.0f};
    std::memcpy(p.Coordinates, c, sizeof c);
    return p;
}

struct Rig {
    TestDeviceHost device{TestDeviceHost::Transport::Pty};
    TClbSharedState shared;
    QStringList texts;
    std::unique_ptr<TFieldCalibrationThread> worker;
    quint32 baud = kBaud;

    Rig()
    {
        const TMUI mui;
        texts = QStringList(mui.Text.begin(), mui.Text.end());
    }
    ~Rig()
    {
        if (worker) {
            worker->DoExitClb.store(true);
            worker->requestInterruption();
            worker->wait();
        }
    }
    bool start()
    {
        if (!device.start())
            return false;
        device.configure([](TestDeviceEngine &e) {
            e.setCalibrationTimes(kAlignMs, kAccumulateMs);
            e.setCalibrationResult(stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        });
        return true;
    }
    void run(P_EmbClbType kind, quint16 seconds = 5, const QString &port = QString())
    {
        worker = std::make_unique<TFieldCalibrationThread>(
            kind, payload(seconds), baud, port.isEmpty() ? QStringLiteral("\\\\.\\") + device.slaveName() : port,
            &shared, texts);
        worker->start();
    }
    // The worker's last store says its run is over, everything it wrote before ordered ahead.
    bool ended(int ms = kLong)
    {
        return QTest::qWaitFor([this] { return !worker->Init() && worker->isFinished(); }, ms);
    }
    // The run enables a state's buttons just before it shows the state's text, so a case that
    // waited for the buttons waits for the text as well.
    bool buttons(quint16 m, int ms = kLong)
    {
        return QTest::qWaitFor([&] { return shared.ButtonsMask() == m; }, ms);
    }
    // What the window does on a click of Next, StopRun, Finish, Accept or Exit.
    void click(std::atomic<bool> TFieldCalibrationThread::*flag)
    {
        shared.SetButtonsEnabled({});
        (worker.get()->*flag).store(true);
    }
    bool takeState(TClbStatePayload &s, bool &usedPts, int ms = kLong)
    {
        return QTest::qWaitFor([&] { return shared.TakeState(s, usedPts); }, ms);
    }
    bool takePosition(TClbPositionPayload &p, int ms = kLong)
    {
        return QTest::qWaitFor([&] { return shared.TakePosition(p); }, ms);
    }
};

QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

} // namespace

class TstEmbeddedWorker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accumTimeCoeff_data();
    void accumTimeCoeff();
    void zoneFileNames();

    void getReadsTheState();
    void clear_data();
    void clear();
    void readGivesTheRawPoints();
    void readEndsWhenTheFrameStopsComing();
    void portThatDoesNotOpen_data();
    void portThatDoesNotOpen();
    void getAgainstASilentDevice();
    void commandsToAStreamingDevice_data();
    void commandsToAStreamingDevice();
    void startAcknowledgement_data();
    void startAcknowledgement();

    void statesOfARun_data();
    void statesOfARun();
    void deviceRunAcceptOrRefuse_data();
    void deviceRunAcceptOrRefuse();
    void deviceFailedResultRefused_data();
    void deviceFailedResultRefused();
    void exitWhileAccumulating();
    void run2D2T();
    void zone3DRecord();
    void zone3DStoppedPositionWithoutAnswer();
    void zone3DPositionThatCameWholeIsKept_data();
    void zone3DPositionThatCameWholeIsKept();
    void replyInPieces_data();
    void replyInPieces();
    void replyBesideOtherBytes_data();
    void replyBesideOtherBytes();
    void replyThatStopsIsSaid_data();
    void replyThatStopsIsSaid();
    void stepThatEndsSaysWhy_data();
    void stepThatEndsSaysWhy();
    void frameBehindACutAlignmentIsKept_data();
    void frameBehindACutAlignmentIsKept();
    void triesAreSaidAndExitEndsThem_data();
    void triesAreSaidAndExitEndsThem();
    void staleStopRunEndsNoPosition_data();
    void staleStopRunEndsNoPosition();
    void interruptionEndsARunWithAStop();
};

void TstEmbeddedWorker::init()
{
    // An answering device is waited for as the link waits (3 s a try): a machine busy with
    // other work may hold its replies back for seconds. The cases of a silent device cut the
    // wait to kSilentWaitMs themselves.
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(kPauseBoundMs);
}

void TstEmbeddedWorker::cleanup()
{
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(0);
    QLocale::setDefault(QLocale::c());
}

void TstEmbeddedWorker::accumTimeCoeff_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("coeff");
    QTest::newRow("0") << 0 << 80;
    QTest::newRow("5") << 5 << 80;
    QTest::newRow("6") << 6 << 90;
    QTest::newRow("30") << 30 << 90;
    QTest::newRow("31") << 31 << 95;
    QTest::newRow("60") << 60 << 95;
    QTest::newRow("61") << 61 << 98;
    QTest::newRow("65535") << 65535 << 98;
}

void TstEmbeddedWorker::accumTimeCoeff()
{
    QFETCH(int, seconds);
    QFETCH(int, coeff);
    QCOMPARE(int(TFieldCalibrationThread::GetAccumTimeCoeff(quint16(seconds))), coeff);
}

void TstEmbeddedWorker::zoneFileNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 2));
    const QString first = TFieldCalibrationThread::ZoneFilePath(folder, when);
    QCOMPARE(first, folder + QStringLiteral("EmbZoneClb-2024-03-07-09-05-02.csv"));
    // Two runs ending in the same second keep both records.
    for (const QString &suffix : {QStringLiteral(""), QStringLiteral("-2")}) {
        QFile f(folder + QStringLiteral("EmbZoneClb-2024-03-07-09-05-02") + suffix + QStringLiteral(".csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(TFieldCalibrationThread::ZoneFilePath(folder, when),
             folder + QStringLiteral("EmbZoneClb-2024-03-07-09-05-02-3.csv"));
}

void TstEmbeddedWorker::getReadsTheState()
{
    Rig rig;
    SetPauseLimit(0);
    // The state is read once: a reply a busy machine delivers late is still waited for.
    TVistrelCOM::SetWaitTimeLimit(0);
    QVERIFY(rig.start());
    const QByteArray record = stateRecord(0x2F, 4, 0xEE, 1, kTm, kHm0);
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationState(record); });
    QElapsedTimer clock;
    clock.start();
    rig.run(ectGet);
    QCOMPARE(rig.shared.ButtonsMask(), quint16(0));
    // The first stop waits 200 ms after the port opened.
    QVERIFY(rig.device.waitForCommand(0xFE, kLong));
    QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.ended());
    TClbStatePayload s;
    bool usedPts = true;
    QVERIFY(rig.shared.TakeState(s, usedPts));
    QCOMPARE(bytesOf(&s, sizeof s), record);
    QVERIFY(!usedPts);
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QString(), kLong);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    // Stop before and after the exchange.
    QVERIFY(rig.device.waitForCommand(0xFE, kLong, 3));
    const QList<quint8> cmds = rig.device.commands();
    QVERIFY(cmds.size() >= 3);
    QCOMPARE(cmds.first(), quint8(0xFE));
    QCOMPARE(cmds.last(), quint8(0xFE));
    QVERIFY(cmds.contains(0x2A));
}

void TstEmbeddedWorker::clear_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("status"); // %1: the port
    QTest::newRow("echo") << QString() << QStringLiteral("Parameters have been cleared succsessfully!");
    QTest::newRow("no echo") << "0x2f:silence*always" << QStringLiteral("Cannot read from COM-port!");
    // Named as the main window names it.
    QTest::newRow("another word") << "0x2f:wrongword*always"
                                  << QStringLiteral("Cannot read from COM-port! Acknowledgement from %1 carries the "
                                                    "word 0x0037, 0x0036 expected");
}

void TstEmbeddedWorker::clear()
{
    QFETCH(QString, fault);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    if (!fault.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(fault, &f, nullptr));
        rig.device.addFault(f);
        if (f.action == TestDeviceFault::Action::Silence)
            TVistrelCOM::SetWaitTimeLimit(kSilentWaitMs);
    }
    rig.run(ectClear);
    QVERIFY(rig.ended());
    if (status.contains(QLatin1String("%1")))
        status = status.arg(rig.device.slaveName());
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), status, kLong);
    // Silent or not, the device acts on the command; its thread may get to it only after the
    // run has given up waiting for the answer.
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.snapshot().fieldCalibrationCleared, kLong);
}

void TstEmbeddedWorker::readGivesTheRawPoints()
{
    Rig rig;
    QVERIFY(rig.start());
    const QByteArray raw = rawPoints();
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationRawPoints(raw); });
    rig.run(ectRead);
    QVERIFY(rig.ended());
    QByteArray got;
    QVERIFY(rig.shared.TakeRawData(got));
    QCOMPARE(got.size(), raw.size());
    QVERIFY(got == raw);
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QString(), kLong);
    QCOMPARE(rig.shared.ProgressPosition(), 0);
    QCOMPARE(rig.shared.ProgressMax(), 352000);
}

void TstEmbeddedWorker::readEndsWhenTheFrameStopsComing()
{
    // The read gives up once the link's wait time has passed without a byte more, long before
    // its bound (twice the frame's 0.96 s at 3686400 baud and one wait), and says where the
    // frame stopped. The wait is long enough that a busy machine's pause in the middle of the
    // frame is not taken for its end.
    TVistrelCOM::SetWaitTimeLimit(2000);
    Rig rig;
    rig.baud = 3686400;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setLineRateCode(14); });
    rig.device.addFault(TestDeviceFault::forCode(0x2D, TestDeviceFault::Action::Truncate, 1, 100000));
    rig.run(ectRead);
    QVERIFY(rig.device.waitForCommand(0x2D, kLong));
    QVERIFY(rig.ended(60000));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(),
                              QStringLiteral("Cannot read from COM-port! The device's reply stopped after 100000 of 352008 bytes"),
                              kLong);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    QByteArray got;
    QVERIFY(!rig.shared.TakeRawData(got));
}

void TstEmbeddedWorker::portThatDoesNotOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Get") << int(ectGet);
    QTest::newRow("3D") << int(ect3D);
    QTest::newRow("Zone 3D") << int(ectZone3D);
}

void TstEmbeddedWorker::portThatDoesNotOpen()
{
    QFETCH(int, kind);
    Rig rig;
    QVERIFY(rig.start());
    rig.run(P_EmbClbType(kind), 5, QStringLiteral("\\\\.\\/dev/telv-no-such-port"));
    QVERIFY(rig.ended());
    // The port and the system's word follow the plug-ins' own words.
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(),
                              QStringLiteral("Cannot open COM-port! /dev/telv-no-such-port: No such file or directory"), kLong);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    QCOMPARE(rig.device.snapshot().bytesReceived, qint64(0));
    const QString record = rig.worker->ZoneFileName();
    if (kind == ectZone3D) {
        // The record is written all the same, empty.
        QVERIFY(!record.isEmpty());
        QCOMPARE(QFileInfo(record).size(), qint64(0));
        QFile::remove(record);
    } else {
        QVERIFY(record.isEmpty());
    }
}

void TstEmbeddedWorker::getAgainstASilentDevice()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.addFault(TestDeviceFault::forCode(0x2A, TestDeviceFault::Action::Silence, -1));
    TVistrelCOM::SetWaitTimeLimit(kSilentWaitMs);
    rig.run(ectGet);
    QVERIFY(rig.ended());
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Cannot read from COM-port!"), kLong);
    TClbStatePayload s;
    bool usedPts;
    QVERIFY(!rig.shared.TakeState(s, usedPts));
}

// A device that streams data packages from the moment its port opens: the packages it sends
// before its stop takes effect are not the command's answer, not even those of the answer's size
// (formats 15 and 41 send 60-byte packages, as large as the state and the result). A line that
// sends every host frame back before the reply (a two-wire adapter's local echo): the host's own
// frames are no answer either. Each operation is answered as it is by a quiet device on a quiet
// line, a 3D run with the device's own result, byte for byte.
void TstEmbeddedWorker::commandsToAStreamingDevice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format"); // streamed from the port's opening; -1: none
    QTest::addColumn<QString>("fault");
    const QString late = QStringLiteral("0xfe:linger=40*always"); // every stop takes effect 400 ms late
    const QString echo = QStringLiteral("any:echo*always");
    QTest::newRow("Get") << int(ectGet) << 0 << QString();
    QTest::newRow("Clear") << int(ectClear) << 0 << QString();
    QTest::newRow("Read") << int(ectRead) << 0 << QString();
    QTest::newRow("3D start") << int(ect3D) << 0 << QString();
    QTest::newRow("2D-2T start") << int(ect2D2T) << 0 << QString();
    QTest::newRow("Zone 3D start") << int(ectZone3D) << 0 << QString();
    QTest::newRow("Get, the stop taking effect late") << int(ectGet) << 0 << late;
    QTest::newRow("Clear, the stop taking effect late") << int(ectClear) << 0 << late;
    QTest::newRow("3D start, the stop taking effect late") << int(ect3D) << 0 << late;
    QTest::newRow("3D, format 15, the stop taking effect late") << int(ect3D) << 15 << late;
    QTest::newRow("3D, format 41, the stop taking effect late") << int(ect3D) << 41 << late;
    QTest::newRow("Get, format 41, the stop taking effect late") << int(ectGet) << 41 << late;
    QTest::newRow("Get, echoing line") << int(ectGet) << -1 << echo;
    QTest::newRow("Clear, echoing line") << int(ectClear) << -1 << echo;
    QTest::newRow("Read, echoing line") << int(ectRead) << -1 << echo;
    QTest::newRow("3D, echoing line") << int(ect3D) << -1 << echo;
    QTest::newRow("2D-2T start, echoing line") << int(ect2D2T) << -1 << echo;
    QTest::newRow("Zone 3D start, echoing line") << int(ectZone3D) << -1 << echo;
}

void TstEmbeddedWorker::commandsToAStreamingDevice()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(QString, fault);
    Rig rig;
    SetPauseLimit(0);
    QVERIFY(rig.start());
    const QByteArray record = stateRecord(0x2F, 4, 0xEE, 1, kTm, kHm0);
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationState(record);
        e.setCalibrationRawPoints(rawPoints());
        if (format >= 0)
            e.setAutoStart(format);
    });
    if (!fault.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(fault, &f, nullptr));
        rig.device.addFault(f);
    }
    // The device streams from the moment the worker opens its port, 200 ms before the first stop.
    rig.run(P_EmbClbType(kind));
    TClbStatePayload s;
    bool usedPts = false;
    switch (kind) {
    case ectGet:
        QVERIFY(rig.ended());
        QVERIFY2(rig.shared.TakeState(s, usedPts), qPrintable(rig.shared.StatusText()));
        QCOMPARE(bytesOf(&s, sizeof s), record);
        QCOMPARE(rig.shared.StatusText(), QString());
        break;
    case ectClear:
        QVERIFY(rig.ended());
        QCOMPARE(rig.shared.StatusText(), QStringLiteral("Parameters have been cleared succsessfully!"));
        QVERIFY(rig.device.snapshot().fieldCalibrationCleared);
        break;
    case ectRead: {
        QVERIFY(rig.ended());
        QByteArray raw;
        QVERIFY2(rig.shared.TakeRawData(raw), qPrintable(rig.shared.StatusText()));
        QVERIFY(raw == rawPoints());
        QCOMPARE(rig.shared.StatusText(), QString());
        break;
    }
    case ect3D:
        QVERIFY2(rig.takeState(s, usedPts), qPrintable(rig.shared.StatusText()));
        QCOMPARE(bytesOf(&s, sizeof s), stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        QVERIFY(rig.buttons(mask({6, 7})));
        QCOMPARE(rig.shared.StatusText(), QStringLiteral("Please, accept or deny calibration results!"));
        break;
    default:
        QVERIFY2(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})),
                 qPrintable(rig.shared.StatusText()));
        QCOMPARE(rig.shared.StatusText(), QStringLiteral("Select next relative position!"));
        break;
    }
    if (kind >= ect2D) {
        // Acknowledged on the first try.
        QCOMPARE(rig.device.count(kind), 1);
        rig.click(&TFieldCalibrationThread::DoExitClb);
        QVERIFY(rig.ended());
    }
    if (kind == ect3D)
        QCOMPARE(rig.shared.StatusText(), QStringLiteral("Calibration results have been denyed!"));
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

void TstEmbeddedWorker::startAcknowledgement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("status");
    const int silence = int(TestDeviceFault::Action::Silence);
    const int wrong = int(TestDeviceFault::Action::WrongWord);
    // Silence is said as the time the device was given.
    const QString noAck =
        QStringLiteral("Cannot read from COM-port! The device did not acknowledge the start in time (10 tries of %1 ms each)")
            .arg(kSilentWaitMs);
    const QString bad = QStringLiteral("The parameters are transferred with a mistake!!!");
    QTest::newRow("3D, none") << int(ect3D) << silence << 10 << noAck;
    QTest::newRow("3D, wrong") << int(ect3D) << wrong << 1 << bad;
    QTest::newRow("2D-2T, none") << int(ect2D2T) << silence << 10 << noAck;
    QTest::newRow("Zone 3D, wrong") << int(ectZone3D) << wrong << 1 << bad;
}

void TstEmbeddedWorker::startAcknowledgement()
{
    QFETCH(int, kind);
    QFETCH(int, action);
    QFETCH(int, starts);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    rig.device.addFault(TestDeviceFault::forCode(quint8(kind), TestDeviceFault::Action(action), -1));
    if (TestDeviceFault::Action(action) == TestDeviceFault::Action::Silence)
        TVistrelCOM::SetWaitTimeLimit(kSilentWaitMs);
    rig.run(P_EmbClbType(kind));
    QVERIFY(rig.ended(120000));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), status, kLong);
    // An unanswered last try may still be on its way to the device when the worker ends.
    QVERIFY(rig.device.waitForCommand(kind, kLong, starts));
    QCOMPARE(rig.device.count(kind), starts);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

// The visible states of a run: its button set and status text, reached step by step.
void TstEmbeddedWorker::statesOfARun_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("status");
    const QString accumulating = QStringLiteral("Data are accumulating!");
    QTest::newRow("3D accumulating") << int(ect3D) << "accumulating" << int(mask({5, 7})) << accumulating;
    QTest::newRow("3D calculating") << int(ect3D) << "calculating" << int(mask({7}))
                                    << QStringLiteral("Data are calculating!");
    QTest::newRow("3D result") << int(ect3D) << "result" << int(mask({6, 7}))
                               << QStringLiteral("Please, accept or deny calibration results!");
    QTest::newRow("VG3D result") << int(ectVG3D) << "result" << int(mask({6, 7}))
                                 << QStringLiteral("Please, accept or deny calibration results!");
    QTest::newRow("2D-2T waiting") << int(ect2D2T) << "waiting" << int(mask({2, 4, 10, 7}))
                                   << QStringLiteral("Select next relative position!");
    QTest::newRow("2D-2T aligned") << int(ect2D2T) << "accumulating" << int(mask({5, 7})) << accumulating;
    QTest::newRow("Zone 3D waiting") << int(ectZone3D) << "waiting" << int(mask({4, 7, 9}))
                                     << QStringLiteral("Select next relative position!");
    QTest::newRow("Zone 3D position") << int(ectZone3D) << "accumulating" << int(mask({5, 7})) << accumulating;
}

void TstEmbeddedWorker::statesOfARun()
{
    QFETCH(int, kind);
    QFETCH(QString, state);
    QFETCH(int, buttons);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    // The expected time is 0.8 s for 1 s of accumulation, 27 s for 30 s: a state that must
    // last is given the long one.
    const quint16 seconds = state == QLatin1String("calculating") ? 1 : 30;
    const int accumulateMs = state == QLatin1String("calculating") ? 4000 : (state == QLatin1String("result") ? kAccumulateMs : 60000);
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, accumulateMs); });
    rig.run(P_EmbClbType(kind), seconds);
    if ((kind == ect2D2T || kind == ectZone3D) && state == QLatin1String("accumulating")) {
        QVERIFY(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})));
        rig.click(&TFieldCalibrationThread::DoNextClb);
    }
    QVERIFY2(rig.buttons(quint16(buttons)), qPrintable(QString::number(rig.shared.ButtonsMask(), 2)));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), status, kLong);
    if (state == QLatin1String("calculating"))
        QVERIFY(rig.shared.ProgressPosition() >= rig.shared.ProgressMax());
}

void TstEmbeddedWorker::deviceRunAcceptOrRefuse_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("status");
    const QString accepted = QStringLiteral("Calibration results have been accepted!");
    const QString denied = QStringLiteral("Calibration results have been denyed!");
    QTest::newRow("2D accept") << int(ect2D) << true << accepted;
    QTest::newRow("3D accept") << int(ect3D) << true << accepted;
    QTest::newRow("VG3D accept") << int(ectVG3D) << true << accepted;
    QTest::newRow("3D exit") << int(ect3D) << false << denied;
    QTest::newRow("VG3D exit") << int(ectVG3D) << false << denied;
}

void TstEmbeddedWorker::deviceRunAcceptOrRefuse()
{
    QFETCH(int, kind);
    QFETCH(bool, accept);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    rig.run(P_EmbClbType(kind), 12);
    TClbStatePayload s;
    bool usedPts = false;
    QVERIFY(rig.takeState(s, usedPts));
    QVERIFY(usedPts);
    QCOMPARE(bytesOf(&s, sizeof s), stateRecord(0x23, 9, 87, 1, kTm, kHm0));
    QVERIFY(rig.buttons(mask({6, 7})));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Please, accept or deny calibration results!"), kLong);
    // The start frame carries the run's payload as given; its command is the kind.
    const TestDeviceSnapshot before = rig.device.snapshot();
    QCOMPARE(before.calibrationStarts.size(), 1);
    const TKRYStartClbPayload p = payload(12);
    QCOMPARE(before.calibrationStarts.first(), bytesOf(&p, sizeof p));
    QCOMPARE(before.count(kind), 1);

    rig.click(accept ? &TFieldCalibrationThread::DoAcceptClb : &TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), status, kLong);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    const TestDeviceSnapshot after = rig.device.snapshot();
    QCOMPARE(after.count(0x2E), accept ? 1 : 0);
    QCOMPARE(after.calibrationAccepted, accept ? 1 : 0);
    QCOMPARE(after.calibrationRun, quint8(0));
}

void TstEmbeddedWorker::deviceFailedResultRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QString>("reason");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tmNan[9] = {1, 0, 0, 0, nan, 0, 0, 0, 1};
    const float hmInf[3] = {0, std::numeric_limits<float>::infinity(), 0};
    const float tmSingular[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
    const QString failed = QStringLiteral("calibration failed \\(Success = %1\\)");
    QTest::newRow("3D, Success 0") << int(ect3D) << stateRecord(0x23, 9, 87, 0, kTm, kHm0) << failed.arg(0);
    QTest::newRow("VG3D, Success 255") << int(ectVG3D) << stateRecord(0x25, 9, 87, 255, kTm, kHm0) << failed.arg(255);
    QTest::newRow("2D, Tm_c not a number") << int(ect2D) << stateRecord(0x21, 9, 87, 12, tmNan, kHm0)
                                           << QStringLiteral("not numbers");
    QTest::newRow("3D, Hm0 infinite") << int(ect3D) << stateRecord(0x23, 9, 87, 12, kTm, hmInf)
                                      << QStringLiteral("not numbers");
    QTest::newRow("3D, Tm_c singular") << int(ect3D) << stateRecord(0x23, 9, 87, 12, tmSingular, kHm0)
                                       << QStringLiteral("cannot be inverted");
}

void TstEmbeddedWorker::deviceFailedResultRefused()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, result);
    QFETCH(QString, reason);
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationResult(result); });
    rig.run(P_EmbClbType(kind), 12);
    TClbStatePayload s;
    bool usedPts = false;
    QVERIFY(rig.takeState(s, usedPts));
    // Exit alone, and the reason in the status.
    QVERIFY2(rig.buttons(mask({7})), qPrintable(QString::number(rig.shared.ButtonsMask(), 2)));
    QTRY_VERIFY_WITH_TIMEOUT(rig.shared.StatusText().contains(QRegularExpression(reason)), kLong);
    // An Accept that comes all the same is not sent: the device keeps what it had.
    rig.click(&TFieldCalibrationThread::DoAcceptClb);
    QVERIFY(rig.buttons(mask({7})));
    QCOMPARE(rig.device.count(0x2E), 0);
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    const TestDeviceSnapshot after = rig.device.snapshot();
    QCOMPARE(after.count(0x2E), 0);
    QCOMPARE(after.calibrationAccepted, 0);
}

void TstEmbeddedWorker::exitWhileAccumulating()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, 60000); });
    rig.run(ect3D, 30);
    QVERIFY(rig.buttons(mask({5, 7})));
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Calibration results have been denyed!"), kLong);
    QCOMPARE(rig.device.snapshot().calibrationRun, quint8(0));
}

void TstEmbeddedWorker::run2D2T()
{
    Rig rig;
    SetPauseLimit(0);
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1.0f};
    const QByteArray position = positionRecord(0x22, 0, 77, 1, angles, mags, 0x8001);
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationPositions({position});
        e.setCalibrationRawPoints(rawPoints());
        e.setCalibrationResult(stateRecord(0x22, 2, 0x55, 1, kTm, kHm0));
    });
    rig.run(ect2D2T);
    const quint16 waiting = mask({2, 4, 10, 7});
    QVERIFY(rig.buttons(waiting));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Select next relative position!"), kLong);

    for (int n = 1; n <= 2; ++n) {
        rig.worker->FBias.store(7.5f); // a 2D-2T run always sends 0
        rig.worker->FRelativesPositionsIn.store(1);
        QElapsedTimer clock;
        clock.start();
        rig.click(&TFieldCalibrationThread::DoNextClb);
        TClbPositionPayload p;
        QVERIFY(rig.takePosition(p));
        QCOMPARE(int(p.CurrPos), n);
        QCOMPARE(int(p.RemPos), 77);
        QVERIFY(rig.buttons(waiting));
        // The device's alignment and accumulation, then the run's 100 ms pause after a position.
        QVERIFY2(clock.elapsed() >= kAlignMs + kAccumulateMs + 100, qPrintable(QString::number(clock.elapsed())));
    }
    const QList<QByteArray> nexts = rig.device.snapshot().calibrationNexts;
    QCOMPARE(nexts.size(), 2);
    QCOMPARE(nexts.first(), QByteArray(6, '\0'));

    // Read inside the run, then the run goes on.
    rig.click(&TFieldCalibrationThread::DoReadClb);
    QByteArray raw;
    QVERIFY(QTest::qWaitFor([&] { return rig.shared.TakeRawData(raw); }, kLong));
    QCOMPARE(raw.size(), kClbRawDataSize);
    QVERIFY(rig.buttons(waiting));

    rig.click(&TFieldCalibrationThread::DoFinishClb);
    TClbStatePayload s;
    bool usedPts = true;
    QVERIFY(rig.takeState(s, usedPts));
    QVERIFY(!usedPts);
    QCOMPARE(int(s.UsedPos), 2);
    QVERIFY(rig.buttons(mask({6, 7})));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Please, accept or deny calibration results!"), kLong);

    rig.click(&TFieldCalibrationThread::DoAcceptClb);
    QVERIFY(rig.ended());
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QString(), kLong);
    QCOMPARE(rig.device.count(0x2E), 1);
    QCOMPARE(rig.device.count(0x22), 1);
}

void TstEmbeddedWorker::zone3DRecord()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Rig rig;
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.1234567f, -0.5f, 0.25f};
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationPositions({positionRecord(0x24, 0, 5, 1, angles, mags, 3)});
        e.setCalibrationResult(stateRecord(0x24, 7, 0, 1, kTm, kHm0));
        e.setCalibrationTimes(kAlignMs, kAccumulateMs);
    });
    TPrmData prm{};
    const float al[3] = {1.25f, -2.5f, 0.0f};
    std::memcpy(prm.Params.AlAngles, al, sizeof al);
    rig.shared.SetPrmData(prm);
    const QDate date(2021, 3, 15);
    TWmmResult wmm{5.5f, 60.0f, 50000.0f, 18000.5f, 0.0f, 0.0f, 47000.25f};
    rig.shared.SetWmm(TWmmInput{50.5f, 30.25f, 150.0f, float(EmbDaysOfDate(date))}, wmm);

    rig.run(ectZone3D);
    for (int n = 1; n <= 9; ++n) {
        const quint16 before = n <= 4 ? mask({4, 7, 9}) : mask({4, 7, 9, 10});
        QVERIFY2(rig.buttons(before), qPrintable(QStringLiteral("before position %1").arg(n)));
        QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Select next relative position!"), kLong);
        rig.worker->FBias.store(1.5f * float(n));
        rig.worker->FRelativesPositionsIn.store(quint16(n % 2));
        if (n == 3)
            rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, 60000); });
        rig.click(&TFieldCalibrationThread::DoNextClb);
        if (n == 3) {
            // Ended early by StopRun: shown and counted, not recorded.
            QVERIFY(rig.buttons(mask({5, 7})));
            rig.click(&TFieldCalibrationThread::DoStopClb);
        }
        TClbPositionPayload p;
        QVERIFY(rig.takePosition(p));
        QCOMPARE(int(p.CurrPos), n);
        if (n == 3)
            rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, kAccumulateMs); });
    }
    // After the ninth position: no Next, only Exit, Finish and the zone inputs.
    QVERIFY(rig.buttons(mask({7, 9, 10})));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QString(), kLong);
    const QList<QByteArray> nexts = rig.device.snapshot().calibrationNexts;
    QCOMPARE(nexts.size(), 9);
    TClbNextPayload next;
    std::memcpy(&next, nexts.at(1).constData(), sizeof next);
    QCOMPARE(next.Bias, 3.0f);
    QCOMPARE(int(next.RelativesPositionsIn), 0);
    std::memcpy(&next, nexts.at(4).constData(), sizeof next);
    QCOMPARE(next.Bias, 7.5f);
    QCOMPARE(int(next.RelativesPositionsIn), 1);

    rig.click(&TFieldCalibrationThread::DoFinishClb);
    QVERIFY(rig.ended());
    QCOMPARE(rig.device.count(0x20), 1);
    TClbStatePayload s;
    bool usedPts = true;
    QVERIFY(rig.shared.TakeState(s, usedPts));
    QVERIFY(!usedPts);

    const QString name = rig.worker->ZoneFileName();
    QVERIFY(QFileInfo(name).fileName().startsWith(QStringLiteral("EmbZoneClb-")));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QFile::remove(name);

    const QByteArray shortDate = QLocale().toString(date, QLocale::ShortFormat).toLocal8Bit();
    QByteArray want = "Coordinates\r\n"
                      "50,50;30,25;150,00;" + shortDate + "\r\n"
                      "\r\nWMM\r\n18000,50;-47000,25\r\n"
                      "\r\nMagnetic declination\r\n5,50\r\n"
                      "\r\nAlAngles\r\n1,25;-2,50;0,00\r\n"
                      "\r\nOutputs\r\nHeading;Pitch;Roll;MagX;MagY;MagZ;Success\r\n";
    for (int i = 0; i < 8; ++i)
        want += "15,500;1,500;-2,250;0,1234567;-0,5000000;0,2500000;1\r\n";
    want += "\r\n" + QStringLiteral("\u2116%1").arg(7).toLocal8Bit() + "\r\nTm_c\r\n"
            "1,0000000;0,5000000;-0,2500000\r\n"
            "0,0000000;2,0000000;0,1250000\r\n"
            "-1,5000000;0,0000000;0,7500000\r\n"
            "\r\nHm0\r\n12,500;-3,250;0,125\r\n";
    QCOMPARE(text, want);
}

void TstEmbeddedWorker::zone3DStoppedPositionWithoutAnswer()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, 60000); });
    rig.device.addFault(TestDeviceFault::forCode(0x20, TestDeviceFault::Action::Silence, -1));
    // The stopped position is never answered; the exchanges before it are, within this.
    TVistrelCOM::SetWaitTimeLimit(500);
    rig.run(ectZone3D, 30);
    QVERIFY(rig.buttons(mask({4, 7, 9})));
    rig.click(&TFieldCalibrationThread::DoNextClb);
    QVERIFY(rig.buttons(mask({5, 7})));
    rig.click(&TFieldCalibrationThread::DoStopClb);
    // Far less than the position's own 34 s limit.
    QVERIFY(rig.ended(15000));
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Cannot read from COM-port!"), kLong);
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    QFile::remove(rig.worker->ZoneFileName());
}

// A position the device sends whole while the operator asks for Exit or StopRun is kept: shown,
// counted and in the record, Exit ending the run after it and the moot StopRun not sent. The
// request comes once the device has the next frame, two seconds before the position; the
// worker's read, eight seconds long at this rate, spans both.
void TstEmbeddedWorker::zone3DPositionThatCameWholeIsKept_data()
{
    QTest::addColumn<bool>("exit");
    QTest::newRow("Exit") << true;
    QTest::newRow("StopRun") << false;
}

void TstEmbeddedWorker::zone3DPositionThatCameWholeIsKept()
{
    QFETCH(bool, exit);
    Rig rig;
    rig.baud = 57600;
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.1234567f, -0.5f, 0.25f};
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setLineRateCode(6); // 57600
        e.setCalibrationPositions({positionRecord(0x24, 0, 5, 1, angles, mags, 3)});
        e.setCalibrationTimes(kAlignMs, 2000);
    });
    rig.run(ectZone3D);
    QVERIFY(rig.buttons(mask({4, 7, 9})));
    rig.click(&TFieldCalibrationThread::DoNextClb);
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return s.calibrationNexts.size() == 1; }, kLong));
    rig.click(exit ? &TFieldCalibrationThread::DoExitClb : &TFieldCalibrationThread::DoStopClb);
    TClbPositionPayload p;
    QVERIFY(rig.takePosition(p));
    QCOMPARE(int(p.CurrPos), 1);
    if (!exit) {
        // The next position is offered.
        QVERIFY(rig.buttons(mask({4, 7, 9})));
        rig.click(&TFieldCalibrationThread::DoExitClb);
    }
    QVERIFY(rig.ended());
    QCOMPARE(rig.shared.StatusText(), QString());
    QCOMPARE(rig.device.count(0x20), 0);

    const QString name = rig.worker->ZoneFileName();
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QFile::remove(name);
    QVERIFY2(text.endsWith("\r\nOutputs\r\nHeading;Pitch;Roll;MagX;MagY;MagZ;Success\r\n"
                           "10.000;1.500;-2.250;0.1234567;-0.5000000;0.2500000;1\r\n"),
             text.constData());
}

// The device's result or position comes long before the progress bar ends, while the worker
// still reads in short passes (a 2D-2T or 3D wait) or in passes of the link's wait time (a Zone
// 3D position): written in pieces that reach the port in different passes, it arrives whole
// all the same, as it does written whole. The Zone 3D position's pieces, 2.4 to 3.6 s after
// its Next, span the end of its first 3-second pass.
void TstEmbeddedWorker::replyInPieces_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("piece"); // bytes a piece; 0: written whole
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("accumulateMs");
    const struct {
        const char *name;
        int kind;
    } kinds[] = {{"3D result", ect3D}, {"2D-2T position", ect2D2T}};
    for (const auto &k : kinds) {
        QTest::addRow("%s, whole", k.name) << k.kind << 0 << 0 << kAccumulateMs;
        QTest::addRow("%s, 30 bytes 150 ms apart", k.name) << k.kind << 30 << 150 << kAccumulateMs;
        QTest::addRow("%s, 10 bytes 10 ms apart", k.name) << k.kind << 10 << 10 << kAccumulateMs;
    }
    // Few pieces: the test device times each from the first, and timers far out may fire out
    // of order.
    QTest::newRow("Zone 3D position, whole") << int(ectZone3D) << 0 << 0 << 2400;
    QTest::newRow("Zone 3D position, 10 bytes 400 ms apart") << int(ectZone3D) << 10 << 400 << 2400;
}

void TstEmbeddedWorker::replyInPieces()
{
    QFETCH(int, kind);
    QFETCH(int, piece);
    QFETCH(int, gapMs);
    QFETCH(int, accumulateMs);
    Rig rig;
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1.0f};
    const QByteArray position = positionRecord(quint8(kind), 0, 77, 1, angles, mags, 0x8001);
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationTimes(kAlignMs, accumulateMs);
        e.setCalibrationPositions({position});
    });
    // The result answers the start command, a position the Next: their acknowledgements go
    // whole, the frame that follows in pieces.
    const quint8 code = kind == ect3D ? quint8(kind) : quint8(0x2B);
    if (piece > 0) {
        rig.device.addFault(TestDeviceFault::forCode(code, TestDeviceFault::Action::Delay, 1, 0));
        rig.device.addFault(TestDeviceFault::forCode(code, TestDeviceFault::Action::Split, 1, piece, gapMs));
    }
    // 4 s of progress bar: the frame comes within its first second.
    rig.run(P_EmbClbType(kind), 5);
    if (kind == ect3D) {
        TClbStatePayload s;
        bool usedPts = false;
        QVERIFY(rig.takeState(s, usedPts));
        QCOMPARE(bytesOf(&s, sizeof s), stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        QVERIFY(rig.buttons(mask({6, 7})));
        QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Please, accept or deny calibration results!"), kLong);
    } else {
        QVERIFY(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})));
        rig.click(&TFieldCalibrationThread::DoNextClb);
        TClbPositionPayload p;
        QVERIFY(rig.takePosition(p));
        QByteArray want = position;
        want[1] = 1;
        QCOMPARE(bytesOf(&p, sizeof p), want);
        QVERIFY(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})));
    }
    QCOMPARE(rig.device.snapshot().faultsApplied, piece > 0 ? 2 : 0);
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

// A frame the device sends with the one before it, or after a byte of line noise, is kept
// whole: a read takes its frame's bytes and leaves the next frame's queued, and passes over
// bytes that cannot begin a frame. Hold writes a frame with the device's next bytes as one
// piece (delay=0 lets the acknowledgement of a start or Next through first).
void TstEmbeddedWorker::replyBesideOtherBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("2D-2T: the Next's acknowledgement, the alignment and the position in one piece")
        << int(ect2D2T) << QStringList{"0x2b:hold", "report:hold"};
    QTest::newRow("Zone 3D: the Next's acknowledgement and the position in one piece")
        << int(ectZone3D) << QStringList{"0x2b:hold"};
    QTest::newRow("3D: the alignment and the result's first bytes together")
        << int(ect3D) << QStringList{"0x23:delay=0", "report:hold", "0x23:split=10,10"};
    QTest::newRow("2D-2T: the alignment and the position's first bytes together")
        << int(ect2D2T) << QStringList{"0x2b:delay=0", "report:hold", "0x2b:split=10,10"};
    QTest::newRow("3D: a noise byte before the result") << int(ect3D) << QStringList{"0x23:delay=0", "0x23:noise=1"};
    QTest::newRow("2D-2T: a noise byte before the position")
        << int(ect2D2T) << QStringList{"0x2b:delay=0", "0x2b:noise=1"};
    QTest::newRow("Zone 3D: noise before the position") << int(ectZone3D) << QStringList{"0x2b:delay=0", "0x2b:noise=3"};
}

void TstEmbeddedWorker::replyBesideOtherBytes()
{
    QFETCH(int, kind);
    QFETCH(QStringList, faults);
    Rig rig;
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1.0f};
    const QByteArray position = positionRecord(quint8(kind), 0, 77, 1, angles, mags, 0x8001);
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationPositions({position}); });
    for (const QString &text : std::as_const(faults)) {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(text, &f, &error), qPrintable(error));
        rig.device.addFault(f);
    }
    rig.run(P_EmbClbType(kind), 5);
    if (kind == ect3D) {
        TClbStatePayload s;
        bool usedPts = false;
        bool took = false;
        QVERIFY(QTest::qWaitFor([&] { return (took = rig.shared.TakeState(s, usedPts)) || !rig.worker->Init(); }, kLong));
        QVERIFY2(took, qPrintable(rig.shared.StatusText()));
        QCOMPARE(bytesOf(&s, sizeof s), stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        QVERIFY(rig.buttons(mask({6, 7})));
    } else {
        const quint16 waiting = kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9});
        QVERIFY(rig.buttons(waiting));
        rig.click(&TFieldCalibrationThread::DoNextClb);
        TClbPositionPayload p;
        bool took = false;
        QVERIFY(QTest::qWaitFor([&] { return (took = rig.shared.TakePosition(p)) || !rig.worker->Init(); }, kLong));
        QVERIFY2(took, qPrintable(rig.shared.StatusText()));
        QByteArray want = position;
        want[1] = 1;
        QCOMPARE(bytesOf(&p, sizeof p), want);
        QVERIFY(rig.buttons(waiting));
    }
    QCOMPARE(rig.device.snapshot().faultsApplied, int(faults.size()));
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

// A reply that stops part way is said once the link's wait time has passed without a byte
// more, in every step that reads one: counted from its last byte, not from the end of the
// step's read, which lasts 10 s while the result is being calculated. A device sends its frames
// whole, so the step ends there with the idle buttons back, what stopped said with the end.
void TstEmbeddedWorker::replyThatStopsIsSaid_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("accumulateMs"); // the device's
    QTest::addColumn<QString>("clicks");   // "next", "next, stop" or none
    QTest::addColumn<QString>("said");
    const QString result = QStringLiteral("The device's reply stopped after 20 of 60 bytes");
    const QString position = QStringLiteral("The device's reply stopped after 20 of 38 bytes");
    // 1 s of accumulation is 0.8 s of progress bar: the reply is cut before the run goes on to
    // calculating, or while it calculates.
    QTest::newRow("3D result") << int(ect3D) << QStringList{"0x23:delay=0", "0x23:truncate=20"} << kAccumulateMs
                               << QString() << "The device's result did not come whole. " + result;
    QTest::newRow("3D result, while calculating") << int(ect3D) << QStringList{"0x23:delay=0", "0x23:truncate=20"}
                                                  << 2500 << QString() << "The device's result did not come whole. " + result;
    QTest::newRow("2D-2T position") << int(ect2D2T) << QStringList{"0x2b:delay=0", "0x2b:truncate=20"}
                                    << kAccumulateMs << "next" << position;
    QTest::newRow("2D-2T position, while calculating")
        << int(ect2D2T) << QStringList{"0x2b:delay=0", "0x2b:truncate=20"} << 2500 << "next" << position;
    QTest::newRow("Zone 3D position") << int(ectZone3D) << QStringList{"0x2b:delay=0", "0x2b:truncate=20"}
                                      << kAccumulateMs << "next" << position;
    QTest::newRow("Zone 3D position after StopRun") << int(ectZone3D) << QStringList{"0x20:truncate=20"} << 60000
                                                    << "next, stop" << position;
    QTest::newRow("initial alignment") << int(ect3D) << QStringList{"report:truncate=20"} << 60000 << QString()
                                       << QStringLiteral("The device's reply stopped after 20 of 58 bytes");
    QTest::newRow("Get") << int(ectGet) << QStringList{"0x2a:truncate=20"} << 0 << QString()
                         << QStringLiteral("Cannot read from COM-port! The device's reply stopped after 20 of 60 bytes");
}

void TstEmbeddedWorker::replyThatStopsIsSaid()
{
    QFETCH(int, kind);
    QFETCH(QStringList, faults);
    QFETCH(int, accumulateMs);
    QFETCH(QString, clicks);
    QFETCH(QString, said);
    // The link's wait time: the exchanges before the cut reply are answered well within it.
    constexpr int kWaitMs = 1000;
    TVistrelCOM::SetWaitTimeLimit(kWaitMs);
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, accumulateMs); });
    for (const QString &text : std::as_const(faults)) {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(text, &f, &error), qPrintable(error));
        rig.device.addFault(f);
    }
    rig.run(P_EmbClbType(kind), 1);
    if (clicks.startsWith(QLatin1String("next"))) {
        QVERIFY(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})));
        rig.click(&TFieldCalibrationThread::DoNextClb);
    }
    if (clicks.endsWith(QLatin1String("stop"))) {
        QVERIFY(rig.buttons(mask({5, 7})));
        rig.click(&TFieldCalibrationThread::DoStopClb);
    }
    // From the moment the device has sent the cut reply.
    QVERIFY(rig.device.waitFor([&](const TestDeviceSnapshot &d) { return d.faultsApplied == faults.size(); }, kLong));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.shared.StatusText().contains(said), kLong);
    // Room for a busy machine; a clock started by the end of a 10 s read says it after 11 s.
    QVERIFY2(clock.elapsed() < kWaitMs + 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.ended());
    QVERIFY2(rig.shared.StatusText().contains(said), qPrintable(rig.shared.StatusText()));
    if (kind != ectGet)
        QVERIFY2(rig.shared.StatusText().endsWith(QLatin1String("The run has ended.")), qPrintable(rig.shared.StatusText()));
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    TClbStatePayload s;
    bool usedPts;
    QVERIFY(!rig.shared.TakeState(s, usedPts));
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

// Every step that ends the operation on a frame that came damaged, cut short or not at all says
// so once the idle buttons are back: the frame, of which position, and that the run has ended; an
// operation the operator left says nothing of work going on. A frame of the step after the
// alignment that comes in the alignment's place is that step's.
void TstEmbeddedWorker::stepThatEndsSaysWhy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("accumulateMs"); // the device's
    QTest::addColumn<int>("seconds");      // the run's accumulation time
    QTest::addColumn<QString>("clicks");   // "next", "next, stop", "next, exit", "finish" or none
    QTest::addColumn<QString>("status");   // at the end; none: the run goes on to the next position
    const QString ended = QStringLiteral(". The run has ended.");
    const QString damaged = QStringLiteral("came damaged: its checksum is wrong");
    QTest::newRow("Get, the state damaged")
        << int(ectGet) << "0x2a:garble" << 0 << 5 << QString()
        << "Cannot read from COM-port! The device's state came damaged: its checksum is wrong";
    QTest::newRow("Read, the points damaged")
        << int(ectRead) << "0x2d:garble" << 0 << 5 << QString()
        << "Cannot read from COM-port! The device's points came damaged: their checksum is wrong";
    QTest::newRow("3D, the initial-alignment frame damaged")
        << int(ect3D) << "report:garble" << 60000 << 5 << QString() << "The initial-alignment frame " + damaged + ended;
    QTest::newRow("VG3D, the result damaged")
        << int(ectVG3D) << "0x25:garble*always" << kAccumulateMs << 5 << QString() << "The device's result " + damaged + ended;
    QTest::newRow("2D-2T, no initial-alignment frame for the first position")
        << int(ect2D2T) << "report:silence*always" << 60000 << 5 << "next"
        << "Position 1: no initial-alignment frame within 5 s" + ended;
    QTest::newRow("2D-2T, Exit while a position accumulates")
        << int(ect2D2T) << QString() << 60000 << 30 << "next, exit" << QString("");
    QTest::newRow("2D-2T, the position in the place of its initial alignment")
        << int(ect2D2T) << "report:silence*always" << 2000 << 5 << "next" << QString();
    // The device has ended its run with that answer: the run ends, not back to the next position.
    QTest::newRow("2D-2T, the result of FinishClb damaged")
        << int(ect2D2T) << "0x2c:garble*always" << kAccumulateMs << 5 << "finish" << "The device's result " + damaged + ended;
    QTest::newRow("Zone 3D, the first position's frame damaged")
        << int(ectZone3D) << "0x2b:garble*always" << kAccumulateMs << 5 << "next" << "Position 1: the device's frame " + damaged + ended;
    // 1 s of accumulation: 80 hundredths a second for 1 + 2 s.
    QTest::newRow("Zone 3D, no position frame")
        << int(ectZone3D) << QString() << 60000 << 1 << "next" << "Position 1: no position frame within 2.4 s" + ended;
    QTest::newRow("Zone 3D, the stopped position damaged")
        << int(ectZone3D) << "0x20:garble" << 60000 << 30 << "next, stop" << "Position 1: the device's frame " + damaged + ended;
}

void TstEmbeddedWorker::stepThatEndsSaysWhy()
{
    QFETCH(int, kind);
    QFETCH(QString, fault);
    QFETCH(int, accumulateMs);
    QFETCH(int, seconds);
    QFETCH(QString, clicks);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationTimes(kAlignMs, accumulateMs);
        e.setCalibrationRawPoints(rawPoints());
    });
    if (!fault.isEmpty()) {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
        rig.device.addFault(f);
    }
    rig.run(P_EmbClbType(kind), quint16(seconds));
    const quint16 waiting = kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9});
    if (clicks.startsWith(QLatin1String("next")) || clicks == QLatin1String("finish")) {
        QVERIFY(rig.buttons(waiting));
        rig.click(clicks == QLatin1String("finish") ? &TFieldCalibrationThread::DoFinishClb
                                                    : &TFieldCalibrationThread::DoNextClb);
    }
    if (clicks.endsWith(QLatin1String("stop")) || clicks.endsWith(QLatin1String("exit"))) {
        QVERIFY2(rig.buttons(mask({5, 7})), qPrintable(rig.shared.StatusText()));
        rig.click(clicks.endsWith(QLatin1String("stop")) ? &TFieldCalibrationThread::DoStopClb
                                                         : &TFieldCalibrationThread::DoExitClb);
    }
    if (status.isNull()) {
        TClbPositionPayload p;
        QVERIFY2(rig.takePosition(p), qPrintable(rig.shared.StatusText()));
        QCOMPARE(int(p.CurrPos), 1);
        QVERIFY(rig.buttons(waiting));
        QCOMPARE(rig.shared.StatusText(), QStringLiteral("Select next relative position!"));
        rig.click(&TFieldCalibrationThread::DoExitClb);
        QVERIFY(rig.ended());
        return;
    }
    QVERIFY(rig.ended());
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    QCOMPARE(rig.shared.StatusText(), status);
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

// An initial-alignment frame cut short, the next frame right behind it before the link's wait
// time is out: the alignment is said as cut short, not as damaged, and the result or position
// that came whole behind it is the run's, said with it.
void TstEmbeddedWorker::frameBehindACutAlignmentIsKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("3D result") << int(ect3D);
    QTest::newRow("2D-2T position") << int(ect2D2T);
}

void TstEmbeddedWorker::frameBehindACutAlignmentIsKept()
{
    QFETCH(int, kind);
    Rig rig;
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1.0f};
    const QByteArray position = positionRecord(0x22, 0, 77, 1, angles, mags, 0x8001);
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationPositions({position}); });
    TestDeviceFault f;
    QVERIFY(TestDeviceFault::parse(QStringLiteral("report:truncate=30"), &f, nullptr));
    rig.device.addFault(f);
    rig.run(P_EmbClbType(kind), 5);
    const QString note = QStringLiteral(" The initial-alignment frame came cut short after 30 of its 58 bytes.");
    if (kind == ect3D) {
        TClbStatePayload s;
        bool usedPts = false;
        QVERIFY2(rig.takeState(s, usedPts), qPrintable(rig.shared.StatusText()));
        QCOMPARE(bytesOf(&s, sizeof s), stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        QVERIFY(rig.buttons(mask({6, 7})));
        QCOMPARE(rig.shared.StatusText(), "Please, accept or deny calibration results!" + note);
    } else {
        QVERIFY(rig.buttons(mask({2, 4, 10, 7})));
        rig.click(&TFieldCalibrationThread::DoNextClb);
        TClbPositionPayload p;
        QVERIFY2(rig.takePosition(p), qPrintable(rig.shared.StatusText()));
        QByteArray want = position;
        want[1] = 1;
        QCOMPARE(bytesOf(&p, sizeof p), want);
        QVERIFY(rig.buttons(mask({2, 4, 10, 7})));
        QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), "Select next relative position!" + note, kLong);
    }
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
}

// A step the device does not answer goes through its tries, the link's wait time each: the
// status says so from the second try, Exit is offered throughout, and an Exit ends the run
// within a few seconds with the device's stop.
void TstEmbeddedWorker::triesAreSaidAndExitEndsThem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::newRow("2D-2T start") << int(ect2D2T) << "start" << 0x22 << "Start: no acknowledgement yet, try";
    QTest::newRow("3D start") << int(ect3D) << "start" << 0x23 << "Start: no acknowledgement yet, try";
    QTest::newRow("2D-2T Next") << int(ect2D2T) << "next" << 0x2B << "Next: no acknowledgement yet, try";
    QTest::newRow("Zone 3D Next") << int(ectZone3D) << "next" << 0x2B << "Next: no acknowledgement yet, try";
    QTest::newRow("2D-2T FinishClb") << int(ect2D2T) << "finish" << 0x2C << "FinishClb: no answer yet, try";
}

void TstEmbeddedWorker::triesAreSaidAndExitEndsThem()
{
    QFETCH(int, kind);
    QFETCH(QString, step);
    QFETCH(int, code);
    QFETCH(QString, said);
    // The link's own wait time, 3 s a try.
    Rig rig;
    QVERIFY(rig.start());
    if (step == QLatin1String("start"))
        rig.device.addFault(TestDeviceFault::forCode(quint8(code), TestDeviceFault::Action::Silence, -1));
    rig.run(P_EmbClbType(kind));
    if (step != QLatin1String("start")) {
        QVERIFY(rig.buttons(kind == ect2D2T ? mask({2, 4, 10, 7}) : mask({4, 7, 9})));
        rig.device.addFault(TestDeviceFault::forCode(quint8(code), TestDeviceFault::Action::Silence, -1));
        rig.click(step == QLatin1String("next") ? &TFieldCalibrationThread::DoNextClb : &TFieldCalibrationThread::DoFinishClb);
    }
    // From the second try on; a busy machine may show the test a later one first.
    const QRegularExpression trying(QStringLiteral("^%1 ([2-9]|10) of 10$").arg(QRegularExpression::escape(said)));
    QTRY_VERIFY_WITH_TIMEOUT(trying.match(rig.shared.StatusText()).hasMatch(), kLong);
    QVERIFY((rig.shared.ButtonsMask() & mask({7})) != 0);
    const int stops = rig.device.count(0xFE);
    const int tries = rig.device.count(code);
    QElapsedTimer clock;
    clock.start();
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.device.waitForCommand(0xFE, kLong, stops + 1));
    QVERIFY(rig.device.count(code) <= tries + 1);
    QCOMPARE(rig.shared.StatusText(), QString());
    QCOMPARE(rig.shared.ButtonsMask(), kIdle);
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

void TstEmbeddedWorker::staleStopRunEndsNoPosition_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("2D-2T") << int(ect2D2T);
    QTest::newRow("Zone 3D") << int(ectZone3D);
}

// A StopRun that lands as a position comes whole stays behind that position; the next
// position still accumulates its whole time.
void TstEmbeddedWorker::staleStopRunEndsNoPosition()
{
    QFETCH(int, kind);
    Rig rig;
    SetPauseLimit(0);
    QVERIFY(rig.start());
    const float angles[3] = {10.0f, 1.5f, -2.25f};
    const float mags[3] = {0.5f, -0.25f, 1.0f};
    rig.device.configure([&](TestDeviceEngine &e) {
        e.setCalibrationPositions({positionRecord(quint8(kind == ect2D2T ? 0x22 : 0x24), 0, 5, 1, angles, mags, 1)});
        e.setCalibrationTimes(kAlignMs, kAccumulateMs);
    });
    rig.run(P_EmbClbType(kind));
    for (int n = 1; n <= 2; ++n) {
        QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Select next relative position!"), kLong);
        QElapsedTimer clock;
        clock.start();
        rig.click(&TFieldCalibrationThread::DoNextClb);
        TClbPositionPayload p;
        QVERIFY(rig.takePosition(p));
        QCOMPARE(int(p.CurrPos), n);
        QVERIFY2(clock.elapsed() >= kAccumulateMs, qPrintable(QString::number(clock.elapsed())));
        // What the click that came with the position left behind.
        rig.worker->DoStopClb.store(true);
    }
    QCOMPARE(rig.device.count(0x20), 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.shared.StatusText(), QStringLiteral("Select next relative position!"), kLong);
    rig.click(&TFieldCalibrationThread::DoExitClb);
    QVERIFY(rig.ended());
    if (kind == ectZone3D)
        QFile::remove(rig.worker->ZoneFileName());
}

void TstEmbeddedWorker::interruptionEndsARunWithAStop()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, 60000); });
    rig.run(ect2D, 30);
    QVERIFY(rig.buttons(mask({5, 7})));
    const int stops = rig.device.count(0xFE);
    rig.worker->DoExitClb.store(true);
    rig.worker->requestInterruption();
    QVERIFY(rig.ended(15000));
    QVERIFY(rig.device.waitForCommand(0xFE, kLong, stops + 1));
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, kLong));
}

QTEST_GUILESS_MAIN(TstEmbeddedWorker)
#include "tst_embeddedworker.moc"
