// The magnetic calibration and WMM windows, driven by clicks against the test device over TCP
// (magdevice.h), with every box answered through the program's prompts; and their entries in
// the main window's command table.

#include "app/mainwindow.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "link/communicationdevice.h"
#include "magnetics/windows/pluginscalibrationmagfield.h"
#include "magnetics/windows/pluginswmm.h"
#include "magnetics/pmagfieldclb.h"
#include "params/wmmcoeffs2020.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "tests/app/appfixture.h"
#include "tests/common/armedtimers.h"
#include "tests/common/shardedmain.h"
#include "tests/common/windowchecks.h"
#include "tests/dialogs/dialogfixture.h"
#include "tests/fieldtests/linkopenwait.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/magnetics/magdevice.h"
#include "tests/testdevice/testdevicehost.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace appfixture;
using namespace kernelfixture;
using namespace magdevice;
using namespace magtruth;
using namespace windowchecks;

namespace {

constexpr int kRunWaitMs = 30000;
constexpr int kStatusWaitMs = 5000;
constexpr quint8 kOtherFormat = 6;

// A cause as the kernel words it: %1 the device's port, %2 (where it stands) the short reply bound.
QString causeText(const QString &text, quint16 port)
{
    QString t = text.contains(QLatin1String("%1")) ? text.arg(port) : text;
    return t.contains(QLatin1String("%2")) ? t.arg(kShortReplyWaitMs) : t;
}

const char *const kStatusLabelNames[] = {"statusSuccess", "statusIsStarted", "statusInitAlignment",
                                         "statusDataAccumulating", "statusDataCalculating", "statusNextRequested",
                                         "statusStopRequested", "statusAcceptRequested", "statusExitRequested",
                                         "statusRfReliable"};

QPushButton *button(QWidget &w, const char *name)
{
    return child<QPushButton>(w, name);
}

QString wmmFile()
{
    return QStringLiteral(TELV_TEST_DATA "/magnetics/WMM2025.COF");
}

QList<QByteArray> wmmLines()
{
    QFile f(wmmFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The bytes the host sent to the device, frame by frame.
QList<QByteArray> hostFrames(const TestDeviceHost &device)
{
    QList<QByteArray> frames;
    for (const TestDeviceLogEntry &e : device.log())
        if (e.direction == TestDeviceLogEntry::FromHost)
            frames << e.bytes;
    return frames;
}

float blockF32(const QByteArray &block, int offset)
{
    float f;
    std::memcpy(&f, block.constData() + offset, 4);
    return f;
}

} // namespace

// The main window and its kernel talking to the test device; the program's folder (and so its
// data folder) is a fresh one; recording on, the settings' output not the calibration's.
struct Desk : dialogfixture::Desk
{
    explicit Desk(TestDeviceHost &device) : dialogfixture::Desk(117, &device)
    {
        PParam *s = settings();
        s->setOutputDataFormat(kOtherFormat);
        s->setRequestMode(1);
        s->setRunDuration(0);
        s->setU8(ParamOffset::allowDataSaving, 1);
        kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    }
    PMagFieldClb *clb() { return window.kernel()->magFieldClb(); }
    QStringList dataFiles() const
    {
        return QDir(folder.file(QStringLiteral("data"))).entryList(QDir::Files, QDir::Name);
    }
};

// The calibration window over the desk, set to a 2D run of the given seconds, the device paced
// by hand and streaming a level position.
struct Window2D
{
    Desk desk;
    PluginsCalibrationMagField d;
    PMagFieldClb *clb;
    Window2D(TestDeviceHost &device, int seconds)
        : desk(device), d(desk.kernel(), &desk.window), clb(desk.clb())
    {
        device.configure([](TestDeviceEngine &e) { paceByHand(e); });
        streamPosition(device, turnedPayloads(modelSite(), 0, 0, kSoft2D, kHard2D), 0, 0);
        desk.showsInfoOf(&d);
        d.show();
        child<QComboBox>(d, "calibrationType")->setCurrentIndex(0);
        child<QSpinBox>(d, "accumulationTime")->setValue(seconds);
    }
    void start() { QTest::mouseClick(child<QPushButton>(d, "startButton"), Qt::LeftButton); }
    // Started, until the position has taken count samples.
    bool accumulate(TestDeviceHost &device, int count)
    {
        start();
        return QTest::qWaitFor([this] { return (clb->status & PMagFieldClb::DATA_ACCUMULATING) != 0; }, kRunWaitMs)
               && feedUntil(device, [this, count] { return clb->samplesCount >= count; }, kRunWaitMs);
    }
};

class TstMagCalWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandOpensWindow_data();
    void commandOpensWindow();

    void calibrationOpening();
    void statusWord_data();
    void statusWord();
    void run2DAndAccept_data();
    void run2DAndAccept();
    void run2D2T();
    void unsupportedRunsRefused_data();
    void unsupportedRunsRefused();
    void resultMessages_data();
    void resultMessages();
    void refusals_data();
    void refusals();
    void clearDevice_data();
    void clearDevice();
    void closeWaitsForRun();
    void runEndsByItself_data();
    void runEndsByItself();
    void silentDeviceNamed();
    void closeMidRun_data();
    void closeMidRun();
    void closeDuringStartAfterLostLink();
    void closedDuringSerialExchange_data();
    void closedDuringSerialExchange();
    void falseStartSaysWhy_data();
    void falseStartSaysWhy();
    void askedWhileAnotherExchangeHoldsTheLink_data();
    void askedWhileAnotherExchangeHoldsTheLink();
    void recordingFailureSaid();

    void wmmOpening();
    void wmmWriteAndRead();
    void wmmBadFile_data();
    void wmmBadFile();
    void wmmHeaderLength_data();
    void wmmHeaderLength();
    void wmmWriteFails_data();
    void wmmWriteFails();
    void wmmReadFails_data();
    void wmmReadFails();
    void wmmReadClickedTwice();

private:
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

void TstMagCalWindows::init()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(m_device->isRunning());
    m_device->configure(setUpDevice);
}

void TstMagCalWindows::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

// --- command table ------------------------------------------------------------------------

void TstMagCalWindows::commandOpensWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::newRow("mag field calibration") << "actionPluginsCalibrationMagField" << "PluginsCalibrationMagField";
    QTest::newRow("WMM updating") << "actionPluginWMM" << "PluginsWMM";
}

void TstMagCalWindows::commandOpensWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    Desk desk(*m_device);
    // A success told, so the box is titled "Information".
    windowchecks::commandOpensWindow(desk.window, desk.prompts, action, window, true, QStringLiteral("Information"));
}

// --- calibration window -------------------------------------------------------------------

void TstMagCalWindows::calibrationOpening()
{
    Desk desk(*m_device);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    QCOMPARE(d.windowTitle(), QStringLiteral("Magnetic field calibrations"));
    QCOMPARE(d.size(), QSize(800, 550));
    QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                 | Qt::WindowContextHelpButtonHint)));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);

    auto *types = child<QComboBox>(d, "calibrationType");
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    QCOMPARE(items, (QStringList{"2D", "2D-2T", "3D", "VG3D"}));
    QCOMPARE(types->currentText(), QStringLiteral("3D"));

    auto *graph = child<VistrelPlot>(d, "graph");
    QCOMPARE(graph->lines().size(), 2);
    QCOMPARE(graph->lines().at(0).name, QStringLiteral("Before calibration"));
    QCOMPARE(graph->lines().at(0).color, QColor(Qt::red));
    QCOMPARE(graph->lines().at(1).name, QStringLiteral("After calibration"));
    QCOMPARE(graph->lines().at(1).color, QColor(Qt::green));
    QCOMPARE(graph->yTitle(), QStringLiteral("Module error (nT)"));
    // Another type sets the plot up again: still the two lines, no more.
    types->setCurrentIndex(0);
    QCOMPARE(graph->lines().size(), 2);

    auto *time = child<QSpinBox>(d, "accumulationTime");
    QCOMPARE(time->minimum(), 1);
    QCOMPARE(time->maximum(), 600);
    QCOMPARE(time->value(), 10);
    for (const char *name : {"referenceAzimuth", "bias", "biasType", "referenceAzimuthLabel", "biasLabel"})
        QVERIFY2(!child<QWidget>(d, name)->isEnabled(), name);
    for (const char *name : {"nextButton", "stopButton", "acceptButton", "exitButton"})
        QVERIFY2(!button(d, name)->isEnabled(), name);
    for (const char *name : kStatusLabelNames)
        QVERIFY2(!child<QLabel>(d, name)->isEnabled(), name);

    // The bias unit: 90 degrees are 1600 mils and back.
    auto *bias = child<QDoubleSpinBox>(d, "bias");
    auto *unit = child<QComboBox>(d, "biasType");
    bias->setValue(90.0);
    unit->setCurrentIndex(1);
    QCOMPARE(bias->value(), 1600.0);
    QCOMPARE(bias->decimals(), 0);
    QCOMPARE(bias->singleStep(), 100.0);
    unit->setCurrentIndex(0);
    QCOMPARE(bias->value(), 90.0);
    QCOMPARE(bias->decimals(), 3);
}

