// The heave test and axes alignment windows, driven by clicks against the test device over
// TCP, and their entries in the main window's command table.

#include "app/mainwindow.h"
#include "fieldtests/windows/pluginsheavetest.h"
#include "fieldtests/windows/pluginsmagaxesalignment.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "tests/app/appfixture.h"
#include "tests/common/devicefeed.h"
#include "tests/common/shardedmain.h"
#include "tests/common/testmounts.h"
#include "tests/common/windowchecks.h"
#include "tests/dialogs/dialogfixture.h"
#include "tests/fieldtests/linkopenwait.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <memory>
#include <cstddef>
#include <cstring>

using namespace appfixture;
using namespace kernelfixture;
using namespace windowchecks;

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

constexpr double kRad = M_PI / 180.0;

// A payload of a heave format whose barometric block holds the stand's reference (cm).
template <typename Payload>
QByteArray referencePayload(qint32 heightCm)
{
    Payload p;
    std::memset(&p, 0, sizeof p);
    p.barometric.height = heightCm;
    return QByteArray(reinterpret_cast<const char *>(&p), int(sizeof p));
}

// Format 51: six accelerations in 1e-6 g, then the status word.
QByteArray alignmentPayload(const double x[3], const double y[3])
{
    QByteArray b(26, '\0');
    for (int i = 0; i < 6; ++i) {
        const qint32 v = qint32(std::lround((i < 3 ? x[i] : y[i - 3]) * 1e6));
        std::memcpy(b.data() + 4 * i, &v, 4);
    }
    return b;
}

const double kDirections[3][3] = {{0.0, 0.0, 1.0}, {0.5, 0.0, 0.8660254}, {0.0, 0.6, 0.8}};
const double kRotation[3] = {3.0, -1.5, 2.25};

// The external unit's reading of an internal direction: x = F y, so y = F^T x.
void externalOf(const double x[3], double y[3])
{
    double f[3][3];
    MagAxesAlignment::rotation(kRotation[0] * kRad, kRotation[1] * kRad, kRotation[2] * kRad, f);
    for (int i = 0; i < 3; ++i)
        y[i] = f[0][i] * x[0] + f[1][i] * x[1] + f[2][i] * x[2];
}

int pointCount(QWidget &w, const char *plot, int line)
{
    return child<VistrelPlot>(w, plot)->lines().at(line).points.size();
}

// The alignment's Clear while positions are collected, which leaves the device alone.
const QString kClearRefusedInCollection = QStringLiteral(
    "Cannot clear TOLVEK axes alignment angles!\n"
    "An alignment is being collected: finish it with Calculate or leave it with Exit first.");

const QString kBlockMayHaveLanded = QStringLiteral(
    "The device did not confirm the load and may hold the new block: read the parameters back before relying on them.");

QByteArray blockAngles(TestDeviceHost &device)
{
    return device.block().mid(994, 12);
}

} // namespace

// What every window test stands on: a data folder of its own, answered prompts, the main
// window and its kernel talking to the test device.
struct Desk : dialogfixture::Desk
{
    explicit Desk(TestDeviceHost &device) : dialogfixture::Desk(117, &device)
    {
        PParam *s = settings();
        s->setOutputDataFormat(13);
        s->setRequestMode(1);
        s->setRunDuration(0);
        kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    }
};

class TstFieldTestWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void commandOpensWindow_data();
    void commandOpensWindow();

    void heaveRun_data();
    void heaveRun();
    void heaveStartFails();
    void heaveCloseWithoutTest();
    void heaveSaysWhenNotRecorded_data();
    void heaveSaysWhenNotRecorded();
    void heaveSaysWhenRecordingFails();
    void heaveThinningAndTrim_data();
    void heaveThinningAndTrim();
    void heavePictureNotWritten_data();
    void heavePictureNotWritten();

    void runEndSaysWhy_data();
    void runEndSaysWhy();
    void runLineNamesSilentDevice_data();
    void runLineNamesSilentDevice();
    void closedDuringStart_data();
    void closedDuringStart();
    void closedDuringSerialStart_data();
    void closedDuringSerialStart();
    void linkClosedDuringStart_data();
    void linkClosedDuringStart();
    void startWhileAnotherExchangeHoldsTheLink_data();
    void startWhileAnotherExchangeHoldsTheLink();
    void deviceGoneInsideTheOpen_data();
    void deviceGoneInsideTheOpen();

    void alignmentAnswers_data();
    void alignmentAnswers();
    void alignmentAnglesShownAsTheDeviceHoldsThem();
    void alignmentLoadFails();
    void alignmentReportFailureIsTold();
    void alignmentStartFails_data();
    void alignmentStartFails();
    void alignmentClearUnconfirmed_data();
    void alignmentClearUnconfirmed();
    void alignmentButtons();
    void alignmentCloseDuringRun();
    void alignmentClearClosedOnSerial_data();
    void alignmentClearClosedOnSerial();
    void alignmentStartDuringStop();

private:
    void collectPositions(Desk &desk, PluginsMagAxesAlignment &d, bool rotation);

    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

void TstFieldTestWindows::init()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(m_device->isRunning());
}

void TstFieldTestWindows::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

// --- command table ------------------------------------------------------------------------

void TstFieldTestWindows::commandOpensWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::newRow("heave test") << "actionPluginsHeaveTest" << "PluginsHeaveTest";
    QTest::newRow("axes alignment") << "actionPluginMagAxesAlignment" << "PluginsMagAxesAlignment";
}

void TstFieldTestWindows::commandOpensWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    Desk desk(*m_device);
    // A failure told, so the box is titled "Error".
    windowchecks::commandOpensWindow(desk.window, desk.prompts, action, window, false, QStringLiteral("Error"));
}

// --- heave test ---------------------------------------------------------------------------

void TstFieldTestWindows::heaveRun_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("stopFirst");
    QTest::newRow("Ostrel: format 38, closed while running") << "Ostrel" << 38 << false;
    QTest::newRow("Ferrow(D): format 30, stopped, then closed") << "Ferrow(D)" << 30 << true;
}