void TstMagCalWindows::statusWord_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("enabledButtons");
    QTest::addColumn<bool>("controlsEnabled");
    QTest::newRow("0x0201: success and reliable frames, not started")
        << 0x0201 << QStringList{} << true;
    QTest::newRow("accumulating: only Stop and Exit")
        << (0x0002 | 0x0008 | 0x0040 | 0x0100) << QStringList{"stopButton", "exitButton"} << false;
    QTest::newRow("a 2D-2T position done: Next, Accept, Exit")
        << (0x0001 | 0x0002 | 0x0020 | 0x0080 | 0x0100)
        << QStringList{"nextButton", "acceptButton", "exitButton"} << false;
}

void TstMagCalWindows::statusWord()
{
    QFETCH(int, status);
    QFETCH(QStringList, enabledButtons);
    QFETCH(bool, controlsEnabled);
    Desk desk(*m_device);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    desk.clb()->status = quint16(status);
    auto labelsMatch = [&] {
        for (int k = 0; k < 10; ++k)
            if (child<QLabel>(d, kStatusLabelNames[k])->isEnabled() != bool(status & (1 << k)))
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(labelsMatch(), kStatusWaitMs);
    for (const char *name : {"nextButton", "stopButton", "acceptButton", "exitButton"})
        QCOMPARE(button(d, name)->isEnabled(), enabledButtons.contains(QLatin1String(name)));
    for (const char *name : {"calibrationTypeLabel", "calibrationType", "accumulationTimeLabel", "accumulationTime",
                             "clearButton", "startButton"})
        QCOMPARE(child<QWidget>(d, name)->isEnabled(), controlsEnabled);
    for (const char *name : {"referenceAzimuth", "bias", "biasType"})
        QVERIFY2(!child<QWidget>(d, name)->isEnabled(), name);
    desk.clb()->status = 0;
}

void TstMagCalWindows::run2DAndAccept_data()
{
    QTest::addColumn<bool>("blockReportFolder");
    QTest::addColumn<bool>("deviceRefusesLoad");
    QTest::newRow("loaded, report written") << false << false;
    QTest::newRow("loaded, report folder not writable") << true << false;
    QTest::newRow("load not acknowledged") << false << true;
}

void TstMagCalWindows::run2DAndAccept()
{
    QFETCH(bool, blockReportFolder);
    QFETCH(bool, deviceRefusesLoad);
    Desk desk(*m_device);
    m_device->configure([](TestDeviceEngine &e) { paceByHand(e); });
    streamPosition(*m_device, turnedPayloads(modelSite(), 0, 0, kSoft2D, kHard2D), 0, 0);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *types = child<QComboBox>(d, "calibrationType");
    types->setCurrentIndex(0);
    child<QSpinBox>(d, "accumulationTime")->setValue(1);
    auto *bar = child<QProgressBar>(d, "clbProgressBar");

    // What the operator sees between the ticks of the window's poll.
    bool controlsOnWhileStarted = false;
    bool accumulatingSeen = false;
    int fullest = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &d, [&] {
        if (child<QLabel>(d, "statusIsStarted")->isEnabled()) {
            for (const char *name : {"calibrationType", "accumulationTime", "clearButton", "startButton"})
                controlsOnWhileStarted |= child<QWidget>(d, name)->isEnabled();
        }
        if (child<QLabel>(d, "statusDataAccumulating")->isEnabled())
            accumulatingSeen = true;
        fullest = qMax(fullest, bar->value());
    });
    watch.start(10);

    QTest::mouseClick(button(d, "startButton"), Qt::LeftButton);
    QCOMPARE(bar->maximum(), 1000);
    // The samples once the operator has seen the accumulation going.
    QTRY_VERIFY_WITH_TIMEOUT(accumulatingSeen && fullest > 0, kRunWaitMs);
    QVERIFY(feedPosition(*m_device, *desk.clb(), kRunWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    watch.stop();
    QVERIFY(!controlsOnWhileStarted);
    QVERIFY(accumulatingSeen);
    QVERIFY2(fullest > 0 && fullest <= 1000, qPrintable(QString::number(fullest)));

    const Box result = desk.prompts.boxes.first();
    QCOMPARE(result.title, QStringLiteral("Information"));
    const QRegularExpression text(
        QStringLiteral("^Successful calibration\nCalibration error : \\+/- (\\d+\\.\\d)\nUsed points: (\\d+)%$"));
    const QRegularExpressionMatch m = text.match(result.text);
    QVERIFY2(m.hasMatch(), qPrintable(result.text));
    // Samples of the truth in 2 nT codes: a heading error of a tenth of a degree or so.
    QVERIFY2(m.captured(1).toDouble() <= 0.5, qPrintable(m.captured(1)));
    const PMagFieldClb *clb = desk.clb();
    QCOMPARE(m.captured(2).toInt(), qRound(100.0 * clb->keptCount / clb->samplesCount));
    auto *graph = child<VistrelPlot>(d, "graph");
    QCOMPARE(graph->lines().at(0).points.size(), desk.clb()->rawRadiusResiduals.size());
    QVERIFY(graph->lines().at(0).points.size() > 0);
    QCOMPARE(graph->lines().at(1).points.size(), desk.clb()->corrRadiusResiduals.size());
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "acceptButton")->isEnabled(), kStatusWaitMs);
    QVERIFY(button(d, "exitButton")->isEnabled());
    QVERIFY(!button(d, "nextButton")->isEnabled());
    QVERIFY(!button(d, "stopButton")->isEnabled());
    QVERIFY(button(d, "startButton")->isEnabled() == false);

    const PMatrix tmc = desk.clb()->Tm_c;
    QString blocked;
    if (blockReportFolder) {
        // A plain file where the folder should be: neither report nor parameters can be written.
        blocked = desk.folder.file(QStringLiteral("blocked"));
        QFile f(blocked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        desk.kernel()->data()->setDataFolder(blocked + QLatin1Char('/'));
    }
    if (deviceRefusesLoad) {
        m_device->addFault(TestDeviceFault::forCode(0x0E, TestDeviceFault::Action::Silence, -1));
        desk.kernel()->setReplyBound(kShortReplyWaitMs);
    }
    desk.prompts.boxes.clear();
    QTest::mouseClick(button(d, "acceptButton"), Qt::LeftButton);
    // The load's answer is awaited: the window cannot be closed before it is told.
    QVERIFY(desk.prompts.boxes.isEmpty());
    QVERIFY(!d.close());
    QVERIFY(m_device->waitForCommand(0x0E, kRunWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);

    if (deviceRefusesLoad) {
        QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
        // The window's text, what the link said, then that the block went out unconfirmed.
        QCOMPARE(desk.prompts.boxes.first().text,
                 QStringLiteral("Cannot load parameters!\nNo answer from 127.0.0.1 port %1 within %2 ms\n"
                                "The device did not confirm the load and may hold the new block: read the "
                                "parameters back before relying on them.")
                     .arg(m_device->port())
                     .arg(kShortReplyWaitMs));
    } else {
        QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Information"));
        QCOMPARE(desk.prompts.boxes.first().text, QStringLiteral("Parameters were successfully loaded!"));
        QCOMPARE(m_device->count(0x0E), 1);
        const QByteArray block = m_device->block();
        for (int k = 0; k < 9; ++k)
            QCOMPARE(blockF32(block, ParamOffset::Tm_c + 4 * k), float(tmc(k / 3, k % 3)));
    }
    if (blockReportFolder) {
        QCOMPARE(desk.prompts.boxes.size(), 2);
        const Box files = desk.prompts.boxes.at(1);
        QCOMPARE(files.title, QStringLiteral("Error"));
        QVERIFY2(files.text.contains(QStringLiteral(".amd")) && files.text.contains(QStringLiteral(".prm"))
                     && files.text.contains(QStringLiteral("blocked")),
                 qPrintable(files.text));
    } else {
        QCOMPARE(desk.prompts.boxes.size(), 1);
        QCOMPARE(desk.dataFiles().filter(QStringLiteral(".amd")).size(), 1);
    }
    QVERIFY(d.close());
}

void TstMagCalWindows::run2D2T()
{
    Desk desk(*m_device);
    m_device->configure([](TestDeviceEngine &e) { paceByHand(e); });
    const Site site = modelSite();
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *graph = child<VistrelPlot>(d, "graph");
    child<QComboBox>(d, "calibrationType")->setCurrentIndex(1);
    child<QSpinBox>(d, "accumulationTime")->setValue(1);
    QTest::mouseClick(button(d, "startButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "nextButton")->isEnabled(), kStatusWaitMs);

    // Each position ends with the question; Yes keeps the position, No drops its files.
    const double attitudes[3][2] = {{20, 0}, {0, 20}, {-15, -15}};
    const char *answers[3] = {"Yes", "No", "No"};
    for (int k = 0; k < 3; ++k) {
        streamPosition(*m_device, turnedPayloads(site, attitudes[k][0], attitudes[k][1], kSoft3D, kHard3D),
                       attitudes[k][0], attitudes[k][1]);
        desk.prompts.boxes.clear();
        desk.prompts.answer = QLatin1String(answers[k]);
        const int before = graph->lines().at(0).points.size();
        QTest::mouseClick(button(d, "nextButton"), Qt::LeftButton);
        // Next starts the position with an empty plot.
        QCOMPARE(graph->lines().at(0).points.size(), 0);
        if (k == 2)
            QVERIFY(before > 0);
        QVERIFY(feedPosition(*m_device, *desk.clb(), kRunWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
        const Box q = desk.prompts.boxes.first();
        QCOMPARE(q.title, QStringLiteral("Information"));
        QVERIFY2(q.text.endsWith(QStringLiteral("\n------------------------------------\nAccept the calibration run?")),
                 qPrintable(q.text));
        QVERIFY(q.buttons.contains(QStringLiteral("Yes")) && q.buttons.contains(QStringLiteral("No")));
        // One tilted position cannot fix the vertical axis: its result is no success.
        QCOMPARE(q.text.startsWith(QStringLiteral("Successful calibration\n")), k > 0);
        if (k == 0)
            QVERIFY(q.text.startsWith(QStringLiteral("Unsuccessful calibration. Try again!\n")));
        // Files of the kept positions only: two a position.
        QTRY_COMPARE_WITH_TIMEOUT(desk.dataFiles().size(), 2, kStatusWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(button(d, "nextButton")->isEnabled(), kStatusWaitMs);
    }
    QVERIFY(graph->lines().at(0).points.size() > 0);
    QTest::mouseClick(button(d, "exitButton"), Qt::LeftButton);
    QCOMPARE(desk.clb()->status, quint16(0));
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "startButton")->isEnabled(), kStatusWaitMs);
}

void TstMagCalWindows::unsupportedRunsRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("lead");          // how the refusal begins
    const QString rotation = QStringLiteral("Calibration failure!\nRotation of the device is required!\n");
    const PMatrix enu = modelEnu();
    QList<double> heading, pitch, roll;
    // A device only nudged on the table: +-3 degrees of heading, +-2 of tilt.
    for (int k = 0; k < 200; ++k) {
        const double t = 2.0 * kPiD * k / 200;
        heading << 100.0 + 3.0 * std::sin(3.0 * t);
        pitch << 2.0 * std::sin(5.0 * t);
        roll << 2.0 * std::cos(7.0 * t);
    }
    QTest::newRow("VG3D, nudged") << int(MagFieldClbVG3D) << attitudePayloads(enu, heading, pitch, roll, kSoft3D, kHard3D)
                                  << "axis changed by \\d+ nT only" << rotation;
    // A level device turned through a quarter of a turn: both axes range over more than half
    // the horizontal field.
    heading.clear();
    for (int k = 0; k < 120; ++k)
        heading << 90.0 * k / 119;
    const QList<double> level(120, 0.0);
    QTest::newRow("2D, arc of 90 deg") << int(MagFieldClb2D) << attitudePayloads(enu, heading, level, level, kSoft2D, kHard2D)
                                       << "cover \\d+ degrees about the fitted centre" << rotation;
    // A full tumble with the magnetometer's y axis wired backwards: every magnitude is right,
    // the field points the wrong way.
    heading.clear();
    pitch.clear();
    roll.clear();
    for (double p : {-40.0, -20.0, 0.0, 20.0, 40.0})
        for (double r : {-40.0, -20.0, 0.0, 20.0, 40.0})
            for (int h = 0; h < 36; ++h) {
                heading << 10.0 * h;
                pitch << p;
                roll << r;
            }
    const PMatrix mirror = mat3({1, 0, 0, 0, -1, 0, 0, 0, 1});
    QTest::newRow("3D, y axis wired backwards")
        << int(MagFieldClb3D) << attitudePayloads(enu, heading, pitch, roll, kSoft3D * mirror, mirror * kHard3D)
        << "points the wrong way" << QStringLiteral("Calibration failure!\n");
}

void TstMagCalWindows::unsupportedRunsRefused()
{
    QFETCH(int, type);
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QString, reason);
    QFETCH(QString, lead);
    Desk desk(*m_device);
    m_device->configure([&](TestDeviceEngine &e) {
        paceByHand(e);
        e.setPayloadSequence(kFullFormat, payloads, kSlowWordOffset);
    });
    const QByteArray blockBefore = m_device->block();
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *types = child<QComboBox>(d, "calibrationType");
    types->setCurrentIndex(types->findData(type));
    QVERIFY(types->currentIndex() >= 0);
    child<QSpinBox>(d, "accumulationTime")->setValue(1);
    QTest::mouseClick(button(d, "startButton"), Qt::LeftButton);
    QVERIFY(feedPosition(*m_device, *desk.clb(), kRunWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);

    // Refused, and told why: no grade, no success.
    const Box result = desk.prompts.boxes.first();
    QCOMPARE(result.title, QStringLiteral("Error"));
    QVERIFY2(!result.text.contains(QStringLiteral("Excellent")) && !result.text.contains(QStringLiteral("Successful"))
                 && !result.text.contains(QStringLiteral("Good")) && !result.text.contains(QStringLiteral("Acceptable")),
             qPrintable(result.text));
    QVERIFY2(result.text.startsWith(lead), qPrintable(result.text));
    QVERIFY2(result.text.contains(QRegularExpression(reason)), qPrintable(result.text));

    // Accept stays refused: the run may only be left.
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "exitButton")->isEnabled(), kStatusWaitMs);
    QVERIFY(!button(d, "acceptButton")->isEnabled());
    QVERIFY(!desk.clb()->accept());
    QTest::mouseClick(button(d, "exitButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "startButton")->isEnabled(), kStatusWaitMs);
    // The device's block is as it was: no load was sent.
    QCOMPARE(m_device->count(0x0E), 0);
    QCOMPARE(m_device->block(), blockBefore);
    // The refused position's recording went with it.
    QVERIFY2(desk.dataFiles().isEmpty(), qPrintable(desk.dataFiles().join(QLatin1Char(' '))));
    QVERIFY(d.close());
}

void TstMagCalWindows::resultMessages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("spread");
    QTest::addColumn<bool>("zoneReliable");
    QTest::addColumn<int>("problem");   // 0 none, 1 USW, 2 range check, 3 USW with no samples,
                                        // 4 range check with its reason, 5 input refused, 6 a note
                                        // why there is no result, 7 two wild readings, 8 earlier
                                        // positions, 9 records that were all incomplete,
                                        // 10 not checked for a mirrored axis
    QTest::addColumn<QString>("title"); // empty: no box
    QTest::addColumn<QString>("text");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Threshold 100; accuracy 1.24 degrees, heading accuracy 2.34, 87.6 % kept.
    QTest::newRow("2D at 3t: success") << "2D" << true << 300.0 << false << 0 << "Information"
                                       << "Successful calibration\nCalibration error : +/- 1.2\nUsed points: 88%";
    QTest::newRow("2D above 3t") << "2D" << true << 300.5 << false << 0 << "Error"
                                 << "Unsuccessful calibration. Try again!\nCalibration error : +/- 1.2\nUsed points: 88%";
    QTest::newRow("2D failed fit with a small spread") << "2D" << false << 10.0 << false << 0 << "Error"
                                 << "Unsuccessful calibration. Try again!\nCalibration error : +/- 1.2\nUsed points: 88%";
    QTest::newRow("3D at t: excellent") << "3D" << true << 100.0 << false << 0 << "Information"
                                        << "Excellent calibration\nCalibration error : n/a\nUsed points: 88%";
    QTest::newRow("3D at 2t: good") << "3D" << true << 200.0 << false << 0 << "Information"
                                    << "Good calibration\nCalibration error : n/a\nUsed points: 88%";
    QTest::newRow("VG3D above 2t: acceptable") << "VG3D" << true << 250.0 << false << 0 << "Information"
                                               << "Acceptable calibration\nCalibration error : n/a\nUsed points: 88%";
    QTest::newRow("3D spread not a number") << "3D" << true << nan << false << 0 << "Error"
                                            << "Unsuccessful calibration. Try again!\nCalibration error : n/a\nUsed points: 88%";
    QTest::newRow("3D failed fit") << "3D" << false << 50.0 << false << 0 << "Error"
                                   << "Unsuccessful calibration. Try again!\nCalibration error : n/a\nUsed points: 88%";
    QTest::newRow("3D reliable zone") << "3D" << true << 50.0 << true << 0 << "Information"
                                      << "Successful calibration\nCalibration error : +/- 2.3\nUsed points: 88%";
    QTest::newRow("USW error") << "2D" << false << 50.0 << false << 1 << "Error"
                               << "Non-zero USW was detected: 0010000000000001";
    QTest::newRow("range check") << "3D" << false << 50.0 << false << 2 << "Error"
                                 << "Calibration failure!\nRotation of the device is required!";
    // Nothing came: said so, not left without a word.
    QTest::newRow("USW error without samples") << "2D" << false << 50.0 << false << 3 << "Error"
                                              << "Calibration failure!\nNo samples came from the device during the "
                                                 "position: nothing could be computed.";
    // Records came, none complete: how many, and why none counted.
    QTest::newRow("records heard, none complete") << "3D" << false << 50.0 << false << 9 << "Error"
                                                  << "Calibration failure!\n40 record(s) came from the device "
                                                     "during the position, and none could be used: 40 were "
                                                     "incomplete: the device's slow data (slots 0 to 6) never all "
                                                     "arrived, so their magnetometer values were never calibrated.";
    QTest::newRow("no result: why") << "3D" << false << 50.0 << false << 6 << "Error"
                                    << "Unsuccessful calibration. Try again!\nCalibration error : n/a\nUsed points: 88%\n"
                                       "Why not.";
    QTest::newRow("wild readings set aside") << "3D" << true << 100.0 << false << 7 << "Information"
                                             << "Excellent calibration\nCalibration error : n/a\nUsed points: 88%\n"
                                                "2 wild reading(s) set aside before the fit.";
    // 2D-2T: one grade for the map, the worst position's (1.94 and 0.5 beside the last 1.24).
    QTest::newRow("2D-2T: the worst position") << "2D-2T" << true << 50.0 << false << 8 << "Information"
                                               << "Successful calibration\nCalibration error : +/- 1.9\nUsed points: 88%"
                                                  "\n------------------------------------\nAccept the calibration run?";
    // A result that may be turned half round: offered with why, and with no error to vouch for.
    QTest::newRow("3D not checked for a mirrored axis") << "3D" << true << 50.0 << true << 10 << "Information"
                                                        << "Calibration not checked for a mirrored axis\nCalibration "
                                                           "error : n/a\nUsed points: 88%\nWhy unchecked.";
    QTest::newRow("coverage, with the reason") << "VG3D" << false << 50.0 << false << 4 << "Error"
                                               << "Calibration failure!\nRotation of the device is required!\nWhy.";
    QTest::newRow("input refused: the reason, no grade") << "2D" << false << 10.0 << false << 5 << "Error"
                                                         << "Calibration failure!\nWhy.";
}

void TstMagCalWindows::resultMessages()
{
    QFETCH(QString, type);
    QFETCH(bool, ok);
    QFETCH(double, spread);
    QFETCH(bool, zoneReliable);
    QFETCH(int, problem);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Desk desk(*m_device);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *types = child<QComboBox>(d, "calibrationType");
    types->setCurrentText(type);
    desk.kernel()->dataParams()->setU16(ParamOffset::ClbSuccessThreshold, 100);
    PMagFieldClb *clb = desk.clb();
    clb->clbType = types->currentData().toInt();
    clb->refusalReason = problem == 4 || problem == 5 ? QStringLiteral("Why.") : QString();
    clb->calculationNote = problem == 6 ? QStringLiteral("Why not.") : QString();
    clb->wildCount = problem == 7 ? 2 : 0;
    clb->mirrorNote = problem == 10 ? QStringLiteral("Why unchecked.") : QString();
    clb->accuracyValues = problem == 8 ? QList<double>{0.5, 1.94, 1.24} : QList<double>();
    clb->fieldHalfSpread = spread;
    clb->accuracyDeg = 1.24;
    clb->headingAccuracy = 2.34;
    clb->keptPercent = 87.6;
    clb->zoneReliable = zoneReliable;
    clb->uswError = problem == 1 || problem == 3;
    clb->positionUsw = 0x2001;
    clb->rangeCheckFailed = problem == 2 || problem == 4;
    clb->samplesCount = problem == 3 || problem == 9 ? 0 : 50;
    clb->recordsHeard = clb->recordsIncomplete = problem == 9 ? 40 : 0;
    clb->rawRadiusResiduals = {3.0, -2.0, 1.0};
    clb->corrRadiusResiduals = {0.5, -0.25, 0.125};
    // A position's recording that an error removes.
    const QString run = desk.folder.file(QStringLiteral("run"));
    for (const char *ext : {".bin", ".prm"}) {
        QFile f(run + QLatin1String(ext));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    clb->runFileName = run;

    emit clb->calculated(ok);
    if (title.isEmpty()) {
        QVERIFY(desk.prompts.boxes.isEmpty());
    } else {
        QCOMPARE(desk.prompts.boxes.size(), 1);
        QCOMPARE(desk.prompts.boxes.first().title, title);
        QCOMPARE(desk.prompts.boxes.first().text, text);
    }
    QCOMPARE(child<VistrelPlot>(d, "graph")->lines().at(1).points.size(), ok ? 3 : 0);
    // The 2D-2T position is answered Yes, and its recording stays.
    const bool kept = problem == 0 || problem >= 6;
    QCOMPARE(QFile::exists(run + QStringLiteral(".bin")), kept);
    QCOMPARE(QFile::exists(run + QStringLiteral(".prm")), kept);
    clb->runFileName.clear();
    clb->refusalReason.clear();
    clb->calculationNote.clear();
    clb->wildCount = 0;
    clb->mirrorNote.clear();
    clb->accuracyValues.clear();
    clb->clbType = 0;
    clb->recordsHeard = clb->recordsIncomplete = 0;
}

void TstMagCalWindows::refusals_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    // A run of the kernel's own is going: the calibration cannot start; nothing else is asked.
    QTest::newRow("start") << "on_startButton_clicked" << "Cannot start calibration!" << 600000;
    QTest::newRow("next") << "on_nextButton_clicked" << "Cannot continue calibration!" << 100;
    QTest::newRow("stop") << "on_stopButton_clicked" << "Cannot stop calibration!" << 100;
    QTest::newRow("accept") << "on_acceptButton_clicked" << "Cannot accept calibration!" << 100;
    QTest::newRow("exit") << "on_exitButton_clicked" << "Cannot exit calibration!" << 100;
    QTest::newRow("output did not start") << "falseStart" << "Cannot start calibration!" << 100;
}

void TstMagCalWindows::refusals()
{
    QFETCH(QString, slot);
    QFETCH(QString, text);
    QFETCH(int, maximum);
    Desk desk(*m_device);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    child<QSpinBox>(d, "accumulationTime")->setValue(600);
    desk.kernel()->data()->currentData.runFlag = 1;
    QVERIFY(QMetaObject::invokeMethod(&d, slot.toLatin1().constData()));
    desk.kernel()->data()->currentData.runFlag = 0;
    QCOMPARE(desk.prompts.texts(), QStringList{text});
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(child<QProgressBar>(d, "clbProgressBar")->maximum(), maximum);
    QCOMPARE(desk.clb()->status, quint16(0));
    QVERIFY(m_device->commands().isEmpty());
    QVERIFY(d.close());
}

void TstMagCalWindows::clearDevice_data()
{
    QTest::addColumn<QString>("device"); // "answers", "silent" or "gone" (stopped before the click)
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // %1: the device's port, %2: the reply bound
    const QString failure = QStringLiteral("Cannot clear magnetic field\ncalibration parameters!\n");
    QTest::newRow("cleared") << "answers" << "Information"
                             << "Magnetic field calibration parameters\nwere cleared successfully!";
    // A failure says why after the window's text.
    QTest::newRow("no answer") << "silent" << "Error" << failure + "No answer from 127.0.0.1 port %1 within %2 ms";
    QTest::newRow("no device") << "gone" << "Error" << failure + "Cannot connect to 127.0.0.1 port %1: Connection refused";
}

void TstMagCalWindows::clearDevice()
{
    QFETCH(QString, device);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Desk desk(*m_device);
    const quint16 port = m_device->port();
    if (device == QLatin1String("silent"))
        m_device->addFault(TestDeviceFault::forCode(0x2F, TestDeviceFault::Action::Silence, -1));
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    if (device == QLatin1String("gone"))
        m_device->stop();
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    QTest::mouseClick(button(d, "clearButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    if (device != QLatin1String("gone"))
        QVERIFY(m_device->count(0x2F) >= 1);
    QCOMPARE(desk.prompts.texts(), QStringList{causeText(text, port)});
    QCOMPARE(desk.prompts.boxes.first().title, title);
    QVERIFY(!desk.kernel()->isDeviceConnected());
}

void TstMagCalWindows::closeWaitsForRun()
{
    Desk desk(*m_device);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    PMagFieldClb *clb = desk.clb();
    // Started, its output not yet going: the run cannot be left, so the window stays, also
    // for Escape.
    clb->status = PMagFieldClb::IS_STARTED;
    QVERIFY(!d.close());
    QVERIFY(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QCOMPARE(clb->status, quint16(PMagFieldClb::IS_STARTED));
    // From the output's start the run may be left: closing leaves it.
    clb->status |= PMagFieldClb::EXIT_REQUESTED | PMagFieldClb::DATA_ACCUMULATING;
    QVERIFY(d.close());
    QVERIFY(!d.isVisible());
    QCOMPARE(clb->status, quint16(0));
}

// A position's output that ends without the operator's Stop: the device ends the link (the
// test device's host gone, or a fault that drops it in the midst of a frame), or the kernel ends
// the output itself. The operator's output format and request mode come back, the output is
// not running, and the window's line (and its box) says why; a run the link left ends, so
// Start is lit again, and one the kernel ended waits for Exit as any calculated position does.
void TstMagCalWindows::runEndsByItself_data()
{
    QTest::addColumn<QString>("fault");     // empty: the host drops the link
    QTest::addColumn<bool>("midRun");       // after some samples, else from the start
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("runEnds");
    // A lost link in the field tests' words (%1: the device's port).
    const QString lost = QStringLiteral("Link to the device lost: The link to 127.0.0.1 port %1 was closed by the device");
    QTest::newRow("device ended mid-run") << QString() << true << lost << true;
    QTest::newRow("data:disconnect=20") << "data:disconnect=20" << true << lost << true;
    QTest::newRow("report:disconnect=5") << "report:disconnect=5" << false << lost << true;
    QTest::newRow("report:noreport") << "report:noreport*always" << false
                                     << "before its initial-alignment report came" << false;
}

void TstMagCalWindows::runEndsByItself()
{
    QFETCH(QString, fault);
    QFETCH(bool, midRun);
    QFETCH(QString, cause);
    QFETCH(bool, runEnds);
    if (cause.contains(QLatin1Char('%')))
        cause = cause.arg(m_device->port());
    Window2D w(*m_device, 5);
    Desk &desk = w.desk;
    PluginsCalibrationMagField &d = w.d;
    PMagFieldClb *clb = w.clb;
    TestDeviceFault f;
    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
    }
    if (midRun) {
        // Samples first: the link goes in the midst of the position.
        QVERIFY(w.accumulate(*m_device, 50));
        if (fault.isEmpty()) {
            m_device->dropClient();
        } else {
            m_device->addFault(f);
            m_device->emitData(1);
        }
    } else {
        // The output runs on (without its report, or towards the fault) while data come.
        m_device->addFault(f);
        w.start();
        QVERIFY(QTest::qWaitFor([&] { return (clb->status & PMagFieldClb::STOP_REQUESTED) != 0; }, kRunWaitMs));
        QVERIFY(feedUntil(*m_device, [&] { return !(clb->status & PMagFieldClb::STOP_REQUESTED); }, kRunWaitMs));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!(clb->status & PMagFieldClb::STOP_REQUESTED), kRunWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    QVERIFY(!desk.kernel()->data()->currentData.runFlag);
    QCOMPARE(desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(desk.settings()->u8(ParamOffset::outputMode)), 1);
    const Box box = desk.prompts.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QVERIFY2(box.text.contains(cause), qPrintable(box.text));
    auto *line = child<QLabel>(d, "runStatus_Label");
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible() && line->text().contains(cause), kStatusWaitMs);
    QVERIFY2(!line->text().contains(QLatin1Char('\n')), qPrintable(line->text()));
    if (runEnds) {
        QVERIFY2(box.text.startsWith(QStringLiteral("Calibration ended: ")), qPrintable(box.text));
        QCOMPARE(clb->status, quint16(0));
        QTRY_VERIFY_WITH_TIMEOUT(button(d, "startButton")->isEnabled(), kStatusWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(button(d, "exitButton")->isEnabled(), kStatusWaitMs);
        QVERIFY(!button(d, "stopButton")->isEnabled());
        QTest::mouseClick(button(d, "exitButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button(d, "startButton")->isEnabled(), kStatusWaitMs);
        QCOMPARE(desk.settings()->outputDataFormat(), kOtherFormat);
    }
    QVERIFY(d.close());
    // A window opened afresh tells nothing of a run that ended before it.
    PluginsCalibrationMagField fresh(desk.kernel(), &desk.window);
    fresh.show();
    QVERIFY(QMetaObject::invokeMethod(&fresh, "getStatus"));
    auto *freshLine = child<QLabel>(fresh, "runStatus_Label");
    QVERIFY2(!freshLine->isVisible(), qPrintable(freshLine->text()));
    QVERIFY(button(fresh, "startButton")->isEnabled());
}

// A device that falls silent during a position is named in the window's line as the run tab
// names it, until the operator stops; Stop then ends the position as ever.
void TstMagCalWindows::silentDeviceNamed()
{
    Window2D w(*m_device, 5);
    w.desk.kernel()->runWatch()->setThresholdOverride(300);
    // The device paced by hand sends nothing more once the feed ends.
    QVERIFY(w.accumulate(*m_device, 20));
    auto *line = child<QLabel>(w.d, "runStatus_Label");
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible() && line->text().startsWith(QStringLiteral("No data from the device since ")),
                             kRunWaitMs);
    QVERIFY(button(w.d, "stopButton")->isEnabled());
    QTest::mouseClick(button(w.d, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.desk.prompts.boxes.isEmpty(), kRunWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), kStatusWaitMs);
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(w.desk.settings()->u8(ParamOffset::outputMode)), 1);
}

// The window closed while a position's output runs: the run is left, with the link up or gone
// unnoticed, and the operator's output format and request mode come back.
void TstMagCalWindows::closeMidRun_data()
{
    QTest::addColumn<bool>("linkGone");
    QTest::newRow("link up") << false;
    QTest::newRow("link gone") << true;
}

void TstMagCalWindows::closeMidRun()
{
    QFETCH(bool, linkGone);
    Window2D w(*m_device, 5);
    QVERIFY(w.accumulate(*m_device, 20));
    if (linkGone)
        w.desk.kernel()->device()->disconnectFrom();
    QVERIFY(w.d.close());
    QVERIFY(!w.desk.kernel()->data()->currentData.runFlag);
    QCOMPARE(w.clb->status, quint16(0));
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(w.desk.settings()->u8(ParamOffset::outputMode)), 1);
    // Nothing is calculated of a run that was left (the calculation is armed 100 ms after the
    // stop), and nothing more is told.
    QVERIFY(armedTimersFired(100));
    QCOMPARE(w.desk.prompts.texts(), QStringList{});
}

// The window closed while a start is awaited, after a run the device's link ended: the window
// stays until the output runs (a start cannot be left halfway), then closing leaves the run,
// the device stopped and the operator's settings back.
void TstMagCalWindows::closeDuringStartAfterLostLink()
{
    Window2D w(*m_device, 5);
    QVERIFY(w.accumulate(*m_device, 20));
    m_device->dropClient();
    QTRY_COMPARE_WITH_TIMEOUT(w.clb->status, quint16(0), kRunWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(button(w.d, "startButton")->isEnabled(), kStatusWaitMs);
    // The start's parameter read is answered late (within its bound): the close comes meanwhile.
    const int readsBefore = m_device->count(0x0B);
    m_device->addFault(TestDeviceFault::forCode(0x0B, TestDeviceFault::Action::Delay, 1, 1500));
    w.start();
    QVERIFY(m_device->waitForCommand(0x0B, kRunWaitMs, readsBefore + 1));
    QVERIFY(!w.d.close());
    QVERIFY(w.d.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT((w.clb->status & PMagFieldClb::EXIT_REQUESTED) != 0, kRunWaitMs);
    QVERIFY(w.d.close());
    QVERIFY(!w.desk.kernel()->data()->currentData.runFlag);
    QCOMPARE(w.clb->status, quint16(0));
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(w.desk.settings()->u8(ParamOffset::outputMode)), 1);
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
}

void TstMagCalWindows::closedDuringSerialExchange_data()
{
    QTest::addColumn<bool>("clear");  // the window's Clear, else its Start of a 2D run
    // Inside the link's open, else while the device's answer is awaited (the start's parameter
    // read, the clear's command).
    QTest::addColumn<bool>("inOpen");
    // What the clear tells before the window may go.
    QTest::addColumn<QString>("told");
    QTest::newRow("start: in the open") << false << true << QString();
    QTest::newRow("start: in the parameter read") << false << false << QString();
    QTest::newRow("clear: in the open")
        << true << true << "Magnetic field calibration parameters\nwere cleared successfully!";
    QTest::newRow("clear: awaiting the device, which never answers")
        << true << false << "Cannot clear magnetic field\ncalibration parameters!\nNo answer from serial port ";
}

// Over a serial line the link's open settles the port with the event loop turning. A close
// then, or while the device's answer is awaited, leaves nothing to nobody: the window stays
// until the start's output runs or the clear is told, and a close after that leaves the run,
// the device stopped, the link closed and the operator's settings back.
void TstMagCalWindows::closedDuringSerialExchange()
{
    QFETCH(bool, clear);
    QFETCH(bool, inOpen);
    QFETCH(QString, told);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    pty->configure(setUpDevice);
    Window2D w(*pty, 5);
    bool refused = false;
    const auto tryClose = [&] { refused = !w.d.close() && w.d.isVisible(); };
    QPushButton *start = button(w.d, clear ? "clearButton" : "startButton");
    if (inOpen) {
        LinkOpenWait inOpenWait(w.desk.kernel(), 1, tryClose);
        // From the loop, so that no click of the window's is under way where the close comes.
        QTimer::singleShot(0, start, &QPushButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(inOpenWait.acted(), kRunWaitMs);
    } else {
        // The start's read is answered late (within its bound); the clear is never answered.
        const quint8 awaited = clear ? 0x2F : 0x0B;
        QString error;
        QVERIFY2(addFault(*pty, clear ? QStringLiteral("0x2F:silence") : QStringLiteral("0x0B:delay=1500"), &error),
                 qPrintable(error));
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(pty->waitForCommand(awaited, kRunWaitMs));
        tryClose();
    }
    QVERIFY(refused);
    if (clear) {
        // A failure's text goes on with the link's cause.
        QTRY_COMPARE_WITH_TIMEOUT(w.desk.prompts.texts().size(), 1, kRunWaitMs);
        QVERIFY2(w.desk.prompts.texts().first().startsWith(told), qPrintable(w.desk.prompts.texts().first()));
        QCOMPARE(pty->count(0x2F), 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT((w.clb->status & PMagFieldClb::EXIT_REQUESTED) != 0, kRunWaitMs);
        QVERIFY(w.desk.prompts.boxes.isEmpty());
    }
    QVERIFY(w.d.close());
    QVERIFY(!w.desk.kernel()->data()->currentData.runFlag);
    QCOMPARE(w.clb->status, quint16(0));
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(w.desk.settings()->u8(ParamOffset::outputMode)), 1);
    QVERIFY(pty->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(!w.desk.kernel()->isDeviceConnected(), 5000);
}

// A position whose output does not start says what the link said after the window's text,
// and gives the operator's settings back: a start command never answered, or a link the
// device closed in the midst of the parameter read, which is said at once, not at the read's
// reply bound (4 s over TCP).
void TstMagCalWindows::falseStartSaysWhy_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said"); // %1: the device's port
    QTest::newRow("start command unanswered") << "0x80:silence*always" << "No answer from ";
    QTest::newRow("link closed during the parameter read")
        << "0x0B:disconnect=5" << "The link to 127.0.0.1 port %1 was closed by the device";
    // The start command of format 0 is 0x80: its acknowledgement was to carry 7 + 0x80.
    QTest::newRow("start acknowledged with another word")
        << "0x80:wrongword=0x1234" << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, 0x0087 expected";
}

void TstMagCalWindows::falseStartSaysWhy()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    Desk desk(*m_device);
    TestDeviceFault f;
    QString error;
    QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
    m_device->addFault(f);
    const bool linkClosed = fault.contains(QLatin1String("disconnect"));
    said = causeText(said, m_device->port());
    if (!linkClosed)
        desk.kernel()->setReplyBound(kShortReplyWaitMs);
    PluginsCalibrationMagField d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    child<QComboBox>(d, "calibrationType")->setCurrentIndex(0);
    QTest::mouseClick(button(d, "startButton"), Qt::LeftButton);
    if (linkClosed) {
        QVERIFY(m_device->waitForCommand(0x0B, kRunWaitMs));
        QElapsedTimer sinceRead;
        sinceRead.start();
        QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
        // A second short of the bound: room for a busy machine.
        QVERIFY2(sinceRead.elapsed() < 3000, qPrintable(QString::number(sinceRead.elapsed())));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    const QString text = desk.prompts.boxes.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot start calibration!\n") + said), qPrintable(text));
    QCOMPARE(desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(desk.settings()->u8(ParamOffset::outputMode)), 1);
    QTRY_VERIFY_WITH_TIMEOUT(button(d, "startButton")->isEnabled(), kStatusWaitMs);
}

void TstMagCalWindows::askedWhileAnotherExchangeHoldsTheLink_data()
{
    QTest::addColumn<bool>("clear"); // the window's Clear, else its Start of a 2D run
    // Asked inside the other exchange's open (its serial port settling with the event loop
    // turning), or while its answer is awaited.
    QTest::addColumn<bool>("inOpen");
    QTest::addColumn<QString>("said"); // before the kernel's why
    const QString start = QStringLiteral("Cannot start calibration!");
    const QString clear = QStringLiteral("Cannot clear magnetic field\ncalibration parameters!");
    QTest::newRow("start: inside the device information's open") << false << true << start;
    QTest::newRow("start: while the device information is awaited") << false << false << start;
    QTest::newRow("clear: inside the device information's open") << true << true << clear;
    QTest::newRow("clear: while the device information is awaited") << true << false << clear;
}

// Another command (the device information, as the main window asks it) holds the link: the
// window's Start and Clear are grey until it has closed the link, and a click already on its
// way when they greyed is refused with why. The other exchange completes whole on its own link,
// nothing of the calibration reaches the device, and the operator's settings stay.
void TstMagCalWindows::askedWhileAnotherExchangeHoldsTheLink()
{
    QFETCH(bool, clear);
    QFETCH(bool, inOpen);
    QFETCH(QString, said);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    pty->configure(setUpDevice);
    Window2D w(*pty, 5);
    PKernel *k = w.desk.kernel();
    QPushButton *asks = button(w.d, clear ? "clearButton" : "startButton");
    QTRY_VERIFY_WITH_TIMEOUT(asks->isEnabled(), kStatusWaitMs);
    bool asked = false;
    bool greyWhenAsked = false;
    const auto ask = [&] {
        asked = true;
        greyWhenAsked = !button(w.d, "clearButton")->isEnabled() && !button(w.d, "startButton")->isEnabled();
        emit asks->clicked();
    };
    DeviceInformationHoldingLink other(k, *pty);
    QString why;
    QVERIFY2(other.run(inOpen, ask, &why), qPrintable(why));
    QVERIFY(asked);
    QVERIFY(greyWhenAsked);
    QTRY_COMPARE_WITH_TIMEOUT(w.desk.prompts.texts(),
                              QStringList{said + QLatin1Char('\n') + DeviceInformationHoldingLink::refusal(inOpen)},
                              kStatusWaitMs);
    QVERIFY(k->isDeviceConnected());
    QCOMPARE(w.clb->status, quint16(0));
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
    QCOMPARE(int(w.desk.settings()->u8(ParamOffset::outputMode)), 1);
    QVERIFY2(!QTest::qWaitFor([&] { return other.strayCommand(); }, 1500), qPrintable(pty->logText().right(2000)));
    QVERIFY(!asks->isEnabled());
    k->closeDevice();
    QTRY_VERIFY_WITH_TIMEOUT(asks->isEnabled(), kStatusWaitMs);
    QVERIFY(!other.strayCommand());
}

// The position's recording cannot be made (a plain file where the data folder should be): the
// position goes on and is calculated, and the window's line says what could not be written
// and why.
void TstMagCalWindows::recordingFailureSaid()
{
    Window2D w(*m_device, 1);
    const QString blocked = w.desk.folder.file(QStringLiteral("blocked"));
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    w.desk.kernel()->data()->setDataFolder(blocked + QLatin1Char('/'));
    w.start();
    QVERIFY(feedPosition(*m_device, *w.clb, kRunWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!w.desk.prompts.boxes.isEmpty(), kRunWaitMs);
    auto *line = child<QLabel>(w.d, "runStatus_Label");
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), kStatusWaitMs);
    QVERIFY2(line->text().startsWith(QStringLiteral("Recording stopped: ")) && line->text().contains(QStringLiteral("blocked")),
             qPrintable(line->text()));
    QCOMPARE(w.desk.settings()->outputDataFormat(), kOtherFormat);
}

// --- WMM window -----------------------------------------------------------------------------

void TstMagCalWindows::wmmOpening()
{
    Desk desk(*m_device);
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    QCOMPARE(d.windowTitle(), QStringLiteral("World Magnetic Model updating"));
    QCOMPARE(d.minimumSize(), QSize(460, 550));
    QVERIFY(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(button(d, "write_PB")->text(), QStringLiteral("Write to device"));
    QCOMPARE(button(d, "write_PB")->toolTip(), QStringLiteral("Write WMM Coefficients to device"));
    QCOMPARE(button(d, "read_PB")->text(), QStringLiteral("Read from device"));
    QCOMPARE(button(d, "read_PB")->toolTip(), QStringLiteral("Read WMM Coefficients from device"));
    auto *text = child<QTextEdit>(d, "textEdit");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(child<QLabel>(d, "label")->text(), QStringLiteral("World Magnetic Model Coefficients"));
}

void TstMagCalWindows::wmmWriteAndRead()
{
    Desk desk(*m_device);
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *text = child<QTextEdit>(d, "textEdit");
    desk.prompts.fileNames << wmmFile();
    QTest::mouseClick(button(d, "write_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);

    // The chooser started in the data folder, made for it.
    QCOMPARE(desk.prompts.fileCaptions, QStringList{"Open file"});
    QCOMPARE(desk.prompts.filePaths.first(), desk.kernel()->data()->getDataFolder());
    QVERIFY(QDir(desk.prompts.filePaths.first()).exists());

    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Information"));
    QCOMPARE(desk.prompts.texts(), QStringList{"WMM Coefficients have been written sccessfully!"});
    const std::unique_ptr<WmmCoeffs2020> set(WmmCoeffs2020::fromCofFile(wmmFile()));
    QVERIFY(set);
    QCOMPARE(text->toPlainText(), set->toCofText());
    QVERIFY(text->toPlainText().contains(QStringLiteral("WMM-2025")));

    // On the line: the command, then the image in one frame.
    const QList<QByteArray> frames = hostFrames(*m_device);
    int command = -1;
    for (int i = 0; i < frames.size(); ++i)
        if (frames[i].size() == 9 && quint8(frames[i][6]) == 0xB3)
            command = i;
    QVERIFY(command >= 0 && command + 1 < frames.size());
    const QByteArray frame = frames[command + 1];
    QCOMPARE(frame.size(), 1668);
    QCOMPARE(frame.left(6), QByteArray::fromHex("AA5500008206"));
    QCOMPARE(frame.right(2), QByteArray::fromHex("C639"));
    const QByteArray digest =
        QCryptographicHash::hash(frame.mid(6, 1660), QCryptographicHash::Sha256).toHex();
    QVERIFY2(digest.startsWith("fef2f4ef") && digest.endsWith("0386db7d"), digest.constData());
    QCOMPARE(m_device->wmmImage(), frame.mid(6, 1660));

    // Read back: the device's image as the same text, no box.
    desk.prompts.boxes.clear();
    text->setPlainText(QStringLiteral("old"));
    QTest::mouseClick(button(d, "read_PB"), Qt::LeftButton);
    QCOMPARE(text->toPlainText(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(text->toPlainText(), set->toCofText(), kRunWaitMs);
    QVERIFY(m_device->count(0xB4) == 1);
    QVERIFY(desk.prompts.boxes.isEmpty());
}

void TstMagCalWindows::wmmBadFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("choice cancelled: nothing") << 0;
    QTest::newRow("89 rows") << 1;
    QTest::newRow("no line of nines") << 2;
}

void TstMagCalWindows::wmmBadFile()
{
    QFETCH(int, kind);
    Desk desk(*m_device);
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *text = child<QTextEdit>(d, "textEdit");
    text->setPlainText(QStringLiteral("kept"));
    if (kind > 0) {
        QList<QByteArray> lines = wmmLines();
        QCOMPARE(lines.size(), 93);
        if (kind == 1)
            lines.removeAt(90);
        else
            lines = lines.mid(0, 91);
        const QString file = desk.folder.file(QStringLiteral("bad.COF"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n') + '\n');
        f.close();
        desk.prompts.fileNames << file;
    }
    QTest::mouseClick(button(d, "write_PB"), Qt::LeftButton);
    if (kind == 0)
        QVERIFY(desk.prompts.boxes.isEmpty());
    else
        QCOMPARE(desk.prompts.texts(), QStringList{"Cannot read WMM Coefficients file!"});
    QCOMPARE(text->toPlainText(), QStringLiteral("kept"));
    QVERIFY(m_device->commands().isEmpty());
}

void TstMagCalWindows::wmmHeaderLength_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("sent");
    // "2025.0 " + name + " 11/13/2024": 22 characters make 40 bytes, all the image holds.
    QTest::newRow("40 bytes: sent, read back whole") << "WMM-2025-ABCDEFGHIJKLM" << true;
    QTest::newRow("41 bytes: refused") << "WMM-2025-ABCDEFGHIJKLMN" << false;
}

void TstMagCalWindows::wmmHeaderLength()
{
    QFETCH(QString, model);
    QFETCH(bool, sent);
    Desk desk(*m_device);
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *text = child<QTextEdit>(d, "textEdit");
    QList<QByteArray> lines = wmmLines();
    lines[0].replace("WMM-2025", model.toLatin1());
    const QString file = desk.folder.file(QStringLiteral("named.COF"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n') + '\n');
    f.close();
    desk.prompts.fileNames << file;
    QTest::mouseClick(button(d, "write_PB"), Qt::LeftButton);
    if (!sent) {
        QCOMPARE(desk.prompts.texts(), QStringList{"Cannot read WMM Coefficients file!"});
        QVERIFY(m_device->commands().isEmpty());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    QCOMPARE(desk.prompts.texts(), QStringList{"WMM Coefficients have been written sccessfully!"});
    const QString written = text->toPlainText();
    QTest::mouseClick(button(d, "read_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!text->toPlainText().isEmpty(), kRunWaitMs);
    QCOMPARE(text->toPlainText(), written);
    QVERIFY(written.contains(model));
}

void TstMagCalWindows::wmmWriteFails_data()
{
    QTest::addColumn<int>("action");
    // What the link said, after the window's text (%1: the device's port, %2: the reply bound,
    // %3: the word the acknowledgement was to carry).
    QTest::addColumn<QString>("cause");
    QTest::newRow("no acknowledgement") << int(TestDeviceFault::Action::Silence)
                                        << "No answer from 127.0.0.1 port %1 within %2 ms";
    QTest::newRow("acknowledgement damaged")
        << int(TestDeviceFault::Action::GarbledSum) << "Damaged acknowledgement from 127.0.0.1 port %1: its checksum is wrong";
    QTest::newRow("acknowledgement of another sum")
        << int(TestDeviceFault::Action::WrongWord) << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %3 expected";
    QTest::newRow("link closed within the acknowledgement")
        << int(TestDeviceFault::Action::Disconnect) << "The link to 127.0.0.1 port %1 was closed by the device";
}

void TstMagCalWindows::wmmWriteFails()
{
    QFETCH(int, action);
    QFETCH(QString, cause);
    Desk desk(*m_device);
    // A link dropped after the first 3 bytes of the acknowledgement; another word, 0x1234.
    const int a = TestDeviceFault::Action(action) == TestDeviceFault::Action::Disconnect ? 3
                  : TestDeviceFault::Action(action) == TestDeviceFault::Action::WrongWord ? 0x1234
                                                                                        : 0;
    m_device->addFault(TestDeviceFault::forCode(0xB3, TestDeviceFault::Action(action), -1, a));
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    auto *text = child<QTextEdit>(d, "textEdit");
    text->setPlainText(QStringLiteral("before"));
    desk.prompts.fileNames << wmmFile();
    QTest::mouseClick(button(d, "write_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    QCOMPARE(desk.prompts.texts().size(), 1);
    // The coefficient frame went out whole every time: the device may hold it.
    QCOMPARE(desk.prompts.texts().first(),
             QStringLiteral("Cannot write WMM Coefficients!\n")
                 + causeText(cause, m_device->port())
                       .replace(QLatin1String("%3"),
                                QStringLiteral("0x%1").arg(QString::number(desk.kernel()->lastCommandChecksum(), 16).toUpper(),
                                                           4, QLatin1Char('0')))
                 + QStringLiteral("\nThe device did not confirm the write and may hold what went out all the same: "
                                  "check it before relying on it."));
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(m_device->count(0xB3), 1);
    QCOMPARE(text->toPlainText(), QString());
}

void TstMagCalWindows::wmmReadFails_data()
{
    QTest::addColumn<int>("imageSize");
    QTest::addColumn<QString>("fault"); // a rule of the test device's on the read; empty: none
    QTest::addColumn<QString>("text");  // %1: the device's port, %2: the reply bound
    QTest::newRow("1659 bytes") << 1659 << QString() << "Lack of WMM Coefficients data!";
    QTest::newRow("empty image") << 0 << QString() << "Lack of WMM Coefficients data!";
    // A failed read says why after the window's text.
    QTest::newRow("no reply") << 1660 << "0xB4:silence*always"
                              << "Cannot read WMM Coefficients!\nNo answer from 127.0.0.1 port %1 within %2 ms";
    QTest::newRow("link closed within the reply")
        << 1660 << "0xB4:disconnect=20"
        << "Cannot read WMM Coefficients!\nThe link to 127.0.0.1 port %1 was closed by the device";
}

void TstMagCalWindows::wmmReadFails()
{
    QFETCH(int, imageSize);
    QFETCH(QString, fault);
    QFETCH(QString, text);
    Desk desk(*m_device);
    const std::unique_ptr<WmmCoeffs2020> set(WmmCoeffs2020::fromCofFile(wmmFile()));
    QVERIFY(set);
    const QByteArray image = set->toDeviceImage();
    m_device->configure([&](TestDeviceEngine &e) { e.setWmmImage(image.left(imageSize)); });
    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
        desk.kernel()->setReplyBound(kShortReplyWaitMs);
    }
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    QTest::mouseClick(button(d, "read_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.prompts.boxes.isEmpty(), kRunWaitMs);
    QCOMPARE(desk.prompts.texts(), QStringList{causeText(text, m_device->port())});
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(child<QTextEdit>(d, "textEdit")->toPlainText(), QString());
}

// A second Read from device clicked while the serial link still opens for the first: the link
// is not opened again under the first read's feet, which ends whole.
void TstMagCalWindows::wmmReadClickedTwice()
{
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty->isRunning(), qPrintable(pty->errorString()));
    Desk desk(*pty);
    const std::unique_ptr<WmmCoeffs2020> set(WmmCoeffs2020::fromCofFile(wmmFile()));
    QVERIFY(set);
    const QByteArray image = set->toDeviceImage();
    pty->configure([&](TestDeviceEngine &e) { e.setWmmImage(image); });
    PluginsWMM d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    QPushButton *read = button(d, "read_PB");
    bool greyInside = false;
    QObject inside;
    const auto clicked = kernelfixture::insideNextOpen(*desk.kernel(), &inside, [&] {
        greyInside = !read->isEnabled() && !button(d, "write_PB")->isEnabled();
        QTest::mouseClick(read, Qt::LeftButton);
    });
    QTest::mouseClick(read, Qt::LeftButton);
    QVERIFY(*clicked);
    QVERIFY(greyInside);
    auto *text = child<QTextEdit>(d, "textEdit");
    QTRY_COMPARE_WITH_TIMEOUT(text->toPlainText(), set->toCofText(), kRunWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.kernel()->isDeviceBusy(), kRunWaitMs);
    QCOMPARE(pty->count(0xB4), 1);
    QVERIFY(desk.prompts.boxes.isEmpty());
    QVERIFY(read->isEnabled());
    QVERIFY(!desk.kernel()->isDeviceConnected());
}

TELV_SHARDED_MAIN(TstMagCalWindows)
#include "tst_magcalwindows.moc"