void TstFieldTestWindows::heaveRun()
{
    QFETCH(QString, device);
    QFETCH(int, format);
    QFETCH(bool, stopFirst);
    Desk desk(*m_device);
    m_device->configure([](TestDeviceEngine &e) {
        e.setPayload(38, referencePayload<P_Tessary_CalibrHROutputDataPL>(30000));
        e.setPayload(30, referencePayload<P_TELV_OPVT2AHROutputDataPL>(30000));
    });
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Heave test"));
    child<QComboBox>(d, "testDevice_CB")->setCurrentText(device);
    child<QSpinBox>(d, "heaveStandAmplitude_SB")->setValue(100);
    child<QDoubleSpinBox>(d, "heaveStandPeriod_DSB")->setValue(2.5);
    auto *start = child<QPushButton>(d, "startButton");
    auto *stop = child<QPushButton>(d, "stopButton");
    QVERIFY(!stop->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QVERIFY(!start->isEnabled());
    // Amplitude 100 mm, period 250 x 10 ms, the sum of bytes 2 to 10.
    QVERIFY(m_device->snapshot().lastInput.contains(QByteArray::fromHex("AA5501000B002264 00FA008C01")));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(format));
    QCOMPARE(m_device->snapshot().outputFormat, format);

    // 0.3 m of reference: 30000 cm / 100, in mm, / 1000.
    QTRY_VERIFY_WITH_TIMEOUT(d.samples().size() >= 20, 15000);
    const HeaveError first = d.samples().first();
    QVERIFY(qAbs(first.reference - 0.3) < 1e-12);
    QVERIFY(qAbs(first.error - (first.heave - 0.3)) < 1e-12);
    // 100 Hz: every fifth sample is drawn.
    QVERIFY(pointCount(d, "graph", 0) >= 3);
    QCOMPARE(pointCount(d, "graph", 1), pointCount(d, "graph", 0));
    QCOMPARE(pointCount(d, "graph_2", 0), pointCount(d, "graph", 0));

    if (stopFirst) {
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
        QVERIFY(!stop->isEnabled());
        QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
        QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    }
    const int stops = m_device->count(0xFE);
    // Closing stops a running test (only a running one), puts the operator's settings back
    // and keeps a picture.
    d.close();
    QVERIFY(!d.isVisible());
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    if (stopFirst)
        QVERIFY(!QTest::qWaitFor([&] { return m_device->count(0xFE) > stops; }, 500));
    else
        QTRY_VERIFY_WITH_TIMEOUT(m_device->count(0xFE) > stops, 5000);
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    const QString base = d.heaveTest()->fileBaseName();
    QVERIFY(base.startsWith(QDir(desk.folder.path()).absolutePath()));
    QCOMPARE(d.pictureFileName(), base + QStringLiteral("-Heave.jpg"));
    QImageReader picture(d.pictureFileName());
    QCOMPARE(picture.format(), QByteArray("jpeg"));
    QCOMPARE(picture.size(), d.size());
    QVERIFY(desk.prompts.boxes.isEmpty());
}

void TstFieldTestWindows::heaveStartFails()
{
    QString error;
    QVERIFY2(addFault(*m_device, QStringLiteral("0x22:silence"), &error), qPrintable(error));
    Desk desk(*m_device);
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    QTest::mouseClick(child<QPushButton>(d, "startButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 15000);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    // The window's text, then the exchange that failed, what the link said and that the stand
    // may hold the parameters that went out.
    QCOMPARE(desk.prompts.boxes.first().text,
             QStringLiteral("Cannot start heave test!\nThe heave-stand parameters were not acknowledged.\n"
                            "No answer from 127.0.0.1 port %1 within %2 ms\n"
                            "The device did not confirm the write and may hold what went out all the same: "
                            "check it before relying on it.")
                 .arg(m_device->port())
                 .arg(kShortReplyWaitMs));
    QVERIFY(child<QPushButton>(d, "startButton")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "stopButton")->isEnabled());
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    d.close();
    QVERIFY(d.pictureFileName().isEmpty());
}

void TstFieldTestWindows::heaveCloseWithoutTest()
{
    Desk desk(*m_device);
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QVERIFY(d.pictureFileName().isEmpty());
    QVERIFY(QDir(desk.folder.file(QStringLiteral("data"))).entryList(QDir::Files).isEmpty());
    QCOMPARE(m_device->snapshot().bytesReceived, qint64(0));
}

void TstFieldTestWindows::heaveSaysWhenNotRecorded_data()
{
    QTest::addColumn<bool>("allowSaving");
    QTest::newRow("\"Allow data saving\" off") << false;
    QTest::newRow("\"Allow data saving\" on") << true;
}

// A heave test that records nothing because "Allow data saving" is off says so, in the run
// tab's words, through the run and after its stop; one that records says nothing.
void TstFieldTestWindows::heaveSaysWhenNotRecorded()
{
    QFETCH(bool, allowSaving);
    Desk desk(*m_device);
    desk.kernel()->setRecordingAllowed(allowSaving);
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *notice = child<QLabel>(d, "recordingNotice_Label");
    QVERIFY(notice);
    const auto shown = [notice] { return notice->isVisible() ? notice->text() : QString(); };
    QCOMPARE(shown(), QString());
    auto *start = child<QPushButton>(d, "startButton");
    auto *stop = child<QPushButton>(d, "stopButton");
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(d.samples().size() >= 5, 15000);
    const QString expected =
        allowSaving ? QString() : QStringLiteral("Not recorded: \"Allow data saving\" is off in Options > Test options");
    QCOMPARE(shown(), expected);
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
    QCOMPARE(shown(), expected);
    QCOMPARE(QFileInfo::exists(d.heaveTest()->fileBaseName() + QStringLiteral(".bin")), allowSaving);
    QVERIFY(desk.prompts.boxes.isEmpty());
}

// A recording that fails during the test is said under the plots and in one box, not inside
// the decoding; the notice stays after the stop, and the next Start clears it. A failure of a
// recording the window did not start is not its to tell.
void TstFieldTestWindows::heaveSaysWhenRecordingFails()
{
    Desk desk(*m_device);
    desk.kernel()->setRecordingAllowed(true);
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *notice = child<QLabel>(d, "recordingNotice_Label");
    const auto shown = [notice] { return notice->isVisible() ? notice->text() : QString(); };
    // A recording's path can be long: the notice wraps rather than widen the window.
    const QString failure = QStringLiteral("Recording stopped: %1/x.bin cannot be written: No space left on device")
                                .arg(QStringLiteral("/media/field-engineer/backup-disk/records").repeated(4));
    emit desk.kernel()->data()->recordingFailed(failure);
    auto *start = child<QPushButton>(d, "startButton");
    auto *stop = child<QPushButton>(d, "stopButton");
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(d.samples().size() >= 5, 15000);
    QCOMPARE(shown(), QString());
    QVERIFY(desk.prompts.boxes.isEmpty());

    const int width = d.width();
    emit desk.kernel()->data()->recordingFailed(failure);
    QCOMPARE(shown(), failure);
    QVERIFY(desk.prompts.boxes.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(d.width(), width);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.texts(), QStringList{failure}, 5000);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(stop->isEnabled());

    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
    QCOMPARE(shown(), failure);
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(shown(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
    QCOMPARE(desk.prompts.boxes.size(), 1);
}

void TstFieldTestWindows::heaveThinningAndTrim_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<double>("firstTime");
    // 100 Hz: every fifth drawn; 150 s make the trim, which drops the first 110 s and redraws.
    QTest::newRow("100 Hz, one short of the trim") << 100 << 14999 << 14999 << 2999 << 0.0;
    QTest::newRow("100 Hz, the trim") << 100 << 15000 << 4000 << 800 << 110.0;
    QTest::newRow("100 Hz, only once") << 100 << 30000 << 19000 << 3800 << 110.0;
    // 10 Hz: a period of 0 draws everything.
    QTest::newRow("10 Hz, before the trim") << 10 << 1499 << 1499 << 1499 << 0.0;
    QTest::newRow("10 Hz, the trim") << 10 << 1500 << 400 << 400 << 110.0;
}

void TstFieldTestWindows::heaveThinningAndTrim()
{
    QFETCH(int, rate);
    QFETCH(int, records);
    QFETCH(int, kept);
    QFETCH(int, drawn);
    QFETCH(double, firstTime);
    PKernel k;
    k.dataParams()->setU16(ParamOffset::f_out, quint16(rate));
    PluginsHeaveTest d(&k);
    // The controller's signals as a running test gives them.
    emit d.heaveTest()->started(true);
    for (int i = 0; i < records; ++i) {
        HeaveError e;
        e.time = double(i) / rate;
        e.heave = 0.01 * (i % 7);
        e.error = e.heave;
        emit d.heaveTest()->heaveErrorReceived(e);
    }
    QCOMPARE(int(d.samples().size()), kept);
    QCOMPARE(d.samples().first().time, firstTime);
    QCOMPARE(d.isTrimmed(), records >= rate * 150);
    QCOMPARE(pointCount(d, "graph", 0), drawn);
    QCOMPARE(pointCount(d, "graph", 1), drawn);
    QCOMPARE(pointCount(d, "graph_2", 0), drawn);
}

// --- axes alignment -----------------------------------------------------------------------

// A picture that cannot be written is said with the file's name and why, and none is left.
void TstFieldTestWindows::heavePictureNotWritten_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("full disk") << true;
    QTest::newRow("read-only folder") << false;
}

void TstFieldTestWindows::heavePictureNotWritten()
{
    QFETCH(bool, full);
    Desk desk(*m_device);
    desk.kernel()->setRecordingAllowed(false);
    const QString folder = QDir(desk.dataFolder()).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    PluginsHeaveTest d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *start = child<QPushButton>(d, "startButton");
    auto *stop = child<QPushButton>(d, "stopButton");
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(d.samples().size() >= 5, 15000);
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
    const QString base = d.heaveTest()->fileBaseName();
    QVERIFY2(base.startsWith(folder), qPrintable(base));
    testmounts::Mount mount;
    if (full) {
        if (!mount.smallFileSystem(folder, 64 * 1024))
            QSKIP(qPrintable(mount.error()));
        QVERIFY(testmounts::fillUp(folder + QStringLiteral("/filler")));
    } else if (!mount.readOnly(folder)) {
        QSKIP(qPrintable(mount.error()));
    }
    d.close();
    const QString name = base + QStringLiteral("-Heave.jpg");
    QCOMPARE(d.pictureFileName(), QString());
    QVERIFY(!QFileInfo::exists(name));
    QCOMPARE(desk.prompts.boxes.size(), 1);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    const QString reason = full ? QStringLiteral("No space left on device") : QStringLiteral("Read-only file system");
    QCOMPARE(desk.prompts.boxes.first().text, QStringLiteral("Cannot save the picture %1: %2").arg(name, reason));
    // Nothing of it is left beside the run's files, under any name.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left == (full ? QStringList{QStringLiteral("filler")} : QStringList()), qPrintable(left.join(' ')));
}

// --- how a run ends, in both windows -------------------------------------------------------

namespace {

// The window's Start lit, its Stop not, whichever window it is.
bool startLit(QWidget &w, bool heave)
{
    if (heave)
        return child<QPushButton>(w, "startButton")->isEnabled() && !child<QPushButton>(w, "stopButton")->isEnabled();
    auto *startStop = child<QPushButton>(w, "startStop_PB");
    return startStop->isEnabled() && !startStop->isChecked() && startStop->text() == QStringLiteral("Start");
}

bool stopLit(QWidget &w, bool heave)
{
    if (heave)
        return child<QPushButton>(w, "stopButton")->isEnabled();
    return child<QPushButton>(w, "startStop_PB")->text() == QStringLiteral("Stop");
}

void clickStart(QWidget &w, bool heave)
{
    QTest::mouseClick(child<QPushButton>(w, heave ? "startButton" : "startStop_PB"), Qt::LeftButton);
}

QString runLineText(QWidget &w)
{
    auto *line = child<QLabel>(w, "runStatus_Label");
    return line && line->isVisible() ? line->text() : QString();
}

std::unique_ptr<InfoDialog> fieldTestWindow(bool heave, Desk &desk)
{
    if (heave)
        return std::make_unique<PluginsHeaveTest>(desk.kernel(), &desk.window);
    auto w = std::make_unique<PluginsMagAxesAlignment>(desk.kernel(), &desk.window);
    child<QSpinBox>(*w, "accumulationTime_SB")->setValue(60);
    return w;
}

} // namespace

void TstFieldTestWindows::runEndSaysWhy_data()
{
    QTest::addColumn<bool>("heave");
    // "ended" (the test device goes away) or a fault rule added once data came; a rule after
    // "|" is added before Start.
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("why"); // %1: the device's port
    const QString lost = QStringLiteral("Link to the device lost: The link to 127.0.0.1 port %1 was closed by the device");
    for (const bool heave : {true, false}) {
        const char *window = heave ? "heave test" : "axes alignment";
        QTest::addRow("%s: the test device ended", window) << heave << "ended" << lost;
        QTest::addRow("%s: the link closed within a frame", window) << heave << "data:disconnect=7" << lost;
        QTest::addRow("%s: no initial-alignment report", window)
            << heave << "|report:noreport" << "Run stopped: the device sent no initial-alignment report.";
    }
}

// However a run ends, the window says why in one line and lights Start again, and the
// operator's settings are back; the next Start clears the line.
void TstFieldTestWindows::runEndSaysWhy()
{
    QFETCH(bool, heave);
    QFETCH(QString, end);
    QFETCH(QString, why);
    QString error;
    if (end.startsWith(QLatin1Char('|')))
        QVERIFY2(addFault(*m_device, end.mid(1), &error), qPrintable(error));
    Desk desk(*m_device);
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    QCOMPARE(runLineText(*d), QString());
    clickStart(*d, heave);
    if (!end.startsWith(QLatin1Char('|'))) {
        QTRY_VERIFY_WITH_TIMEOUT(stopLit(*d, heave), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->snapshot().dataPackagesSent > 3, 10000);
        if (end == QLatin1String("ended"))
            m_device->stop();
        else
            QVERIFY2(addFault(*m_device, end, &error), qPrintable(error));
    }
    const QString expected = why.contains(QLatin1Char('%')) ? why.arg(m_device->port()) : why;
    QTRY_COMPARE_WITH_TIMEOUT(runLineText(*d), expected, 15000);
    QVERIFY(startLit(*d, heave));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY(!desk.kernel()->isDeviceConnected());
    QVERIFY(desk.prompts.boxes.isEmpty());
    // One line: it wraps in the window's width rather than widen it.
    auto *line = child<QLabel>(*d, "runStatus_Label");
    QVERIFY(line->wordWrap());
    if (end == QLatin1String("ended"))
        return;
    // The next Start clears the line.
    clickStart(*d, heave);
    QCOMPARE(runLineText(*d), QString());
    d->close();
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
}

void TstFieldTestWindows::runLineNamesSilentDevice_data()
{
    QTest::addColumn<bool>("heave");
    QTest::newRow("heave test") << true;
    QTest::newRow("axes alignment") << false;
}

// While a run is on, a device that fell silent is named in the run tab's words; the run goes
// on until Stop, which ends it as ever and clears the line.
void TstFieldTestWindows::runLineNamesSilentDevice()
{
    QFETCH(bool, heave);
    Desk desk(*m_device);
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    clickStart(*d, heave);
    QTRY_VERIFY_WITH_TIMEOUT(stopLit(*d, heave), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_device->snapshot().dataPackagesSent > 3, 10000);
    // The rule's own three seconds are timed by the run tab's case.
    desk.kernel()->runWatch()->setThresholdOverride(300);
    QString error;
    QVERIFY2(addFault(*m_device, QStringLiteral("data:silence*always"), &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(runLineText(*d).startsWith(QStringLiteral("No data from the device since ")), 10000);
    QVERIFY(stopLit(*d, heave));
    QTest::mouseClick(child<QPushButton>(*d, heave ? "stopButton" : "startStop_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(startLit(*d, heave), 15000);
    QCOMPARE(runLineText(*d), QString());
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QVERIFY(desk.prompts.boxes.isEmpty());
}

void TstFieldTestWindows::closedDuringStart_data()
{
    QTest::addColumn<bool>("heave");
    // What the window ran before the start that is closed: nothing, a run ended by its Stop,
    // or a run ended by the device closing the link.
    QTest::addColumn<QString>("before");
    for (const bool heave : {true, false}) {
        const char *window = heave ? "heave test" : "axes alignment";
        QTest::addRow("%s: first start", window) << heave << QString();
        QTest::addRow("%s: second start, after a Stop", window) << heave << "stop";
        QTest::addRow("%s: start after a lost link", window) << heave << "lost";
    }
}

// A window closed while its start is still under way ends it there, whatever ended its runs
// before: the operator's settings come back at once, and no run starts after the window is gone.
void TstFieldTestWindows::closedDuringStart()
{
    QFETCH(bool, heave);
    QFETCH(QString, before);
    Desk desk(*m_device);
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    QString error;
    if (!before.isEmpty()) {
        clickStart(*d, heave);
        QTRY_VERIFY_WITH_TIMEOUT(stopLit(*d, heave), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->snapshot().dataPackagesSent > 3, 10000);
        if (before == QLatin1String("stop"))
            QTest::mouseClick(child<QPushButton>(*d, heave ? "stopButton" : "startStop_PB"), Qt::LeftButton);
        else
            QVERIFY2(addFault(*m_device, QStringLiteral("data:disconnect=7"), &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(startLit(*d, heave), 15000);
        QVERIFY(!desk.kernel()->isDeviceConnected());
    }
    // The start command's answer is slow: the window is closed while it is awaited.
    const quint8 startCode = desk.kernel()->startCommand(P_OutputDataFormat(heave ? 38 : 51));
    const int startsBefore = m_device->count(startCode);
    QVERIFY2(addFault(*m_device, QStringLiteral("0x%1:delay=1500").arg(startCode, 2, 16, QLatin1Char('0')), &error),
             qPrintable(error));
    clickStart(*d, heave);
    QVERIFY(m_device->waitForCommand(startCode, 10000, startsBefore + 1));
    QVERIFY(m_device->waitForCommand(startCode, 10000));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(heave ? 38 : 51));
    d->close();
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY(!QTest::qWaitFor([&] { return desk.kernel()->data()->viewCopy().current.runFlag != 0; }, 2000));
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QVERIFY(!desk.kernel()->isDeviceConnected());
    QVERIFY(desk.prompts.boxes.isEmpty());
}

void TstFieldTestWindows::closedDuringSerialStart_data()
{
    QTest::addColumn<bool>("heave");
    // 0: inside the start's parameter read; n: inside the n-th open of the link the start
    // makes (the heave test's first writes the stand's parameters, its second runs the output).
    QTest::addColumn<int>("open");
    // The window destroyed there, rather than closed.
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("heave test: in the stand write's open") << true << 1 << false;
    QTest::newRow("heave test: in the output's open") << true << 2 << false;
    QTest::newRow("heave test: destroyed in the output's open") << true << 2 << true;
    QTest::newRow("heave test: in the parameter read") << true << 0 << false;
    QTest::newRow("heave test: destroyed in the parameter read") << true << 0 << true;
    QTest::newRow("axes alignment: in the open") << false << 1 << false;
    QTest::newRow("axes alignment: destroyed in the open") << false << 1 << true;
    QTest::newRow("axes alignment: in the parameter read") << false << 0 << false;
    QTest::newRow("axes alignment: destroyed in the parameter read") << false << 0 << true;
}

// Over a serial line the link's open settles the port with the event loop turning: a window
// closed then, or while the start's parameter read is awaited, ends its start there. The device
// takes nothing after the close but the stop, no run comes up, the link is closed and the
// operator's settings are back, and nothing is said.
void TstFieldTestWindows::closedDuringSerialStart()
{
    QFETCH(bool, heave);
    QFETCH(int, open);
    QFETCH(bool, destroyed);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    Desk desk(*pty);
    std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    int mark = -1;
    const auto close = [&] {
        if (destroyed)
            d.reset();
        else
            QVERIFY(d->close());
        mark = int(pty->commands().size());
    };
    std::unique_ptr<LinkOpenWait> inOpen;
    if (open > 0) {
        inOpen = std::make_unique<LinkOpenWait>(desk.kernel(), open, close);
        // From the loop, so that no click of the window's is under way where it may go.
        QTimer::singleShot(0, child<QPushButton>(*d, heave ? "startButton" : "startStop_PB"), &QPushButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(inOpen->acted(), 15000);
    } else {
        QString error;
        QVERIFY2(addFault(*pty, QStringLiteral("0x0B:delay=1500"), &error), qPrintable(error));
        clickStart(*d, heave);
        QVERIFY(pty->waitForCommand(0x0B, 15000));
        close();
    }
    QVERIFY(mark >= 0);
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    const auto sentAfter = [&] {
        QList<quint8> codes = pty->commands().mid(mark);
        codes.removeAll(quint8(0xFE));
        return codes;
    };
    const auto carriedOn = [&] { return !sentAfter().isEmpty() || desk.kernel()->data()->currentData.runFlag != 0; };
    QVERIFY2(!QTest::qWaitFor(carriedOn, 3000), qPrintable(pty->logText().right(2000)));
    QVERIFY(pty->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(!desk.kernel()->isDeviceConnected(), 5000);
    QVERIFY(desk.prompts.boxes.isEmpty());
}

void TstFieldTestWindows::linkClosedDuringStart_data()
{
    QTest::addColumn<bool>("heave");
    QTest::newRow("heave test") << true;
    QTest::newRow("axes alignment") << false;
}

// The device closes the link in the midst of its answer to the start's parameter read: the
// start fails at once with that cause, not when the read's reply bound runs out.
void TstFieldTestWindows::linkClosedDuringStart()
{
    QFETCH(bool, heave);
    Desk desk(*m_device);
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    QString error;
    QVERIFY2(addFault(*m_device, QStringLiteral("0x0B:disconnect=5"), &error), qPrintable(error));
    clickStart(*d, heave);
    QVERIFY(m_device->waitForCommand(0x0B, 30000));
    QElapsedTimer sinceRead;
    sinceRead.start();
    // Over TCP the read's reply bound is 4 s, timed from before the device took the command: a
    // second short of it is room for a busy machine, and no wait for a frame that cannot come.
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 15000);
    QVERIFY2(sinceRead.elapsed() < 3000, qPrintable(QString::number(sinceRead.elapsed())));
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(desk.prompts.boxes.first().text,
             QStringLiteral("%1\nThe parameter read before the data output failed.\n"
                            "The link to 127.0.0.1 port %2 was closed by the device")
                 .arg(heave ? QStringLiteral("Cannot start heave test!") : QStringLiteral("Cannot start device!"))
                 .arg(m_device->port()));
    QVERIFY(startLit(*d, heave));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY(!desk.kernel()->isDeviceConnected());
}

void TstFieldTestWindows::startWhileAnotherExchangeHoldsTheLink_data()
{
    QTest::addColumn<bool>("heave");
    // The button that asks the device: the window's Start, else the alignment's Clear.
    QTest::addColumn<bool>("clear");
    // Asked inside the other exchange's open (its serial port settling with the event loop
    // turning), or while its answer is awaited.
    QTest::addColumn<bool>("inOpen");
    QTest::addColumn<QString>("said"); // before the kernel's why
    const QString heave = QStringLiteral("Cannot start heave test!");
    const QString alignment = QStringLiteral("Cannot start device!");
    const QString clear = QStringLiteral("Cannot clear TOLVEK axes alignment angles!");
    for (const bool inOpen : {true, false}) {
        const char *when = inOpen ? "inside the device information's open" : "while the device information is awaited";
        QTest::addRow("heave test: %s", when) << true << false << inOpen << heave;
        QTest::addRow("axes alignment: %s", when) << false << false << inOpen << alignment;
        QTest::addRow("alignment clear: %s", when) << false << true << inOpen << clear;
    }
}

// Another command (here the device information, as the main window asks it) holds the link: the
// window's Start (and the alignment's Clear) is grey until it has closed the link, and a click
// already on its way when the button greyed is refused with why. The other exchange completes
// whole on its own link, nothing of the window's reaches the device, and the operator's settings
// stay as they were.
void TstFieldTestWindows::startWhileAnotherExchangeHoldsTheLink()
{
    QFETCH(bool, heave);
    QFETCH(bool, clear);
    QFETCH(bool, inOpen);
    QFETCH(QString, said);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    Desk desk(*pty);
    PKernel *k = desk.kernel();
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    auto *start = child<QPushButton>(*d, heave ? "startButton" : "startStop_PB");
    auto *asks = clear ? child<QPushButton>(*d, "clear_PB") : start;
    QVERIFY(asks->isEnabled());
    bool greyWhenAsked = false;
    bool asked = false;
    const auto ask = [&] {
        asked = true;
        greyWhenAsked = !start->isEnabled() && (heave || !child<QPushButton>(*d, "clear_PB")->isEnabled());
        emit asks->clicked(true);
    };
    DeviceInformationHoldingLink other(k, *pty);
    QString why;
    QVERIFY2(other.run(inOpen, ask, &why), qPrintable(why));
    QVERIFY(asked);
    QVERIFY(greyWhenAsked);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 5000);
    QCOMPARE(desk.prompts.boxes.first().text, said + QLatin1Char('\n') + DeviceInformationHoldingLink::refusal(inOpen));
    // The link is still the other command's, grey for the window until that command closes it.
    QVERIFY(k->isDeviceConnected());
    QVERIFY(!asks->isEnabled());
    QCOMPARE(k->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(k->settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY2(!QTest::qWaitFor([&] { return other.strayCommand(); }, 1500), qPrintable(pty->logText().right(2000)));
    k->closeDevice();
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled() && asks->isEnabled(), 5000);
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(!other.strayCommand());
    QVERIFY(pty->snapshot().output == TestDeviceOutput::Off);
}

void TstFieldTestWindows::deviceGoneInsideTheOpen_data()
{
    QTest::addColumn<bool>("heave");
    QTest::addColumn<bool>("clear"); // the alignment's Clear, else the window's Start
    // The open of the link (the heave test's first writes the stand's parameters, its second
    // runs the output) in whose wait the device goes.
    QTest::addColumn<int>("open");
    QTest::addColumn<QString>("said"); // before the open's cause
    const QString heave = QStringLiteral("Cannot start heave test!");
    QTest::newRow("heave test: in the stand write's open") << true << false << 1 << heave;
    QTest::newRow("heave test: in the output's open") << true << false << 2 << heave;
    QTest::newRow("axes alignment: in the start's open") << false << false << 1 << "Cannot start device!";
    QTest::newRow("alignment clear: in the open") << false << true << 1 << "Cannot clear TOLVEK axes alignment angles!";
}

// The device goes while the serial port settles in its open, which then fails: the window says
// the open's cause after its text, alone, and not an exchange that never reached the device.
// Nothing is left open or changed.
void TstFieldTestWindows::deviceGoneInsideTheOpen()
{
    QFETCH(bool, heave);
    QFETCH(bool, clear);
    QFETCH(int, open);
    QFETCH(QString, said);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    // The link asks for the device by a name of the test's own: a pseudo-terminal's number is
    // given to the next one made on the machine once its device has gone, and an open of that
    // name would reach another program's terminal.
    QTemporaryDir names(QStringLiteral("/tmp/tlvXXXXXX"));
    QVERIFY(names.isValid());
    const QString port = names.filePath(QStringLiteral("tty"));
    QVERIFY(QFile::link(pty->slaveName(), port));
    Desk desk(*pty);
    PKernel *k = desk.kernel();
    k->settings()->setBytes(ParamOffset::portName, port.toLocal8Bit().leftJustified(40, '\0', true));
    const std::unique_ptr<InfoDialog> d = fieldTestWindow(heave, desk);
    desk.showsInfoOf(d.get());
    d->show();
    LinkOpenWait inOpen(k, open, [&] {
        QFile::remove(port);
        pty->stop();
    });
    QPushButton *asks = child<QPushButton>(*d, clear ? "clear_PB" : heave ? "startButton" : "startStop_PB");
    // From the loop, so that no click of the window's is under way where the device goes.
    QTimer::singleShot(0, asks, &QPushButton::click);
    QTRY_VERIFY_WITH_TIMEOUT(inOpen.acted(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 30000);
    const QString cause = k->deviceErrorString();
    QVERIFY(!cause.isEmpty());
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(desk.prompts.boxes.first().text, said + QLatin1Char('\n') + cause);
    QTRY_VERIFY_WITH_TIMEOUT(!k->isDeviceBusy(), 5000);
    QVERIFY(!k->isDeviceConnected());
    QVERIFY(asks->isEnabled());
    QCOMPARE(k->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(k->settings()->i32(ParamOffset::runDuration), 0);
}

// Three positions of one second each; the external unit turned by kRotation, or (not rotation)
// a mirror image no rotation fits. The samples come as fast as the window takes them, after
// the report that opens the run: a position ends on its count of samples, not on the clock.
void TstFieldTestWindows::collectPositions(Desk &desk, PluginsMagAxesAlignment &d, bool rotation)
{
    m_device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setReportDelay(0);
    });
    const double mirror[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    const double plain[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    child<QSpinBox>(d, "accumulationTime_SB")->setValue(1);
    auto *startStop = child<QPushButton>(d, "startStop_PB");
    auto *calculate = child<QPushButton>(d, "calculate_PB");
    auto *exit = child<QPushButton>(d, "exit_PB");
    for (int i = 0; i < 3; ++i) {
        double x[3], y[3];
        for (int k = 0; k < 3; ++k)
            x[k] = rotation ? kDirections[i][k] : plain[i][k];
        if (rotation)
            externalOf(x, y);
        else
            std::memcpy(y, mirror[i], sizeof y);
        const QByteArray payload = alignmentPayload(x, y);
        m_device->configure([payload](TestDeviceEngine &e) { e.setPayload(51, payload); });
        QSignalSpy stopped(d.alignment(), &MagAxesAlignment::stopped);
        QTest::mouseClick(startStop, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(startStop->text(), QStringLiteral("Stop"), 15000);
        QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(51));
        // The run ends by itself after one second at 100 Hz.
        QVERIFY(devicefeed::feedUntil(*m_device, [&stopped] { return stopped.count() == 1; }, 15000));
        QCOMPARE(startStop->text(), QStringLiteral("Start"));
        QVERIFY(!startStop->isChecked());
        QCOMPARE(d.alignment()->positions().last().size(), 100);
        QVERIFY(pointCount(d, "pitch_Graph", 0) > 0);
        QCOMPARE(pointCount(d, "roll_Graph", 1), pointCount(d, "pitch_Graph", 0));
        QCOMPARE(calculate->isEnabled(), i == 2);
        QVERIFY(exit->isEnabled());
        QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
        QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
        QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    }
}

void TstFieldTestWindows::alignmentAnswers_data()
{
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("report");
    QTest::newRow("accepted") << true << "Accept" << true << true;
    QTest::newRow("declined") << true << "Decline" << false << false;
    QTest::newRow("no fit, log kept") << false << "Yes" << false << true;
    QTest::newRow("no fit, no log") << false << "No" << false << false;
}

void TstFieldTestWindows::alignmentAnswers()
{
    QFETCH(bool, fits);
    QFETCH(QString, answer);
    QFETCH(bool, loads);
    QFETCH(bool, report);
    Desk desk(*m_device);
    // Recording on: the run's parameter read carries the flag into the data parameters.
    desk.kernel()->settings()->setU8(ParamOffset::allowDataSaving, 1);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("Mag. axes alignment"));
    collectPositions(desk, d, fits);
    if (QTest::currentTestFailed())
        return;
    const QByteArray before = blockAngles(*m_device);
    desk.prompts.answer = answer;
    QSignalSpy exited(d.alignment(), &MagAxesAlignment::exited);
    QTest::mouseClick(child<QPushButton>(d, "calculate_PB"), Qt::LeftButton);
    QCOMPARE(desk.prompts.boxes.size(), 1);
    const Box box = desk.prompts.boxes.first();
    QVERIFY(box.hasIcon);
    if (fits) {
        QCOMPARE(box.title, QStringLiteral("Information"));
        QStringList buttons = box.buttons; // in the platform's order
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Accept", "Decline"}));
        // The rotation found, not the angles folded with the device's own.
        QVERIFY2(box.text.startsWith(QStringLiteral("Successful axes alignment!\n\nRotation angles (deg):\n"
                                                    "Heading: 3.00, Pitch: -1.50, Roll: 2.25\n\n"
                                                    "Alignment accuracy (g RMS): 0.00000")),
                 qPrintable(box.text));
    } else {
        QCOMPARE(box.title, QStringLiteral("Error"));
        // The verdict, why, then the question.
        const QRegularExpression text(QStringLiteral("^Unsuccessful axes alignment!\n"
                                                     "The acceleration RMS of [0-9]+\\.[0-9]{7} g is not below 0\\.01 g\\.\n"
                                                     "Do you want to save log file\\?\n$"));
        QVERIFY2(text.match(box.text).hasMatch(), qPrintable(box.text));
    }
    QTRY_COMPARE_WITH_TIMEOUT(exited.count(), 1, 15000);
    if (loads) {
        // The device's own AlAngles are 0: the rotation goes in as it was found.
        const QByteArray angles = blockAngles(*m_device);
        for (int i = 0; i < 3; ++i) {
            float v;
            std::memcpy(&v, angles.constData() + 4 * i, 4);
            QVERIFY2(qAbs(v - kRotation[i]) < 0.01, qPrintable(QString::number(v)));
        }
    } else {
        QCOMPARE(blockAngles(*m_device), before);
    }
    const QStringList reports = QDir(desk.kernel()->data()->getDataFolder())
                                    .entryList({QStringLiteral("TESTDEV1_MagAxesAlignment_*.amd")}, QDir::Files);
    QCOMPARE(reports.size(), report ? 1 : 0);
    if (report) {
        // A failed alignment's log says so and holds no angles; a good one opens with them.
        QFile file(QDir(desk.kernel()->data()->getDataFolder()).filePath(reports.first()));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.value(2), fits ? QStringLiteral("Misalignment angles:") : QStringLiteral("Alignment failed:"));
        QCOMPARE(lines.contains(QStringLiteral("Misalignment accuracy:")), fits);
    }
    QCOMPARE(desk.prompts.boxes.size(), 1);
    // The collection is over.
    QCOMPARE(d.alignment()->positionCount(), 0);
    QVERIFY(!child<QPushButton>(d, "calculate_PB")->isEnabled());
    QVERIFY(!child<QPushButton>(d, "exit_PB")->isEnabled());
    QVERIFY(child<VistrelPlot>(d, "pitch_Graph")->isEmpty());
    QVERIFY(child<VistrelPlot>(d, "roll_Graph")->isEmpty());
}

// Readings of a heading a hair short of 180 degrees whose best grid candidate lies past it:
// the box shows the angle the device is to hold, not the grid's 180.02.
void TstFieldTestWindows::alignmentAnglesShownAsTheDeviceHoldsThem()
{
    Desk desk(*m_device);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    const double readings[3][2][3] = {{{0, 0, 1}, {0.0106, 0.0117, 0.9997}},
                                      {{0.5, 0, 0.8660254}, {-0.4874, 0.0074, 0.8729}},
                                      {{0, 0.6, 0.8}, {0.0078, -0.5922, 0.8074}}};
    for (const auto &r : readings) {
        AxesAlignmentSample s;
        std::memcpy(s.internal, r[0], sizeof s.internal);
        std::memcpy(s.external, r[1], sizeof s.external);
        d.alignment()->addPosition({s});
    }
    auto *calculate = child<QPushButton>(d, "calculate_PB");
    calculate->setEnabled(true);
    desk.prompts.answer = QStringLiteral("Decline");
    QTest::mouseClick(calculate, Qt::LeftButton);
    QCOMPARE(desk.prompts.boxes.size(), 1);
    const QString text = desk.prompts.boxes.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Successful axes alignment!\n\nRotation angles (deg):\n"
                                            "Heading: -179.98, Pitch: 0.59, Roll: -0.68\n\n")),
             qPrintable(text));
    // The grid's own heading is past 180; what goes to the device is the same angle wrapped.
    QVERIFY(d.alignment()->rotationAngles()[0] > 180.0);
    QCOMPARE(QString::number(d.alignment()->resultAngles()[0], 'f', 2), QStringLiteral("-179.98"));
}

void TstFieldTestWindows::alignmentLoadFails()
{
    Desk desk(*m_device);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    collectPositions(desk, d, true);
    if (QTest::currentTestFailed())
        return;
    QString error;
    QVERIFY2(addFault(*m_device, QStringLiteral("0x0E:silence"), &error), qPrintable(error));
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    desk.prompts.answer = QStringLiteral("Accept");
    QTest::mouseClick(child<QPushButton>(d, "calculate_PB"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 2, 30000);
    QCOMPARE(desk.prompts.boxes.last().title, QStringLiteral("Error"));
    // The window's text, what the link said, then that the block went out unconfirmed.
    QCOMPARE(desk.prompts.boxes.last().text,
             QStringLiteral("Cannot load parameters!\nNo answer from 127.0.0.1 port %1 within %2 ms\n%3")
                 .arg(m_device->port())
                 .arg(kShortReplyWaitMs)
                 .arg(kBlockMayHaveLanded));
    // The collection stays for another try.
    QCOMPARE(d.alignment()->positionCount(), 3);
    QVERIFY(child<QPushButton>(d, "calculate_PB")->isEnabled());
    QVERIFY(child<QPushButton>(d, "exit_PB")->isEnabled());
}

void TstFieldTestWindows::alignmentReportFailureIsTold()
{
    Desk desk(*m_device);
    // A file where the data folder should be.
    const QString data = desk.kernel()->data()->getDataFolder();
    QDir(data).removeRecursively();
    QFile blocker(QDir::cleanPath(data));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    desk.kernel()->dataParams()->setU8(ParamOffset::allowDataSaving, 1);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    // Positions no rotation fits, as three runs would have filed them.
    const double x[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    const double y[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        AxesAlignmentSample s;
        std::memcpy(s.internal, x[i], sizeof s.internal);
        std::memcpy(s.external, y[i], sizeof s.external);
        d.alignment()->addPosition({s});
    }
    emit d.alignment()->axesAlignmentCalculatingAllowed(true);
    desk.prompts.answer = QStringLiteral("Yes");
    QTest::mouseClick(child<QPushButton>(d, "calculate_PB"), Qt::LeftButton);
    QCOMPARE(desk.prompts.boxes.size(), 2);
    QCOMPARE(desk.prompts.boxes.last().title, QStringLiteral("Error"));
    QVERIFY2(desk.prompts.boxes.last().text.startsWith(QStringLiteral("Cannot write ") + data),
             qPrintable(desk.prompts.boxes.last().text));
}

void TstFieldTestWindows::alignmentStartFails_data()
{
    QTest::addColumn<QString>("action"); // the test device's, on the start command of format 51
    QTest::addColumn<QString>("cause");  // %1: the port, %2: the reply bound, %3: the word awaited
    QTest::newRow("unanswered") << "silence" << "No answer from 127.0.0.1 port %1 within %2 ms";
    QTest::newRow("acknowledged with another word")
        << "wrongword=0x1234" << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %3 expected";
}

void TstFieldTestWindows::alignmentStartFails()
{
    QFETCH(QString, action);
    QFETCH(QString, cause);
    Desk desk(*m_device);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    QString error;
    const int start = desk.kernel()->startCommand(P_OutputDataFormat(51));
    const QString rule = QStringLiteral("0x%1:%2").arg(start, 2, 16, QLatin1Char('0')).arg(action);
    QVERIFY2(addFault(*m_device, rule, &error), qPrintable(error));
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    auto *startStop = child<QPushButton>(d, "startStop_PB");
    QTest::mouseClick(startStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 30000);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    cause.replace(QLatin1String("%1"), QString::number(m_device->port()))
        .replace(QLatin1String("%2"), QString::number(kShortReplyWaitMs))
        .replace(QLatin1String("%3"), QStringLiteral("0x%1").arg(QString::number(7 + start, 16).toUpper(), 4, QLatin1Char('0')));
    QCOMPARE(desk.prompts.boxes.first().text,
             QStringLiteral("Cannot start device!\nThe start of the data output was not acknowledged.\n") + cause);
    QVERIFY(!startStop->isChecked());
    QCOMPARE(startStop->text(), QStringLiteral("Start"));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
}

void TstFieldTestWindows::alignmentClearUnconfirmed_data()
{
    QTest::addColumn<QString>("fault"); // on the acknowledgement of the block with the angles zeroed
    QTest::addColumn<QString>("cause"); // %1: the port, %2: the reply bound, %3: the word awaited
    QTest::newRow("acknowledgement damaged")
        << "0x0E:garble" << "Damaged acknowledgement from 127.0.0.1 port %1: its checksum is wrong";
    QTest::newRow("no acknowledgement") << "0x0E:silence" << "No answer from 127.0.0.1 port %1 within %2 ms";
    QTest::newRow("acknowledgement of another word")
        << "0x0E:wrongword=0x1234" << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %3 expected";
}

// The alignment's Clear writes the whole block: one that went out unconfirmed says why after
// the window's text, then that the device may hold it, as Load parameters does.
void TstFieldTestWindows::alignmentClearUnconfirmed()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    QString error;
    QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    Desk desk(*m_device);
    desk.kernel()->setReplyBound(kShortReplyWaitMs);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *clear = child<QPushButton>(d, "clear_PB");
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 15000);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Error"));
    cause.replace(QLatin1String("%1"), QString::number(m_device->port()))
        .replace(QLatin1String("%2"), QString::number(kShortReplyWaitMs))
        .replace(QLatin1String("%3"), QStringLiteral("0x%1").arg(
                                          QString::number(desk.kernel()->lastCommandChecksum(), 16).toUpper(), 4, QLatin1Char('0')));
    QCOMPARE(desk.prompts.boxes.first().text,
             QStringLiteral("Cannot clear TOLVEK axes alignment angles!\n") + cause + QLatin1Char('\n') + kBlockMayHaveLanded);
    QCOMPARE(m_device->count(0x0E), 1);
    QTRY_VERIFY_WITH_TIMEOUT(clear->isEnabled(), 5000);
    QVERIFY(!desk.kernel()->isDeviceConnected());
}

void TstFieldTestWindows::alignmentButtons()
{
    Desk desk(*m_device);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *clear = child<QPushButton>(d, "clear_PB");
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.boxes.size(), 1, 15000);
    QCOMPARE(desk.prompts.boxes.first().title, QStringLiteral("Information"));
    QCOMPARE(desk.prompts.boxes.first().text, QStringLiteral("TOLVEK axes alignment angles were cleared successfully!"));

    // While a collection is open the device is left alone.
    child<QSpinBox>(d, "accumulationTime_SB")->setValue(60);
    QTest::mouseClick(child<QPushButton>(d, "startStop_PB"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(child<QPushButton>(d, "startStop_PB")->text(), QStringLiteral("Stop"), 15000);
    int commands = m_device->commands().size();
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(desk.prompts.boxes.size(), 2);
    QCOMPARE(desk.prompts.boxes.last().title, QStringLiteral("Error"));
    // The window's text, then why the device is left alone.
    QCOMPARE(desk.prompts.boxes.last().text, kClearRefusedInCollection);
    QCOMPARE(m_device->commands().size(), commands);

    // The same button again stops the run; what came so far is a position.
    auto *startStop = child<QPushButton>(d, "startStop_PB");
    QTRY_VERIFY_WITH_TIMEOUT(pointCount(d, "pitch_Graph", 0) > 3, 15000);
    QTest::mouseClick(startStop, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d.alignment()->positionCount(), 1, 15000);
    QCOMPARE(startStop->text(), QStringLiteral("Start"));
    QVERIFY(!startStop->isChecked());
    QVERIFY(!child<QPushButton>(d, "calculate_PB")->isEnabled());
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    // The run is over, the collection still open: the device is left alone, and the window
    // says why.
    commands = m_device->commands().size();
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(desk.prompts.boxes.size(), 3);
    QCOMPARE(desk.prompts.boxes.last().title, QStringLiteral("Error"));
    QCOMPARE(desk.prompts.boxes.last().text, kClearRefusedInCollection);
    QCOMPARE(m_device->commands().size(), commands);
    // Exit ends the collection.
    auto *exit = child<QPushButton>(d, "exit_PB");
    QVERIFY(exit->isEnabled());
    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(d.alignment()->positionCount(), 0);
    QVERIFY(!exit->isEnabled());
    QVERIFY(child<VistrelPlot>(d, "pitch_Graph")->isEmpty());
}

void TstFieldTestWindows::alignmentCloseDuringRun()
{
    Desk desk(*m_device);
    auto *d = new PluginsMagAxesAlignment(desk.kernel(), &desk.window);
    desk.showsInfoOf(d);
    d->show();
    QSignalSpy exited(d->alignment(), &MagAxesAlignment::exited);
    QSignalSpy allowed(d->alignment(), &MagAxesAlignment::axesAlignmentCalculatingAllowed);
    child<QSpinBox>(*d, "accumulationTime_SB")->setValue(60);
    QTest::mouseClick(child<QPushButton>(*d, "startStop_PB"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pointCount(*d, "pitch_Graph", 0) > 3, 15000);
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 60);
    d->close();
    // The running position was filed, then the collection ended, the settings back.
    QCOMPARE(allowed.count(), 1);
    QCOMPARE(exited.count(), 1);
    QCOMPARE(exited.first().first().toBool(), true);
    QCOMPARE(d->alignment()->positionCount(), 0);
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(desk.kernel()->settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    delete d;
}

// Start clicked while the stop still takes what the device sent (its wait turns events) has no
// part in it: the run ends, the link closes and the operator's settings come back.
void TstFieldTestWindows::alignmentStartDuringStop()
{
    Desk desk(*m_device);
    auto *d = new PluginsMagAxesAlignment(desk.kernel(), &desk.window);
    desk.showsInfoOf(d);
    d->show();
    QPushButton *button = child<QPushButton>(*d, "startStop_PB");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pointCount(*d, "pitch_Graph", 0) > 3, 15000);
    bool duringStop = false;
    QTimer::singleShot(0, d, [&] {
        duringStop = desk.kernel()->data()->currentData.runFlag;
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(duringStop);
    QVERIFY(!d->alignment()->isRunning());
    QVERIFY(!desk.kernel()->isDeviceConnected());
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(desk.kernel()->settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(button->text(), QStringLiteral("Start"));
    QVERIFY(button->isEnabled());
    QVERIFY(!button->isChecked());
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    delete d;
}

TELV_SHARDED_MAIN(TstFieldTestWindows)
void TstFieldTestWindows::alignmentClearClosedOnSerial_data()
{
    QTest::addColumn<bool>("inOpen"); // inside the link's open, else inside the clear's parameter read
    QTest::newRow("in the open") << true;
    QTest::newRow("in the parameter read") << false;
}

// A clear of the device's angles is a parameter read and a load: a close in its midst, over a
// serial line whose open settles the port with the event loop turning, waits for it to be told,
// with the buttons grey meanwhile; then the window goes and the link is closed.
void TstFieldTestWindows::alignmentClearClosedOnSerial()
{
    QFETCH(bool, inOpen);
    bool started = false;
    TestDeviceHost *pty = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
    QVERIFY(started);
    Desk desk(*pty);
    PluginsMagAxesAlignment d(desk.kernel(), &desk.window);
    desk.showsInfoOf(&d);
    d.show();
    auto *clear = child<QPushButton>(d, "clear_PB");
    auto *startStop = child<QPushButton>(d, "startStop_PB");
    bool refused = false;
    bool grey = false;
    const auto tryClose = [&] {
        refused = !d.close() && d.isVisible();
        grey = !clear->isEnabled() && !startStop->isEnabled();
    };
    if (inOpen) {
        LinkOpenWait inOpenWait(desk.kernel(), 1, tryClose);
        QTimer::singleShot(0, clear, &QPushButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(inOpenWait.acted(), 15000);
    } else {
        QString error;
        QVERIFY2(addFault(*pty, QStringLiteral("0x0B:delay=1500"), &error), qPrintable(error));
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(pty->waitForCommand(0x0B, 15000));
        tryClose();
    }
    QVERIFY(refused);
    QVERIFY(grey);
    QTRY_COMPARE_WITH_TIMEOUT(desk.prompts.texts(),
                              QStringList{"TOLVEK axes alignment angles were cleared successfully!"}, 15000);
    QVERIFY(clear->isEnabled());
    QVERIFY(startStop->isEnabled());
    QVERIFY(d.close());
    QTRY_VERIFY_WITH_TIMEOUT(!desk.kernel()->isDeviceConnected(), 5000);
}

#include "tst_fieldtestwindows.moc"
