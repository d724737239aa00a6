#include "plot/vistrelplot.h"
#include "plugins/accuracy/taccuracyresultsfile.h"
#include "plugins/accuracy/tanglesdialog.h"
#include "plugins/accuracy/tangleswindow.h"
#include "plugins/accuracy/tfdeviceproperties.h"
#include "plugins/accuracy/tlumicamcamera.h"
#include "plugins/accuracy/tlumicampreview.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include "lumicam_paths.h"
#include "ptypeer.h"
#include "tests/common/cuttexts.h"
#include "tests/common/oddfiles.h"
#include "tests/common/testmounts.h"
#include "tests/plugins/accuracyrecorder.h"
#include "tests/plugins/guiheartbeat.h"
#include "tests/plugins/windowclose.h"
#include "tests/testdevice/testdevicehost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

// The accuracy test window against test devices on pseudo-terminals: whole runs of two devices,
// the tilter check, a coil-controller sequence, the theodolite's angle, a run stopped by
// closing, the reload of a results file, the snapshots, and the module's entries as the host
// calls them.

// The full disks are small file systems of the program's own.
[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

constexpr int kRunWaitMs = 60000;
// How long the window's thread may be held where it hands an instrument's exchange to a worker.
// Held by the exchange itself it would be 1.4 s at the least (the coil field's pauses), 3 s for
// a silent theodolite; a busy machine alone holds it for up to a second and a half.
constexpr qint64 kHeldAtMostMs = 1000;
constexpr qint64 kHeldAtMostByTheodoliteMs = 2000;

// One standard-output record: heading, pitch, roll in 0.01 degree, the rest 0.
QByteArray payload(int heading, int pitch, int roll)
{
    QByteArray p(34, '\0');
    qToLittleEndian<qint16>(qint16(heading), p.data());
    qToLittleEndian<qint16>(qint16(pitch), p.data() + 2);
    qToLittleEndian<qint16>(qint16(roll), p.data() + 4);
    return p;
}

std::unique_ptr<TestDeviceHost> device(int pitch, bool manualPacing = false)
{
    auto host = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
    if (!host->start())
        return nullptr;
    host->configure([&](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setPayload(0, payload(0, pitch, 0));
        e.setManualPacing(manualPacing);
    });
    return host;
}

// Samples in bursts as fast as the readers take them, not at the devices' 50 a second: a device
// sends once the initial-alignment frame of its latest start has gone (a burst while its output
// is off is not sent).
void feed(std::initializer_list<TestDeviceHost *> devices)
{
    // Decided on the device's own thread, against the start command that may have come in since
    // the last look: samples sent before the report of the latest start would take the report's
    // place, and the reader would find no report.
    for (TestDeviceHost *d : devices)
        d->configure([](TestDeviceEngine &e) {
            const TestDeviceSnapshot s = e.snapshot();
            if (s.count(0x80) > 0 && s.reportsSent >= s.count(0x80))
                e.emitData(10);
        });
}

// Fed until the run has ended.
bool feedUntilEnded(const TAnglesWindow &w, std::initializer_list<TestDeviceHost *> devices)
{
    return QTest::qWaitFor(
        [&] {
            if (!w.IsRunning() && w.RunningReaders() == 0)
                return true;
            feed(devices);
            return false;
        },
        kRunWaitMs);
}

struct Camera {
    QLibrary lib{QStringLiteral(TELV_LUMICAM_MODULE)};
    Camera()
    {
        TLumicamCamera::SetLibraryName(QStringLiteral(TELV_LUMICAM_MODULE));
        lib.load();
        reset(1, 0, 0);
    }
    ~Camera() { TLumicamCamera::SetLibraryName(QStringLiteral("LumicamSDK")); }
    void reset(int init, int open, int stop)
    {
        if (auto f = reinterpret_cast<void (*)(int, int, int)>(lib.resolve("LumicamSDK_TestReset")))
            f(init, open, stop);
    }
    QString log()
    {
        auto f = reinterpret_cast<const char *(*)()>(lib.resolve("LumicamSDK_TestLog"));
        return f ? QString::fromLatin1(f()) : QStringLiteral("no log");
    }
};

// The window shown, its device list filled as a scan would leave it, a test type chosen.
void configure(TAnglesWindow &w, const QString &dataPath, const QStringList &names, const QStringList &ports, int type)
{
    w.SetDataPath(dataPath);
    w.show();
    // The first device lit, as the Devices button leaves it before its dialog.
    w.PressDevice(0);
    TFDeviceProperties *dp = w.DeviceProperties();
    dp->DeviceNum->setValue(names.size());
    for (int k = 0; k < names.size(); ++k) {
        dp->mas_name_Vistrel[k]->setText(names[k]);
        dp->mas_ComPort_all[k].Port = QStringLiteral("\\\\.\\") + ports.value(k);
        dp->mas_ComPort_all[k].Rate = 115200;
        std::memset(static_cast<void *>(&dp->PrmData[k]), 0, sizeof(TPrmData));
        dp->PrmData[k].Params.Period = 50;
    }
    w.DeviceListClosed(true);
    w.AccuracyType->setCurrentIndex(type - 1);
    w.AccuracyTypeChange();
}

QStringList resultLines(const TAnglesWindow &w)
{
    QStringList lines;
    QString error;
    TAccuracyResultsFile::ReadLines(w.ResultsFileName(), lines, error);
    return lines;
}

QString field(const QString &line, int n)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(n - 1);
}

// The texts of the labels the window shows, whatever it calls them.
QStringList shownTexts(const QWidget &w)
{
    QStringList texts;
    for (const QLabel *l : w.findChildren<QLabel *>())
        if (l->isVisibleTo(&w) && !l->text().isEmpty())
            texts << l->text();
    return texts;
}

// The first character of a line edit's text at its left edge once painted.
bool startShown(QLineEdit *e)
{
    (void)e->grab();
    return e->cursorPositionAt(QPoint(4, e->height() / 2)) == 0;
}

// The whole text fits: shown from either end, the other end is inside the box too.
bool showsWhole(QLineEdit *e)
{
    const int cursor = e->cursorPosition();
    e->setCursorPosition(0);
    (void)e->grab();
    const bool end = e->cursorPositionAt(QPoint(e->width() - 5, e->height() / 2)) == e->text().size();
    e->setCursorPosition(int(e->text().size()));
    const bool start = startShown(e);
    e->setCursorPosition(cursor);
    return end && start;
}

// The lines a chart's legend lists, by name.
QStringList legendRows(const VistrelPlot &plot)
{
    QStringList names;
    for (const VistrelPlotLine &l : plot.lines())
        if (l.visible)
            names << l.name;
    return names;
}

// The colour of a button's caption: red for the point selected, grey for one measured.
QColor captionColour(const QWidget *b)
{
    return b->palette().color(QPalette::ButtonText);
}

// A heading test of one device whose headings are 1.00 and 2.00 degrees in turn: a mean of
// 1.50 and a noise of 0.50 at each point it measures.
struct HeadingTest {
    std::unique_ptr<TestDeviceHost> host = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
    QTemporaryDir dir;
    TAnglesWindow w;

    bool start()
    {
        if (!host->start())
            return false;
        host->configure([](TestDeviceEngine &e) {
            e.setOutputRate(50);
            e.setManualPacing(true);
            e.setPayloadSequence(0, {payload(100, 0, 0), payload(200, 0, 0)});
        });
        configure(w, dir.path(), {QStringLiteral("H0")}, {host->slaveName()}, 1);
        w.AnglesDialog()->timekalibr->setValue(1);
        return true;
    }
    // The selected point.
    bool measure()
    {
        QTest::mouseClick(w.btnAcc, Qt::LeftButton);
        return feedUntilEnded(w, {host.get()});
    }
};

// The device whose button is down, -1 for none.
int litDevice(const TAnglesWindow &w)
{
    for (int d = 0; d < w.mas_name_KRY.size(); ++d)
        if (w.mas_name_KRY[d]->isChecked())
            return d;
    return -1;
}

// Heading records of device "AB" at the points 0, 30, 60 ... with these mean headings: in
// mode 1 without the coil controller, each error is the mean less the point's angle.
QStringList headingRecords(const QList<double> &means)
{
    QStringList lines;
    for (int p = 0; p < means.size(); ++p) {
        TAccuracyResultsFile::TRecord r;
        r.Name = QStringLiteral("AB");
        r.Point = p;
        r.Angles[0] = float(30 * p);
        r.Values[0] = r.Values[3] = float(means[p]);
        lines << TAccuracyResultsFile::FormatRecord(r);
    }
    return lines;
}

} // namespace

class TstAnglesWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoDevicesRun_data();
    void twoDevicesRun();
    void tilterCheck_data();
    void tilterCheck();
    void coilSequence_data();
    void coilSequence();
    void closingBetweenCoilRuns();
    void theodoliteAngle();
    void theodoliteAngleOfItsOwnPoint_data();
    void theodoliteAngleOfItsOwnPoint();
    void theodoliteAngleOfItsRun_data();
    void theodoliteAngleOfItsRun();
    void closingDuringRun();
    void closingWhileSamplesCome_data();
    void closingWhileSamplesCome();
    void silentDeviceIsNamed();
    void deviceSendingOnlyDamagedDataIsNamed();
    void recordingOnAFullDisk();
    void resultsFileOnAFullDisk_data();
    void resultsFileOnAFullDisk();
    void resultsKeptUntilTheDiskTakesThem_data();
    void resultsKeptUntilTheDiskTakesThem();
    void deviceGone_data();
    void deviceGone();
    void missingPortIsNamed();
    void silentFromStartIsNamed_data();
    void silentFromStartIsNamed();
    void clearedPointsCountForNothing_data();
    void clearedPointsCountForNothing();
    void cancelledAnglesDialogChangesNothing_data();
    void cancelledAnglesDialogChangesNothing();
    void stopKeepsLastFrames_data();
    void stopKeepsLastFrames();
    void slowInstrumentsHoldNothing_data();
    void slowInstrumentsHoldNothing();
    void figuresShownWhole_data();
    void figuresShownWhole();
    void cameraAnswers_data();
    void cameraAnswers();
    void previewOnCtrlDoubleClick();
    void reload();
    void reloadStopsAtBadLine();
    void reloadNamedFiles_data();
    void reloadNamedFiles();
    void snapshotsOnClose();
    void snapshotFailureTold();
    void tilterControls();
    void moduleEntries();
};

void TstAnglesWindow::initTestCase()
{
    // Each start of a device's output waits the link's own 3 s for its answer: a device slowed
    // by a busy machine still starts, and a silent one is named long before its tries end.
    TVistrelCOM::SetWaitTimeLimit(0);
}

void TstAnglesWindow::init()
{
    // The pauses between the readers' stops and around the coil controller's commands, in every
    // case but the one that times them.
    SetPauseLimit(10);
}

void TstAnglesWindow::cleanup()
{
    SetPauseLimit(0);
}

void TstAnglesWindow::twoDevicesRun_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("two names") << QStringList{"Dev0", "Dev1"};
    // Two units left with one name (two test devices: a scan names both "TESTDEV1").
    QTest::newRow("one name") << QStringList{"TESTDEV1", "TESTDEV1"};
}

void TstAnglesWindow::twoDevicesRun()
{
    QFETCH(QStringList, names);
    Recorder rec;
    Camera camera;
    auto d0 = device(3000, true);
    auto d1 = device(2990, true);
    QVERIFY(d0 && d1);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), names, {d0->slaveName(), d1->slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(2);
    w.PressPoint(1);
    QCOMPARE(w.masPosAngles[1]->text(), QStringLiteral("30.00"));
    QVERIFY(w.btnAcc->isEnabled());

    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(w.IsRunning());
    QCOMPARE(w.RunningReaders(), 2);
    // The first device stays both lit and shown while the run goes on.
    QCOMPARE(litDevice(w), 0);
    QCOMPARE(int(w.I_Vistrel), 0);
    QVERIFY(!w.btnAcc->isEnabled());
    QVERIFY(w.btnStopAcc->isEnabled());
    QCOMPARE(w.PCAccuracy->currentIndex(), 3);
    QCOMPARE(w.pbMain->maximum(), 100);
    QVERIFY(feedUntilEnded(w, {d0.get(), d1.get()}));

    QCOMPARE(rec.boxes.join(QLatin1Char('|')), QString());
    QCOMPARE(w.Chart3->lines().value(0).points.size(), 100);
    const QStringList lines = resultLines(w);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(field(lines[0], 1), names[0]);
    QCOMPARE(field(lines[0], 2), QStringLiteral("1"));
    QCOMPARE(field(lines[0], 7), QStringLiteral("30.00"));
    QCOMPARE(field(lines[0], 10), QStringLiteral("30.000"));
    QCOMPARE(field(lines[1], 1), names[1]);
    QCOMPARE(field(lines[1], 4), QStringLiteral("1"));
    QCOMPARE(field(lines[1], 10), QStringLiteral("29.900"));
    // Each device keeps its whole recording under its name, a second of one name with "-2":
    // the alignment, then its 100 samples, told apart by their pitch.
    const QStringList bins = QDir(dir.path()).entryList({QStringLiteral("*-P(30.00)_T(+25)_*.bin")});
    QCOMPARE(bins.size(), 2);
    QStringList recorded(2);
    for (const QString &bin : bins) {
        QVERIFY2(QRegularExpression(QStringLiteral("_\\d{6}(-2)?\\.bin$")).match(bin).hasMatch(), qPrintable(bin));
        QVERIFY(QFileInfo::exists(dir.filePath(QString(bin).replace(QLatin1String(".bin"), QLatin1String(".prm")))));
        QFile f(dir.filePath(bin));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), 50 + 100 * 34);
        const int k = qFromLittleEndian<qint16>(bytes.constData() + 50 + 2) == 3000 ? 0 : 1;
        QVERIFY(recorded[k].isEmpty());
        recorded[k] = bin;
    }
    for (int k = 0; k < 2; ++k)
        QVERIFY2(recorded[k].startsWith(names[k] + QLatin1Char('-')), qPrintable(recorded.join(QLatin1Char(' '))));
    // The next point, the figures of device 0 under its own lit button (30.000 at 30: no
    // error), the cue, the camera.
    QCOMPARE(int(w.I_Pos), 2);
    QVERIFY(w.Store.AnglesDone[1][0][0] && w.Store.AnglesDone[1][0][1]);
    QCOMPARE(w.Store.PositionCounter, (QVector<quint16>{1, 1}));
    QCOMPARE(litDevice(w), 0);
    QCOMPARE(int(w.I_Vistrel), 0);
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" 0.000..0.000 (+/-0.000)"));
    QCOMPARE(w.VistrelRMS->text(), QStringLiteral(" 0.00"));
    QCOMPARE(w.PCAccuracy->currentIndex(), 0);
    QVERIFY(w.btnAcc->isEnabled());
    QVERIFY(!w.btnStopAcc->isEnabled());
    QCOMPARE(rec.sounds, QStringList{QStringLiteral("init.wav")});
    QCOMPARE(camera.log(), QStringLiteral("Init,Open,Start,Stop,Close"));

    // A tilter setting typed now goes to the lit device, and to it alone.
    w.rbC02->click();
    w.psi->clear();
    QTest::keyClicks(w.psi, QStringLiteral("5"));
    QCOMPARE(w.Store.ValueCanter[0], 30101);
    QCOMPARE(w.Store.CanterAnglesText[0][0], 5.0f);
    QCOMPARE(w.Store.ValueCanter[1], 10101);
    QCOMPARE(w.Store.CanterAnglesText[0][1], 0.0f);
    // The second device's button shows its own figures (29.900 at 30) and its own setting.
    QTest::mouseClick(w.mas_name_KRY[1], Qt::LeftButton);
    QCOMPARE(litDevice(w), 1);
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" -0.100..-0.100 (+/-0.000)"));
    QVERIFY(w.rbC00->isChecked());
    QCOMPARE(w.psi->text(), QStringLiteral("0"));
}

void TstAnglesWindow::tilterCheck_data()
{
    QTest::addColumn<qint32>("canter");
    QTest::addColumn<bool>("refused");
    QTest::newRow("table, tilter 5, both at position 2") << 20502 << true;
    QTest::newRow("manual, same numbers") << 30502 << false;
}

void TstAnglesWindow::tilterCheck()
{
    QFETCH(qint32, canter);
    QFETCH(bool, refused);
    Recorder rec;
    QTemporaryDir dir;
    TAnglesWindow w;
    // Ports that do not exist: a run that starts ends at once, with nothing delivered.
    configure(w, dir.path(), {QStringLiteral("A"), QStringLiteral("B")},
              {dir.filePath(QStringLiteral("none0")), dir.filePath(QStringLiteral("none1"))}, 1);
    w.Store.ValueCanter[0] = w.Store.ValueCanter[1] = canter;
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    if (refused) {
        QCOMPARE(rec.boxes, QStringList{QStringLiteral("Incorrect KRY Positions in Tilter!")});
        QVERIFY(!w.IsRunning());
        QCOMPARE(w.RunningReaders(), 0);
        QVERIFY(w.btnAcc->isEnabled());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    // The readers ended at once, yet their end came after the start had shown the run page: the
    // window is back on its first page, with no alignment notice left over from the start.
    QCOMPARE(w.PCAccuracy->currentIndex(), 0);
    QVERIFY(w.lbInitAlign->isHidden());
    // Neither device delivered: no record, no position, the point is not done, and it is said.
    QCOMPARE(rec.boxes.size(), 1);
    QVERIFY(rec.boxes[0].contains(QStringLiteral("A delivered no samples")));
    QVERIFY(rec.boxes[0].contains(QStringLiteral("B delivered no samples")));
    QCOMPARE(resultLines(w), QStringList());
    QVERIFY(w.Store.PositionCounter.isEmpty());
    QVERIFY(!w.Store.PointDone(0, 0));
    QCOMPARE(int(w.I_Pos), 0);
}

void TstAnglesWindow::coilSequence_data()
{
    QTest::addColumn<QList<float>>("reloaded"); // the second point's reloaded angles at +25, -40, ...
    QTest::newRow("two points") << QList<float>();
    // The point 30 read 31.50 and 32.00 by a theodolite the day before: its coil field is still
    // set for the angle the angles dialog holds.
    QTest::newRow("two points, the second read at two temperature points and reloaded")
        << QList<float>{31.5f, 32.0f};
}

void TstAnglesWindow::coilSequence()
{
    QFETCH(QList<float>, reloaded);
    Recorder rec;
    // The controller's pauses at their own length for the first point: 300 ms after each
    // command, 500 ms after the last.
    SetPauseLimit(0);
    PtyPeer controller;
    QVERIFY(controller.ok());
    auto d0 = device(0, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("C0")}, {d0->slaveName()}, 1);
    // Two heading points in use: 0 and 30.
    for (int p = 2; p < TAccuracyStore::kPoints; ++p)
        w.Store.AccuracyCheckingRefAnglesState[0][p] = 0;
    w.AccuracyTypeChange();
    w.AnglesDialog()->timekalibr->setValue(1);
    TFDeviceProperties *dp = w.DeviceProperties();
    dp->cbHCC->setChecked(true);
    dp->ComHCC->setEditText(controller.slaveName());
    dp->BaudHCC->setCurrentIndex(dp->BaudHCC->findText(QStringLiteral("38400")));
    QStringList reloadedLines;
    for (int t = 0; t < reloaded.size(); ++t) {
        TAccuracyResultsFile::TRecord r;
        r.Name = QStringLiteral("C0");
        r.Point = 1;
        r.Temper = t;
        r.Angles[0] = reloaded[t];
        r.Angles[1] = r.Angles[2] = 30;
        reloadedLines << TAccuracyResultsFile::FormatRecord(r);
    }
    if (!reloadedLines.isEmpty()) {
        const QString source = dir.filePath(QStringLiteral("earlier.txt"));
        QString error;
        QVERIFY(TAccuracyResultsFile::AppendLines(source, reloadedLines, error));
        QVERIFY(w.LoadResultsFile(source));
    }
    w.PressPoint(1);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(d0->waitForCommand(0x80, kRunWaitMs));
    QVERIFY2(clock.elapsed() >= 3 * 300 + 500, qPrintable(QString::number(clock.elapsed())));
    // Timed once is enough: the second point's pauses are short.
    SetPauseLimit(10);
    // The sequence starts at the first point whatever was selected, and runs through the last.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (rec.sounds.size() >= 2 && !w.IsRunning())
                return true;
            feed({d0.get()});
            return false;
        },
        kRunWaitMs));
    QCOMPARE(rec.sounds.size(), 2);
    // The controller reads on a thread of its own, which a busy machine may wake late.
    QTRY_COMPARE_WITH_TIMEOUT(controller.received(), QByteArray("X20000\rY0\rZ46000\rX17321\rY-10000\rZ46000\r"),
                              kRunWaitMs);
    QCOMPARE(int(w.I_Pos), 0);
    QVERIFY(w.masPosAngles[0]->isChecked());
    QVERIFY(!w.IsStarted);
    QVERIFY(w.Store.AnglesDone[0][0][0] && w.Store.AnglesDone[1][0][0]);
    const QStringList lines = resultLines(w);
    QCOMPARE(lines.size(), reloadedLines.size() + 2);
    QCOMPARE(field(lines.last(), 6), QStringLiteral("30.00"));
    QCOMPARE(d0->count(0x80), 2);
    QCOMPARE(rec.boxes, QStringList());
}

// The window closes when its run at the first point has ended and the next point's run is on
// its way: nothing starts behind the closed window.
void TstAnglesWindow::closingBetweenCoilRuns()
{
    Recorder rec;
    PtyPeer controller;
    QVERIFY(controller.ok());
    auto d0 = device(0, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    auto w = std::make_unique<TAnglesWindow>();
    configure(*w, dir.path(), {QStringLiteral("C0")}, {d0->slaveName()}, 1);
    for (int p = 2; p < TAccuracyStore::kPoints; ++p)
        w->Store.AccuracyCheckingRefAnglesState[0][p] = 0;
    w->AccuracyTypeChange();
    w->AnglesDialog()->timekalibr->setValue(1);
    TFDeviceProperties *dp = w->DeviceProperties();
    dp->cbHCC->setChecked(true);
    dp->ComHCC->setEditText(controller.slaveName());
    dp->BaudHCC->setCurrentIndex(dp->BaudHCC->findText(QStringLiteral("38400")));
    // The first call the window takes once the first run has ended and the sequence goes on is
    // the next run's start: the window is closed just before it.
    struct CloseFirst : QObject {
        TAnglesWindow *w;
        bool closed = false;
        explicit CloseFirst(TAnglesWindow *window) : w(window) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (!closed && e->type() == QEvent::MetaCall && w->IsStarted && !w->IsRunning()) {
                closed = true;
                w->close();
            }
            return false;
        }
    } closer(w.get());
    w->installEventFilter(&closer);
    QTest::mouseClick(w->btnAcc, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] {
            feed({d0.get()});
            return closer.closed;
        },
        kRunWaitMs));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!w->isVisible());
    QVERIFY(!w->IsRunning());
    QCOMPARE(w->RunningReaders(), 0);
    QVERIFY(!w->CoilFieldBeingSet());
    QCOMPARE(d0->count(0x80), 1);
    QCOMPARE(resultLines(*w).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(controller.received(), QByteArray("X20000\rY0\rZ46000\r"), kRunWaitMs);
    w->removeEventFilter(&closer);
    w.reset();
}

void TstAnglesWindow::theodoliteAngle()
{
    Recorder rec;
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    theodolite.setReplies({QByteArray("A:31/30/0/0/0/0\r\n")});
    auto d0 = device(3000, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("T0")}, {d0->slaveName()}, 2);
    w.TheodoliteData().Enabled = true;
    w.TheodoliteData().SerialName = theodolite.slaveName();
    // The reply is shorter than the 30 bytes a try waits for: a shorter wait still takes it.
    w.TheodoliteData().ReplyWaitMs = 300;
    w.AnglesDialog()->timekalibr->setValue(1);
    w.PressPoint(1);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(feedUntilEnded(w, {d0.get()}));
    // 31 degrees 30 minutes for the pitch list's point: caption and record.
    QCOMPARE(w.masPosAngles[1]->text(), QStringLiteral("31.50"));
    const QStringList lines = resultLines(w);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(field(lines[0], 7), QStringLiteral("31.50"));
    QCOMPARE(field(lines[0], 6), QStringLiteral("30.00"));
}

void TstAnglesWindow::theodoliteAngleOfItsOwnPoint_data()
{
    QTest::addColumn<QString>("second"); // what the theodolite does at the second point
    QTest::addColumn<QString>("angle");  // the second point's reference angle after its run
    QTest::newRow("silent") << "silent" << "270.00";
    QTest::newRow("error text") << "error text" << "270.00";
    QTest::newRow("both answered") << "answered" << "271.00";
    QTest::newRow("hung up") << "hung up" << "270.00";
}

// Two points of a heading test in a row, the theodolite answering at the first (241 degrees
// at the point 240): the second point takes an angle only from its own query. One that gets no
// valid reply keeps its own angle in its caption, its records, the chart and the figures, as
// the end box says.
void TstAnglesWindow::theodoliteAngleOfItsOwnPoint()
{
    QFETCH(QString, second);
    QFETCH(QString, angle);
    Recorder rec;
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    theodolite.setReplies({QByteArray("A:241/0/0/0/0/0\r\n")});
    auto d0 = device(0, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("T0")}, {d0->slaveName()}, 1);
    w.TheodoliteData().Enabled = true;
    w.TheodoliteData().SerialName = theodolite.slaveName();
    w.TheodoliteData().ReplyWaitMs = 300;
    w.AnglesDialog()->timekalibr->setValue(1);
    w.PressPoint(8);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(feedUntilEnded(w, {d0.get()}));
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(w.masPosAngles[8]->text(), QStringLiteral("241.00"));
    QCOMPARE(int(w.I_Pos), 9);

    if (second == QLatin1String("silent"))
        theodolite.setReplies({});
    else if (second == QLatin1String("error text"))
        theodolite.setReplies({QByteArray("E:ERROR 21\r\n")});
    else if (second == QLatin1String("answered"))
        theodolite.setReplies({QByteArray("A:271/0/0/0/0/0\r\n")});
    else
        theodolite.hangUp();
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(feedUntilEnded(w, {d0.get()}));
    QCOMPARE(w.masPosAngles[9]->text(), angle);
    // The reading is the run's reference, kept with its results; the point keeps its own angle.
    QCOMPARE(w.Store.RefAngle(0, 9, 0, 0), angle.toFloat());
    QCOMPARE(w.Store.AccuracyCheckingRefAngles[0][9], 270.0f);
    const QStringList lines = resultLines(w);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(field(lines[0], 6), QStringLiteral("241.00"));
    QCOMPARE(field(lines[1], 6), angle);
    // The device's heading is 0: each point's error is figured against its own reference.
    QList<qreal> xs;
    for (const QPointF &pt : w.Chart1->lines().value(0).points)
        xs << pt.x();
    QCOMPARE(xs, (QList<qreal>{241.0, angle.toDouble()}));
    if (second == QLatin1String("answered")) {
        QCOMPARE(rec.boxes, QStringList());
    } else {
        QCOMPARE(rec.boxes.size(), 1);
        QVERIFY2(rec.boxes[0].startsWith(QStringLiteral("The theodolite gave no angle for the point 270.00: ")),
                 qPrintable(rec.boxes[0]));
    }
}

void TstAnglesWindow::theodoliteAngleOfItsRun_data()
{
    // Each record reloaded before the runs: "temperature point, point, angle, mean heading". Each
    // run: "temperature point, point, what the theodolite does" ("A:..." its reply, "silent",
    // "hung up", or "off": not used).
    QTest::addColumn<QStringList>("reloaded");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("point");          // the point whose captions are looked at
    QTest::addColumn<QStringList>("captions"); // its caption at each temperature point ("" not looked at)
    QTest::addColumn<QStringList>("charts"); // Chart1's line of each temperature point: "angle:error"
    QTest::addColumn<QString>("minMax");
    QTest::addColumn<QString>("rms");
    QTest::addColumn<QStringList>("angles"); // the heading angle of each record written, in order
    QTest::addColumn<QString>("box");        // the end box, a pattern; "" for none
    QTest::addColumn<QStringList>("recordings"); // the runs' recordings, less their time, sorted

    // A run without a reading names the angle it took: the point's own.
    const auto noAngle = [](const char *nominal) {
        const QString n = QRegularExpression::escape(QLatin1String(nominal));
        return QStringLiteral("^The theodolite gave no angle for the point %1: .+\\. "
                              "The run is taken against the point's nominal angle, %1\\.$")
            .arg(n);
    };

    // The device's heading is 150.00 throughout: each error is 150 less the run's reference.
    // The point 150.00 read 151 deg 15' at +25 (-1.25) and 152 deg 0' at -40 (-2.00): the +25
    // figures stay against 151.25. Worst RMS 2.00; Min/Max -2.00..-1.25, half range 0.375.
    const QString at25 = QStringLiteral("0 5 A:151/15/0/0/0/0");
    const QString at40 = QStringLiteral("1 5 A:152/0/0/0/0/0");
    QTest::newRow("two temperature points, two readings")
        << QStringList() << QStringList{at25, at40} << 5
        << QStringList{"151.25", "152.00", "150.00", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "", ""} << " -2.000..-1.250 (+/-0.375)" << " 2.00"
        << QStringList{"151.25", "152.00"} << "" << QStringList{"T0-H(150.00)_T(+25)", "T0-H(150.00)_T(-40)"};
    // At +70 the theodolite is silent: the point's own 150.00, an error of 0.
    QTest::newRow("a third temperature point, the theodolite silent")
        << QStringList() << QStringList{at25, at40, "2 5 silent"} << 5
        << QStringList{"151.25", "152.00", "150.00", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "150.00:0.000", ""} << " -2.000..0.000 (+/-1.000)"
        << " 2.00" << QStringList{"151.25", "152.00", "150.00"} << noAngle("150.00")
        << QStringList{"T0-H(150.00)_T(+25)", "T0-H(150.00)_T(+70)", "T0-H(150.00)_T(-40)"};
    // The point 180.00 read 181 deg 30' at +25, then run there again without a reading: the new
    // results stand against the point's own 180.00, an error of -30.
    const QList<QPair<const char *, QString>> failures{{"error text", QStringLiteral("E:ERROR 21")},
                                                       {"garbled", QStringLiteral("A:181/3\x7f/0/0/0/0")},
                                                       {"silent", QStringLiteral("silent")},
                                                       {"hung up", QStringLiteral("hung up")}};
    for (const auto &[label, failure] : failures)
        QTest::addRow("the same point again at +25, the theodolite's reply %s", label)
            << QStringList() << QStringList{"0 6 A:181/30/0/0/0/0", "0 6 " + failure} << 6
            << QStringList{"180.00", "180.00", "180.00", "180.00"} << QStringList{"180.00:-30.000", "", "", ""}
            << " -30.000..-30.000 (+/-0.000)" << " 30.00" << QStringList{"181.50", "180.00"} << noAngle("180.00")
            << QStringList{"T0-H(180.00)_T(+25)", "T0-H(180.00)_T(+25)"};
    // A results file of one point at two temperature points, measured against 151.25 and 152.00,
    // both means 150.00: the same figures as the runs'.
    const QStringList twoRead{"0 5 151.25 150", "1 5 152 150"};
    QTest::newRow("a reload of one point at two temperature points")
        << twoRead << QStringList() << 5 << QStringList{"151.25", "152.00", "150.00", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "", ""} << " -2.000..-1.250 (+/-0.375)" << " 2.00"
        << QStringList{"151.25", "152.00"} << "" << QStringList();
    // Continued at +70 with no reading: the point's nominal 150.00 as the angles dialog holds it,
    // not the file's last reading; the reloaded figures stay as they were.
    const QStringList afterTwo{"151.25", "152.00", "150.00"};
    QTest::newRow("a reload of two temperature points, a run at +70, the theodolite silent")
        << twoRead << QStringList{"2 5 silent"} << 5 << QStringList{"151.25", "152.00", "150.00", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "150.00:0.000", ""} << " -2.000..0.000 (+/-1.000)"
        << " 2.00" << afterTwo << noAngle("150.00") << QStringList{"T0-H(150.00)_T(+70)"};
    QTest::newRow("a reload of two temperature points, a run at +70, the theodolite off")
        << twoRead << QStringList{"2 5 off"} << 5 << QStringList{"151.25", "152.00", "150.00", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "150.00:0.000", ""} << " -2.000..0.000 (+/-1.000)"
        << " 2.00" << afterTwo << "" << QStringList{"T0-H(150.00)_T(+70)"};
    QTest::newRow("a reload of two temperature points, a run at +70, the theodolite answering")
        << twoRead << QStringList{"2 5 A:150/30/0/0/0/0"} << 5 << QStringList{"151.25", "152.00", "150.50", "150.00"}
        << QStringList{"151.25:-1.250", "152.00:-2.000", "150.50:-0.500", ""} << " -2.000..-0.500 (+/-0.750)"
        << " 2.00" << QStringList{"151.25", "152.00", "150.50"} << "" << QStringList{"T0-H(150.00)_T(+70)"};
    // Read at all four temperature points, then -40 measured again without a reading: its new
    // results, record and recording take the nominal, not the file's last reading (150.75) nor
    // the -40 one it replaces (152.00).
    const QStringList fourRead{"0 5 151.25 150", "1 5 152 150", "2 5 149.5 150", "3 5 150.75 150"};
    for (const char *theodolite : {"silent", "off"})
        QTest::addRow("a reload of four temperature points, -40 again, the theodolite %s", theodolite)
            << fourRead << QStringList{QStringLiteral("1 5 ") + QLatin1String(theodolite)} << 5
            << QStringList{"151.25", "150.00", "149.50", "150.75"}
            << QStringList{"151.25:-1.250", "150.00:0.000", "149.50:0.500", "150.75:-0.750"}
            << " -1.250..0.500 (+/-0.875)" << " 1.25" << QStringList{"151.25", "152.00", "149.50", "150.75", "150.00"}
            << (qstrcmp(theodolite, "silent") == 0 ? noAngle("150.00") : QString())
            << QStringList{"T0-H(150.00)_T(-40)"};
}

// "Termo accuracy" on, a heading test of one device: a run's reference (its theodolite's
// reading, or the point's own angle when its query gives none) stays with its results at its
// point and temperature point. Its errors, chart points, legend, Min/Max, RMS and records are
// taken against it whatever other runs read at the point, and the point's button shows the
// reference of the temperature point selected. A reload gives each record's results its own
// and leaves the point its nominal angle, which a later run without a reading takes and which
// names every run's recording.
void TstAnglesWindow::theodoliteAngleOfItsRun()
{
    QFETCH(QStringList, reloaded);
    QFETCH(QStringList, runs);
    QFETCH(int, point);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, charts);
    QFETCH(QString, minMax);
    QFETCH(QString, rms);
    QFETCH(QStringList, angles);
    QFETCH(QString, box);
    QFETCH(QStringList, recordings);
    Recorder rec;
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    auto d0 = device(0, true);
    QVERIFY(d0);
    d0->configure([](TestDeviceEngine &e) { e.setPayload(0, payload(15000, 0, 0)); });
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("T0")}, {d0->slaveName()}, 1);
    w.Temper_clb_CB->click();
    QVERIFY(w.Temper_clb_CB->isChecked());
    // The theodolite's own wait: a reply that a busy machine delays is still the run's.
    w.TheodoliteData().SerialName = theodolite.slaveName();
    w.AnglesDialog()->timekalibr->setValue(1);

    if (!reloaded.isEmpty()) {
        QStringList lines;
        for (const QString &record : reloaded) {
            const QStringList f = record.split(QLatin1Char(' '));
            TAccuracyResultsFile::TRecord r;
            r.Name = QStringLiteral("T0");
            r.Temper = f[0].toInt();
            r.Point = f[1].toInt();
            r.Angles[0] = f[2].toFloat();
            r.Angles[1] = r.Angles[2] = 30 * float(r.Point);
            r.Values[0] = r.Values[3] = f[3].toFloat();
            lines << TAccuracyResultsFile::FormatRecord(r);
        }
        const QString source = dir.filePath(QStringLiteral("earlier.txt"));
        QString error;
        QVERIFY(TAccuracyResultsFile::AppendLines(source, lines, error));
        QVERIFY(w.LoadResultsFile(source));
    }
    for (const QString &run : runs) {
        // The theodolite's part may hold blanks.
        const QStringList step{run.section(QLatin1Char(' '), 0, 0), run.section(QLatin1Char(' '), 1, 1),
                               run.section(QLatin1Char(' '), 2)};
        w.TheodoliteData().Enabled = step[2] != QLatin1String("off");
        if (step[2] == QLatin1String("silent"))
            theodolite.setReplies({});
        else if (step[2] == QLatin1String("hung up"))
            theodolite.hangUp();
        else
            theodolite.setReplies({step[2].toLatin1() + "\r\n"});
        w.PressTemper(step[0].toInt());
        w.PressPoint(step[1].toInt());
        QTest::mouseClick(w.btnAcc, Qt::LeftButton);
        QVERIFY(feedUntilEnded(w, {d0.get()}));
    }

    if (box.isEmpty()) {
        QCOMPARE(rec.boxes, QStringList());
    } else {
        const QRegularExpression pattern(box, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(rec.boxes.size() == 1 && pattern.match(rec.boxes[0]).hasMatch(),
                 qPrintable(rec.boxes.join(QLatin1Char('|'))));
    }
    const QStringList lines = resultLines(w);
    QStringList written;
    for (const QString &line : lines)
        written << field(line, 6);
    QCOMPARE(written, angles);
    for (int t = 0; t < 4; ++t) {
        w.PressTemper(t);
        if (!captions[t].isEmpty())
            QCOMPARE(w.masPosAngles[point]->text(), captions[t]);
    }
    // The figures do not depend on the temperature point selected.
    QCOMPARE(w.VistrelMinMax->text(), minMax);
    QCOMPARE(w.VistrelRMS->text(), rms);
    for (int t = 0; t < 4; ++t) {
        const VistrelPlotLine line = w.Chart1->lines().value(t);
        QStringList shown;
        for (const QPointF &pt : line.points)
            shown << QString::number(pt.x(), 'f', 2) + QLatin1Char(':') + QString::number(pt.y(), 'f', 3);
        QCOMPARE(shown.join(QLatin1Char(' ')), charts[t]);
        // Each line holds one point: its legend's mean is that point's error.
        if (!charts[t].isEmpty())
            QCOMPARE(QString::number(line.mean, 'f', 3), charts[t].section(QLatin1Char(':'), 1));
    }
    // Each recording is named by the angle its run was started for, the point's own.
    QStringList recorded;
    for (const QString &bin : QDir(dir.path()).entryList({QStringLiteral("*.bin")}))
        recorded << bin.section(QLatin1Char('_'), 0, -2);
    recorded.sort();
    QCOMPARE(recorded, recordings);
}

void TstAnglesWindow::closingDuringRun()
{
    Recorder rec;
    auto d0 = device(0, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    auto w = std::make_unique<TAnglesWindow>();
    configure(*w, dir.path(), {QStringLiteral("S0")}, {d0->slaveName()}, 3);
    QTest::mouseClick(w->btnAcc, Qt::LeftButton);
    QVERIFY(d0->waitFor([](const TestDeviceSnapshot &s) { return s.reportsSent > 0; }, 10000));
    d0->emitData(3);
    QTRY_COMPARE_WITH_TIMEOUT(w->Chart3->lines().value(0).points.size(), 3, kRunWaitMs);
    w->close();
    // The reader has ended before the window returns from its close.
    QCOMPARE(w->RunningReaders(), 0);
    QVERIFY(!w->IsRunning());
    w.reset();
    QVERIFY(d0->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 10000));
}

void TstAnglesWindow::closingWhileSamplesCome_data()
{
    addCloseRows();
}

// The device goes on sending at its rate while the window closes: the run ends, what its reader
// queued before it was let go reaches the window (turning the event loop while it saves its
// snapshots, and after) and changes nothing, and the samples shown are in the run's recording.
void TstAnglesWindow::closingWhileSamplesCome()
{
    QFETCH(QString, how);
    Recorder rec;
    auto d0 = device(0);
    QVERIFY(d0);
    QTemporaryDir dir;
    auto w = std::make_unique<TAnglesWindow>();
    configure(*w, dir.path(), {QStringLiteral("S0")}, {d0->slaveName()}, 3);
    w->AnglesDialog()->timekalibr->setValue(600);
    QTest::mouseClick(w->btnAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->Chart3->lines().value(0).points.size() >= 3, kRunWaitMs);
    QVERIFY(holdWhileDeviceSends(*d0, 5));
    closeWindowBy(*w, how);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->RunningReaders(), 0);
    QVERIFY(!w->IsRunning());
    const int shown = int(w->Chart3->lines().value(0).points.size());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(int(w->Chart3->lines().value(0).points.size()), shown);
    QVERIFY(!w->IsRunning());
    QVERIFY(w->btnAcc->isEnabled());
    const QStringList bins = QDir(dir.path()).entryList({QStringLiteral("S0-R(0.00)_T(+25)_*.bin")});
    QCOMPARE(bins.size(), 1);
    // The basic alignment's 50 bytes, then 34 a sample.
    QVERIFY2((QFileInfo(dir.filePath(bins[0])).size() - 50) / 34 >= shown, qPrintable(QString::number(shown)));
    // A roll test's snapshots: its own page and pitch.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("S0-*.jpg")}).size(), 2);
    QCOMPARE(rec.boxes, QStringList());
    w.reset();
    QVERIFY(d0->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 10000));
}

void TstAnglesWindow::silentDeviceIsNamed()
{
    Recorder rec;
    auto d0 = device(3000);
    // Aligns, then sends only when fed.
    auto d1 = device(2990, true);
    QVERIFY(d0 && d1);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("A"), QStringLiteral("B")}, {d0->slaveName(), d1->slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    // The note never moves Stop from under the operator's pointer, as it shows or as it goes.
    const auto stopAt = [&] {
        QCoreApplication::processEvents();
        return QRect(w.btnStopAcc->mapTo(&w, QPoint()), w.btnStopAcc->size());
    };
    const QRect stopBefore = stopAt();
    const QTime before = QTime::currentTime();
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QString port = d1->slaveName();
    port.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QRegularExpression note(QStringLiteral("^device 2 \\(%1\\) has sent nothing since (\\d\\d:\\d\\d:\\d\\d)$")
                                      .arg(QRegularExpression::escape(port)));
    const auto named = [&] { return shownTexts(w).filter(note).value(0); };
    QTRY_VERIFY_WITH_TIMEOUT(!named().isEmpty(), kRunWaitMs);
    QCOMPARE(stopAt(), stopBefore);
    const QTime since = QTime::fromString(note.match(named()).captured(1), QStringLiteral("hh:mm:ss"));
    QVERIFY2(since >= before.addMSecs(-before.msec()) && since <= QTime::currentTime(), qPrintable(named()));
    // The other device sends and is not named; the run goes on, waiting for the silent one.
    QVERIFY2(shownTexts(w).filter(QStringLiteral("device 1")).isEmpty(), qPrintable(shownTexts(w).join(QLatin1Char('|'))));
    QVERIFY(w.IsRunning());
    QCOMPARE(w.RunningReaders(), 2);
    const int points = int(w.Chart3->lines().value(0).points.size());
    QTRY_VERIFY_WITH_TIMEOUT(w.Chart3->lines().value(0).points.size() > points, kRunWaitMs);
    // Once it sends again, the note goes.
    d1->configure([](TestDeviceEngine &e) { e.setManualPacing(false); });
    QTRY_VERIFY_WITH_TIMEOUT(named().isEmpty(), kRunWaitMs);
    QCOMPARE(stopAt(), stopBefore);
    QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning(), kRunWaitMs);
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(resultLines(w).size(), 2);
    QVERIFY(shownTexts(w).filter(QStringLiteral("has sent nothing")).isEmpty());
}

// A device that aligns and then sends only frames whose sum is wrong is named with the damaged
// frames that came, not as one that sent nothing; the run goes on waiting for it until stopped.
void TstAnglesWindow::deviceSendingOnlyDamagedDataIsNamed()
{
    Recorder rec;
    auto d0 = device(3000);
    auto d1 = device(2990);
    QVERIFY(d0 && d1);
    TestDeviceFault f;
    QVERIFY(TestDeviceFault::parse(QStringLiteral("data:garble*always"), &f, nullptr));
    d1->addFault(f);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("A"), QStringLiteral("B")}, {d0->slaveName(), d1->slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    const QTime before = QTime::currentTime();
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QString port = d1->slaveName();
    port.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QRegularExpression note(QStringLiteral("^device 2 \\(%1\\) has sent no whole data package since "
                                                 "(\\d\\d:\\d\\d:\\d\\d): ([1-9]\\d*) damaged packages came$")
                                      .arg(QRegularExpression::escape(port)));
    const auto named = [&] { return shownTexts(w).filter(note).value(0); };
    QTRY_VERIFY2_WITH_TIMEOUT(!named().isEmpty(), qPrintable(shownTexts(w).join(QLatin1Char('|'))), kRunWaitMs);
    const QTime since = QTime::fromString(note.match(named()).captured(1), QStringLiteral("hh:mm:ss"));
    QVERIFY2(since >= before.addMSecs(-before.msec()) && since <= QTime::currentTime(), qPrintable(named()));
    // The count grows as they keep coming.
    const int first = note.match(named()).captured(2).toInt();
    QTRY_VERIFY_WITH_TIMEOUT(note.match(named()).captured(2).toInt() > first, kRunWaitMs);
    QVERIFY(shownTexts(w).filter(QStringLiteral("has sent nothing")).isEmpty());
    QVERIFY(w.IsRunning());
    QCOMPARE(w.RunningReaders(), 2);
    QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    QVERIFY(named().isEmpty());
    QCOMPARE(rec.boxes.size(), 1);
    QVERIFY2(rec.boxes[0].contains(QStringLiteral("B delivered no samples")), qPrintable(rec.boxes[0]));
    // Its run recorded no sample: neither its recording nor its parameter file stays.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("B-*")}), QStringList());
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("A-*")}).size(), 2);
}

// The data folder's disk fills during a run: the recording keeps its whole records only, and
// the end box says the file and why, for the recording and for the results file alike.
void TstAnglesWindow::recordingOnAFullDisk()
{
    Recorder rec;
    auto d0 = device(3000, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(data, 40 * 1024))
        QSKIP(qPrintable(mount.error()));
    TAnglesWindow w;
    configure(w, data, {QStringLiteral("TESTDEV1")}, {d0->slaveName()}, 2);
    // 400 samples at 50 a second.
    w.AnglesDialog()->timekalibr->setValue(8);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(d0->waitFor([](const TestDeviceSnapshot &s) { return s.count(0x80) > 0 && s.reportsSent >= s.count(0x80); },
                        kRunWaitMs));
    // In the recording's second 4 KiB page, which ends inside record 240: 16 of its 34 bytes fit.
    d0->emitData(150);
    QTRY_COMPARE_WITH_TIMEOUT(w.Chart3->lines().value(0).points.size(), 150, kRunWaitMs);
    QVERIFY(testmounts::fillUp(data + QStringLiteral("/filler")));
    d0->emitData(250);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    const QStringList bins = QDir(data).entryList({QStringLiteral("*.bin")});
    QCOMPARE(bins.size(), 1);
    const QString bin = data + QLatin1Char('/') + bins[0];
    QCOMPARE(QFileInfo(bin).size(), qint64(50 + 239 * 34));
    QCOMPARE(rec.boxes.size(), 1);
    const QStringList box = rec.boxes[0].split(QLatin1Char('\n'));
    QCOMPARE(box.value(0), QStringLiteral("TESTDEV1: Cannot write %1: only 16 of 34 bytes could be written").arg(bin));
    QVERIFY2(!rec.boxes[0].contains(QStringLiteral("Unknown error")), qPrintable(rec.boxes[0]));
    // The results file, begun on the full disk, is not left empty.
    QVERIFY2(box.last().startsWith(QStringLiteral("Cannot write %1/Accuracy_").arg(data))
                 && box.last().endsWith(QStringLiteral(": No space left on device")),
             qPrintable(box.last()));
    QCOMPARE(QDir(data).entryList({QStringLiteral("Accuracy_*")}), QStringList());
    // The sample the disk did not take is no part of the point: its count is the recording's.
    QVERIFY2(rec.boxes[0].contains(QStringLiteral("TESTDEV1 was cut short after 239 of its 400 samples")),
             qPrintable(rec.boxes[0]));
    QCOMPARE(w.Store.CutShort[0][0][0].Got, 239);
    // Nor does a chart picture take a name with nothing or part of it.
    QCOMPARE(w.SaveSnapshots(), QStringList());
    QCOMPARE(rec.boxes.size(), 2);
    QVERIFY2(rec.boxes[1].startsWith(QStringLiteral("Cannot save the chart pictures:")), qPrintable(rec.boxes[1]));
    QCOMPARE(QDir(data).entryList({QStringLiteral("*.jpg")}), QStringList());
}

void TstAnglesWindow::resultsFileOnAFullDisk_data()
{
    QTest::addColumn<int>("before"); // bytes the file holds; -1: no file yet
    QTest::addColumn<QString>("cause");
    // A 4 KiB page: 96 of the 200 bytes fit in the file's first one.
    QTest::newRow("lines that fit in part") << 4000 << "only 96 of 200 bytes could be written";
    QTest::newRow("a file begun on the full disk") << -1 << "No space left on device";
}

// Records appended to a results file whose disk is full: the file keeps its whole lines, and
// the failure says why.
void TstAnglesWindow::resultsFileOnAFullDisk()
{
    QFETCH(int, before);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(data, 40 * 1024))
        QSKIP(qPrintable(mount.error()));
    const QString path = data + QStringLiteral("/Accuracy_202601010000.txt");
    QString error;
    if (before > 0)
        QVERIFY(TAccuracyResultsFile::AppendLines(path, {QString(before - 2, QLatin1Char('x'))}, error));
    QVERIFY(testmounts::fillUp(data + QStringLiteral("/filler")));
    QVERIFY(!TAccuracyResultsFile::AppendLines(path, {QString(98, QLatin1Char('y')), QString(98, QLatin1Char('z'))}, error));
    QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(path, cause));
    if (before < 0)
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(QFileInfo(path).size(), qint64(before));
}

void TstAnglesWindow::resultsKeptUntilTheDiskTakesThem_data()
{
    QTest::addColumn<bool>("freed");
    QTest::newRow("room again before the next run") << true;
    QTest::newRow("no room until the window closes") << false;
}

// The results file's disk is full as a run ends: its record is kept and written before the
// next run's once the disk has room again, so the file lacks no run; a record still unwritten
// as the window closes is said to be lost.
void TstAnglesWindow::resultsKeptUntilTheDiskTakesThem()
{
    QFETCH(bool, freed);
    Recorder rec;
    auto d0 = device(3000, true);
    QVERIFY(d0);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(data, 40 * 1024))
        QSKIP(qPrintable(mount.error()));
    TAnglesWindow w;
    configure(w, data, {QStringLiteral("TESTDEV1")}, {d0->slaveName()}, 2);
    // 50 samples: the recording's first 4 KiB page holds them all.
    w.AnglesDialog()->timekalibr->setValue(1);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(d0->waitFor([](const TestDeviceSnapshot &s) { return s.count(0x80) > 0 && s.reportsSent >= s.count(0x80); },
                        kRunWaitMs));
    d0->emitData(1);
    QTRY_COMPARE_WITH_TIMEOUT(w.Chart3->lines().value(0).points.size(), 1, kRunWaitMs);
    const QString filler = data + QStringLiteral("/filler");
    QVERIFY(testmounts::fillUp(filler));
    d0->emitData(49);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    const QString cause = QStringLiteral("Cannot write %1: No space left on device").arg(w.ResultsFileName());
    QCOMPARE(rec.boxes, QStringList{QStringLiteral("The results file lacks the records of TESTDEV1 at the point 0.00 "
                                                   "(+25) for now: the window keeps them and writes them with the "
                                                   "next ones once its disk takes them.\n")
                                    + cause});
    QVERIFY(!QFileInfo::exists(w.ResultsFileName()));
    QCOMPARE(QDir(data).entryList({QStringLiteral("*.bin")}).size(), 1);
    if (freed) {
        QVERIFY(QFile::remove(filler));
        QCOMPARE(int(w.I_Pos), 1);
        QTest::mouseClick(w.btnAcc, Qt::LeftButton);
        QVERIFY(feedUntilEnded(w, {d0.get()}));
        QCOMPARE(rec.boxes.size(), 1);
        // Both runs, in the order they ended.
        const QStringList lines = resultLines(w);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(field(lines[0], 2), QStringLiteral("0"));
        QCOMPARE(field(lines[1], 2), QStringLiteral("1"));
        QCOMPARE(field(lines[0], 10), QStringLiteral("30.000"));
        // Nothing is left to say as it closes (its chart pictures may not fit the small disk).
        closeWindowBy(w, QStringLiteral("close box"));
        QCOMPARE(rec.boxes.filter(QStringLiteral("The results file lacks")).size(), 1);
        QCOMPARE(resultLines(w).size(), 2);
    } else {
        closeWindowBy(w, QStringLiteral("close box"));
        QVERIFY(rec.boxes.size() >= 2);
        QCOMPARE(rec.boxes[1], QStringLiteral("The results file lacks the records of TESTDEV1 at the point 0.00 (+25): "
                                              "the window closes without them.\n")
                                   + cause);
    }
}

void TstAnglesWindow::deviceGone_data()
{
    QTest::addColumn<int>("devices");
    QTest::newRow("the only device") << 1;
    QTest::newRow("one of two") << 2;
}

// The first device's line hangs up mid-run: its reader ends within seconds and the window says
// so with the port, while the other runs on; the run's end box tells it again, and the samples
// that came are reduced, said to stand for so many of those planned in the end box and on the
// point's charts, beside the other device's whole point.
void TstAnglesWindow::deviceGone()
{
    QFETCH(int, devices);
    Recorder rec;
    std::vector<std::unique_ptr<TestDeviceHost>> d;
    QStringList names, ports;
    for (int k = 0; k < devices; ++k) {
        d.push_back(device(3000 - 10 * k));
        QVERIFY(d.back());
        names << QString(QLatin1Char(char('A' + k)));
        ports << d.back()->slaveName();
    }
    // The first device: its samples are the ones the window plots.
    TestDeviceHost &gone = *d.front();
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), names, ports, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.Chart3->lines().value(0).points.size() >= 5, kRunWaitMs);
    gone.hangUp();
    const QString lost = names.first() + QStringLiteral(": Link to the device lost on %1: ").arg(gone.slaveName());
    if (devices > 1) {
        const auto told = [&] { return shownTexts(w).filter(lost).value(0); };
        QTRY_VERIFY_WITH_TIMEOUT(!told().isEmpty(), 5000);
        QVERIFY2(told().startsWith(lost) && told().size() > lost.size(), qPrintable(told()));
        QVERIFY(w.IsRunning());
        QCOMPARE(w.RunningReaders(), devices - 1);
        QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, 5000);
    }
    QVERIFY(w.btnAcc->isEnabled());
    QVERIFY(!w.btnStopAcc->isEnabled());
    QCOMPARE(rec.boxes.size(), 1);
    const QStringList told = rec.boxes[0].split(QLatin1Char('\n'));
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].startsWith(lost) && told[0].size() > lost.size(), qPrintable(rec.boxes[0]));
    // 600 s at 50 samples a second were planned.
    const QRegularExpression cut(QStringLiteral("^A was cut short after (\\d+) of its 30000 samples at the point "
                                                "0\\.00: its results there stand for those\\.$"));
    const QRegularExpressionMatch m = cut.match(told[1]);
    QVERIFY2(m.hasMatch(), qPrintable(told[1]));
    const int got = m.captured(1).toInt();
    QVERIFY2(got >= 5 && got < 30000, qPrintable(told[1]));
    QCOMPARE(resultLines(w).size(), devices);
    QVERIFY(shownTexts(w).filter(lost).isEmpty());
    // The first device is shown: its point's charts say what it stands for, the other's not.
    const QString notice = QStringLiteral("The point 0.00 at +25 was cut short: it stands for %1 of its 30000 samples.").arg(got);
    QCOMPARE(litDevice(w), 0);
    QCOMPARE(w.Chart1->notice(), notice);
    QCOMPARE(w.Chart4->notice(), notice);
    if (devices > 1) {
        QTest::mouseClick(w.mas_name_KRY[1], Qt::LeftButton);
        QCOMPARE(w.Chart1->notice(), QString());
        QTest::mouseClick(w.mas_name_KRY[0], Qt::LeftButton);
        QCOMPARE(w.Chart1->notice(), notice);
    }
    // Results cleared (the accuracy type chosen again) take their note with them.
    QCOMPARE(w.Store.CutShort[0][0][0].Got, got);
    w.AccuracyTypeChange();
    QCOMPARE(w.Chart1->notice(), QString());
    QCOMPARE(w.Store.CutShort[0][0][0].Planned, 0);
}

// The second device's port is no longer there: the run line says so at once with the port, the
// rate and the system's word, while the first device runs on; the end box tells it again.
void TstAnglesWindow::missingPortIsNamed()
{
    Recorder rec;
    auto d0 = device(3000);
    QVERIFY(d0);
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("ttyGONE"));
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("A"), QStringLiteral("B")}, {d0->slaveName(), gone}, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    const QString said =
        QStringLiteral("B: Cannot open COM-port! %1 at 115200 baud: No such file or directory").arg(gone);
    QTRY_VERIFY2_WITH_TIMEOUT(shownTexts(w).contains(said), qPrintable(shownTexts(w).join(QLatin1Char('|'))), 10000);
    QVERIFY(w.IsRunning());
    QCOMPARE(w.RunningReaders(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(w.Chart3->lines().value(0).points.size() >= 3, kRunWaitMs);
    QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    QCOMPARE(rec.boxes, QStringList{said + QStringLiteral("\nB delivered no samples: no results for it at this point.")});
    QCOMPARE(resultLines(w).size(), 1);
}

void TstAnglesWindow::silentFromStartIsNamed_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("byPlace"); // the end box names the silent device by place and port
    QTest::newRow("names told apart") << QStringList{"A", "B"} << false;
    // Two units a scan names alike, and one left without a name.
    QTest::newRow("one name twice") << QStringList{"TESTDEV1", "TESTDEV1"} << true;
    QTest::newRow("no name") << QStringList{"A", "No Name"} << true;
}

// The second device's port opens, but nothing there answers from the run's start on: it is
// named within a few of its output periods, long before its reader gives up its tries to start
// it, and the end box tells which device gave nothing where its name does not.
void TstAnglesWindow::silentFromStartIsNamed()
{
    QFETCH(QStringList, names);
    QFETCH(bool, byPlace);
    Recorder rec;
    auto d0 = device(3000);
    PtyPeer silent;
    QVERIFY(d0 && silent.ok());
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), names, {d0->slaveName(), silent.slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    const QTime before = QTime::currentTime();
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QString port = silent.slaveName();
    port.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QRegularExpression note(
        QStringLiteral("^device 2 \\(%1\\) has sent nothing since the run's start at (\\d\\d:\\d\\d:\\d\\d)$")
            .arg(QRegularExpression::escape(port)));
    const auto named = [&] { return shownTexts(w).filter(note).value(0); };
    // Three periods of 20 ms and a second's margin; its tries last ten times 3 s.
    QTRY_VERIFY_WITH_TIMEOUT(!named().isEmpty(), 20000);
    const QTime since = QTime::fromString(note.match(named()).captured(1), QStringLiteral("hh:mm:ss"));
    QVERIFY2(since >= before.addMSecs(-before.msec()) && since <= QTime::currentTime(), qPrintable(named()));
    QVERIFY2(shownTexts(w).filter(QStringLiteral("device 1")).isEmpty(), qPrintable(shownTexts(w).join(QLatin1Char('|'))));
    QVERIFY(w.IsRunning());
    QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    const QString who = byPlace ? QStringLiteral("device 2 (%1)").arg(port) : names[1];
    QCOMPARE(rec.boxes, QStringList{who + QStringLiteral(" delivered no samples: no results for it at this point.")});
    QVERIFY(shownTexts(w).filter(QStringLiteral("has sent nothing")).isEmpty());
    QCOMPARE(resultLines(w).size(), 1);
}

void TstAnglesWindow::clearedPointsCountForNothing_data()
{
    QTest::addColumn<bool>("byDialog");
    QTest::newRow("angles dialog confirmed") << true;
    // Heading, pitch, heading again.
    QTest::newRow("accuracy type changed") << false;
}

// Two heading points measured, then the result store cleared: neither point counts any more,
// not in the figures, not in the chart, not in the noise shown; a point measured afterwards
// counts alone.
void TstAnglesWindow::clearedPointsCountForNothing()
{
    QFETCH(bool, byDialog);
    Recorder rec;
    HeadingTest t;
    QVERIFY(t.start());
    TAnglesWindow &w = t.w;
    QVERIFY(t.measure());
    QVERIFY(t.measure());
    // Errors of 1.5 at 0 and -28.5 at 30.
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" -28.500..1.500 (+/-15.000)"));
    QCOMPARE(w.Chart1->lines().value(0).points.size(), 2);
    w.PressPoint(0);
    QCOMPARE(w.VistrelSTD->text(), QStringLiteral(" 0.50"));
    QCOMPARE(captionColour(w.masPosAngles[1]), QColor(Qt::gray));

    if (byDialog) {
        QTimer::singleShot(0, w.AnglesDialog()->btnOK, &QPushButton::click);
        w.AccPropertClick();
    } else {
        for (int type : {1, 0}) {
            w.AccuracyType->setCurrentIndex(type);
            w.AccuracyTypeChange();
        }
    }
    // The point buttons say at once that nothing is measured, the selected one still red.
    QCOMPARE(captionColour(w.masPosAngles[0]), QColor(Qt::red));
    QCOMPARE(captionColour(w.masPosAngles[1]), QColor(Qt::black));
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" -0.000..+0.000 (+/-0.000)"));
    QCOMPARE(w.VistrelRMS->text(), QStringLiteral(" 0.00"));
    QCOMPARE(w.Chart1->lines().value(0).points.size(), 0);
    QCOMPARE(legendRows(*w.Chart1), QStringList());
    QVERIFY(!w.Store.PointDone(0, 0) && !w.Store.PointDone(1, 0));
    w.PressPoint(0);
    QCOMPARE(w.VistrelSTD->text(), QStringLiteral(" 0.00"));

    // The point at 60 measured now: its error of -58.5 alone.
    w.PressPoint(2);
    QVERIFY(t.measure());
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" -58.500..-58.500 (+/-0.000)"));
    QCOMPARE(w.VistrelRMS->text(), QStringLiteral(" 58.50"));
    QCOMPARE(w.Chart1->lines().value(0).points.size(), 1);
    // The legend lists the first temperature point alone, whose one point it sums up.
    QCOMPARE(legendRows(*w.Chart1), QStringList{QStringLiteral("+25")});
    QCOMPARE(w.Chart1->lines().value(0).mean, -58.5);
    QCOMPARE(rec.boxes, QStringList());
}

void TstAnglesWindow::cancelledAnglesDialogChangesNothing_data()
{
    QTest::addColumn<QString>("edited"); // a point's new angle typed before the Cancel
    QTest::newRow("looked at") << QString();
    QTest::newRow("a point edited") << QStringLiteral("45");
}

// Two heading points measured, then the Angles dialog opened and cancelled: the test stands as
// it was, in its figures, chart, noise, point buttons and store, and a point measured next
// counts beside the two.
void TstAnglesWindow::cancelledAnglesDialogChangesNothing()
{
    QFETCH(QString, edited);
    Recorder rec;
    HeadingTest t;
    QVERIFY(t.start());
    TAnglesWindow &w = t.w;
    QVERIFY(t.measure());
    QVERIFY(t.measure());
    w.PressPoint(0);
    struct Shown {
        QString minMax, rms, std;
        QList<QPointF> chart;
        QStringList legend, captions;
        QList<QColor> colours;
        QList<bool> visible, done;
        QVector<quint16> positions;
    };
    const auto shown = [&] {
        Shown s{w.VistrelMinMax->text(), w.VistrelRMS->text(), w.VistrelSTD->text(), {}, legendRows(*w.Chart1),
                {}, {}, {}, {}, w.Store.PositionCounter};
        for (const QPointF &pt : w.Chart1->lines().value(0).points)
            s.chart << pt;
        for (int p = 0; p < w.masPosAngles.size(); ++p) {
            s.captions << w.masPosAngles[p]->text();
            s.colours << captionColour(w.masPosAngles[p]);
            s.visible << w.masPosAngles[p]->isVisibleTo(&w);
            s.done << w.Store.PointDone(p, 0);
        }
        return s;
    };
    const Shown before = shown();
    QCOMPARE(before.minMax, QStringLiteral(" -28.500..1.500 (+/-15.000)"));
    QCOMPARE(before.std, QStringLiteral(" 0.50"));
    QCOMPARE(before.chart.size(), 2);
    QCOMPARE(before.colours.mid(0, 3), (QList<QColor>{Qt::red, Qt::gray, Qt::black}));

    QTimer::singleShot(0, w.AnglesDialog(), [&] {
        if (!edited.isEmpty())
            w.AnglesDialog()->masACP[1]->setText(edited);
        w.AnglesDialog()->btnCancel->click();
    });
    w.AccPropertClick();
    const Shown after = shown();
    QCOMPARE(after.minMax, before.minMax);
    QCOMPARE(after.rms, before.rms);
    QCOMPARE(after.std, before.std);
    QCOMPARE(after.chart, before.chart);
    QCOMPARE(after.legend, before.legend);
    QCOMPARE(after.captions, before.captions);
    QCOMPARE(after.colours, before.colours);
    QCOMPARE(after.visible, before.visible);
    QCOMPARE(after.done, before.done);
    QCOMPARE(after.positions, before.positions);

    // The point at 60 measured now counts beside the two: errors of 1.5, -28.5 and -58.5.
    w.PressPoint(2);
    QVERIFY(t.measure());
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" -58.500..1.500 (+/-30.000)"));
    QCOMPARE(w.Chart1->lines().value(0).points.size(), 3);
    QCOMPARE(rec.boxes, QStringList());
}

// Stopped while a frame is half read: every frame the device began before it took the stop
// command is a sample of the run and is in its recording, the one still coming in pieces
// included. The pieces follow one another well within the line's quiet that the reader waits
// for, and the last comes long after the Stop: a reader that closed its port at once would
// never hold that frame whole.
void TstAnglesWindow::stopKeepsLastFrames_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("14 pieces 50 ms apart") << QStringLiteral("data:split=3,50");
    // Longer apart than the quiet that ends the wait: the frame begun is waited for all the same,
    // as a busy machine may keep its pieces.
    QTest::newRow("2 pieces 600 ms apart") << QStringLiteral("data:split=21,600");
}

void TstAnglesWindow::stopKeepsLastFrames()
{
    QFETCH(QString, fault);
    Recorder rec;
    auto host = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
    QVERIFY(host->start());
    QList<QByteArray> sequence;
    for (int k = 0; k < 1000; ++k)
        sequence << payload(k, 3000, 0);
    host->configure([&](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setManualPacing(true);
        e.setPayloadSequence(0, sequence);
    });
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("S0")}, {host->slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(600);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] {
            feed({host.get()});
            return w.Chart3->lines().value(0).points.size() >= 20;
        },
        kRunWaitMs));
    const int whole = host->snapshot().dataPackagesSent;
    QTRY_COMPARE_WITH_TIMEOUT(int(w.Chart3->lines().value(0).points.size()), whole, kRunWaitMs);

    // One frame more, in pieces; Stop once the first has gone.
    QString error;
    TestDeviceFault split;
    QVERIFY2(TestDeviceFault::parse(fault, &split, &error), qPrintable(error));
    host->addFault(split);
    host->emitData(1);
    const auto pieces = [&] {
        int n = 0;
        for (const TestDeviceLogEntry &e : host->log())
            n += e.direction == TestDeviceLogEntry::ToHost && e.meaning.contains(QLatin1String("split"));
        return n;
    };
    QVERIFY(QTest::qWaitFor([&] { return pieces() > 0; }, kRunWaitMs));
    QTest::mouseClick(w.btnStopAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);

    // The device sends its sequence from the start of its output on: the frames it began are
    // the first of it, the one in pieces the last.
    const int frames = whole + 1;
    QByteArray sent;
    for (int k = 0; k < frames; ++k)
        sent += sequence[k % sequence.size()];
    const QStringList bins = QDir(dir.path()).entryList({QStringLiteral("S0-P(0.00)_T(+25)_*.bin")});
    QCOMPARE(bins.size(), 1);
    QFile f(dir.filePath(bins[0]));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray recorded = f.readAll().mid(50);
    QVERIFY2(recorded == sent, qPrintable(QStringLiteral("%1 frames recorded of the %2 sent")
                                              .arg(recorded.size() / 34)
                                              .arg(frames)));
    QCOMPARE(int(w.Chart3->lines().value(0).points.size()), frames);
    QCOMPARE(resultLines(w).size(), 1);
    QCOMPARE(rec.boxes, QStringList());
}

void TstAnglesWindow::slowInstrumentsHoldNothing_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("closeWhileAsked");
    // %1: the port as the box names it.
    QTest::addColumn<QString>("box");
    QTest::newRow("silent coil controller") << "coil" << "silent" << false << "";
    QTest::newRow("silent theodolite")
        << "theodolite" << "silent" << false
        << "The theodolite gave no angle for the point 0.00: no reply on %1 to the request \"A\" in 3 tries of 1000 ms. "
           "The run is taken against the point's nominal angle, 0.00.";
    QTest::newRow("coil controller's port missing")
        << "coil" << "missing" << false << "Cannot open COM-port!\n%1 at 38400 baud: No such file or directory";
    QTest::newRow("theodolite's port missing")
        << "theodolite" << "missing" << false
        << "The theodolite gave no angle for the point 0.00: %1 cannot be opened: No such file or directory. The run is "
           "taken against the point's nominal angle, 0.00.";
    QTest::newRow("closing while the coil field is set") << "coil" << "silent" << true << "";
    QTest::newRow("closing while the theodolite is asked") << "theodolite" << "silent" << true << "";
}

// A coil controller takes its commands and a theodolite answers (or not) at their own pace: a
// second and a half of commands and pauses, three tries of a second for a silent theodolite.
// The window answers throughout, says what could not be done and why, and closes at once. The
// device sends at its own rate, so that the test itself never holds the window's thread.
void TstAnglesWindow::slowInstrumentsHoldNothing()
{
    QFETCH(QString, instrument);
    QFETCH(QString, port);
    QFETCH(bool, closeWhileAsked);
    QFETCH(QString, box);
    Recorder rec;
    SetPauseLimit(0);
    PtyPeer silent;
    QVERIFY(silent.ok());
    QTemporaryDir dir;
    const QString path = port == QLatin1String("silent") ? silent.slaveName() : dir.filePath(QStringLiteral("none"));
    auto d0 = device(0);
    QVERIFY(d0);
    auto w = std::make_unique<TAnglesWindow>();
    // A window closed with a named device first saves its snapshots, which takes its time on a
    // busy machine: what a close is timed for here is the instrument's exchange alone.
    configure(*w, dir.path(), {closeWhileAsked ? QStringLiteral("No Name") : QStringLiteral("Q0")}, {d0->slaveName()}, 1);
    w->AnglesDialog()->timekalibr->setValue(1);
    const bool coil = instrument == QLatin1String("coil");
    if (coil) {
        // One point in use: one run ends the sequence.
        for (int p = 1; p < TAccuracyStore::kPoints; ++p)
            w->Store.AccuracyCheckingRefAnglesState[0][p] = 0;
        w->AccuracyTypeChange();
        TFDeviceProperties *dp = w->DeviceProperties();
        dp->cbHCC->setChecked(true);
        dp->ComHCC->setEditText(path);
        dp->BaudHCC->setCurrentIndex(dp->BaudHCC->findText(QStringLiteral("38400")));
    } else {
        w->TheodoliteData().Enabled = true;
        w->TheodoliteData().SerialName = path;
    }
    // The window says what it waits for, and answers meanwhile: its thread's longest gap is
    // taken while the text is shown.
    const QString asking = coil ? QStringLiteral("Setting the coil field for 0.00 on %1 ...").arg(path)
                                : QStringLiteral("Asking the theodolite on %1 for its angle ...").arg(path);
    std::unique_ptr<GuiHeartbeat> beat;
    qint64 held = 0;
    const auto watch = [&] {
        if (!shownTexts(*w).contains(asking))
            return false;
        if (!beat)
            beat = std::make_unique<GuiHeartbeat>();
        held = qMax(held, beat->longestGapMs());
        return true;
    };
    QElapsedTimer answered;
    answered.start();
    w->btnAccClick();
    QVERIFY2(answered.elapsed() < kHeldAtMostMs, qPrintable(QString::number(answered.elapsed())));
    if (closeWhileAsked) {
        QTRY_VERIFY_WITH_TIMEOUT(watch(), kRunWaitMs);
        answered.restart();
        w->close();
        QVERIFY2(answered.elapsed() < (coil ? kHeldAtMostMs : kHeldAtMostByTheodoliteMs),
                 qPrintable(QString::number(answered.elapsed())));
        QVERIFY(!w->CoilFieldBeingSet() && !w->TheodoliteBeingAsked());
        QCOMPARE(w->RunningReaders(), 0);
        QVERIFY(shownTexts(*w).filter(QStringLiteral(" ...")).isEmpty());
        QCOMPARE(rec.boxes, QStringList());
        return;
    }
    // Run or not, the window is done once the box has come or the run's cue sounded.
    QTRY_VERIFY_WITH_TIMEOUT((watch(), !rec.sounds.isEmpty() || !rec.boxes.isEmpty()), kRunWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!w->IsRunning() && !w->CoilFieldBeingSet() && !w->TheodoliteBeingAsked(), kRunWaitMs);
    // A silent instrument is waited for long enough to be seen (a missing port fails at once).
    if (port == QLatin1String("silent"))
        QVERIFY(beat);
    QVERIFY2(held < (coil ? kHeldAtMostMs : kHeldAtMostByTheodoliteMs), qPrintable(QString::number(held)));
    QCOMPARE(rec.boxes, box.isEmpty() ? QStringList() : QStringList{box.arg(path)});
    // The peer reads on a thread of its own, which a busy machine may wake late.
    if (coil && port == QLatin1String("silent"))
        QTRY_COMPARE_WITH_TIMEOUT(silent.received(), QByteArray("X20000\rY0\rZ46000\r"), kRunWaitMs);
    if (!coil && port == QLatin1String("silent"))
        QTRY_COMPARE_WITH_TIMEOUT(silent.requests(), 3, kRunWaitMs);
    // The run went on without the instrument where it could: its record is there.
    QCOMPARE(resultLines(*w).size(), coil && port == QLatin1String("missing") ? 0 : 1);
    QVERIFY(w->btnAcc->isEnabled());
    QVERIFY(shownTexts(*w).filter(QStringLiteral(" ...")).isEmpty());
}

void TstAnglesWindow::figuresShownWhole_data()
{
    QTest::addColumn<bool>("thermo"); // "Termo accuracy" ticked
    QTest::addColumn<QList<double>>("means");
    QTest::addColumn<QString>("minMax");
    QTest::addColumn<bool>("whole");
    for (const bool thermo : {false, true}) {
        const char *const ticked = thermo ? ", Termo accuracy" : "";
        QTest::addRow("fresh window%s", ticked) << thermo << QList<double>{} << " -0.000..+0.000 (+/-0.000)" << true;
        // Errors -27.505 at 0 and 1.125 at 30.
        QTest::addRow("after Load Data%s", ticked)
            << thermo << QList<double>{-27.505, 31.125} << " -27.505..1.125 (+/-14.315)" << true;
        // Errors -179.5 and 179.5: a test's errors of three whole digits.
        QTest::addRow("half a turn either way%s", ticked)
            << thermo << QList<double>{-179.5, 209.5} << " -179.500..179.500 (+/-179.500)" << true;
    }
    // Errors -20000.5 + 360 and 20000.5 - 360, wrapped once: wider than the box is made for, so
    // it shows its start and sign, cut at its right end.
    QTest::newRow("wider than any test gives")
        << false << QList<double>{-20000.5, 20030.5} << " -19640.500..19640.500 (+/-19640.500)" << false;
}

void TstAnglesWindow::figuresShownWhole()
{
    QFETCH(bool, thermo);
    QFETCH(QList<double>, means);
    QFETCH(QString, minMax);
    QFETCH(bool, whole);
    Recorder rec;
    QTemporaryDir dir;
    TAnglesWindow w;
    w.SetDataPath(dir.filePath(QStringLiteral("data")));
    w.show();
    if (thermo) {
        // Its temperature-point buttons and the sensor-output button come into the bottom row.
        w.Temper_clb_CB->click();
        QVERIFY(w.Mas_TermoSB[0]->isVisible());
    }
    if (!means.isEmpty()) {
        const QString source = dir.filePath(QStringLiteral("earlier.txt"));
        QString error;
        QVERIFY(TAccuracyResultsFile::AppendLines(source, headingRecords(means), error));
        QVERIFY(w.LoadResultsFile(source));
    }
    QCOMPARE(rec.boxes, QStringList());
    w.layout()->activate();
    // Every figure and the group holding them lie inside the window, which keeps its width, at
    // the widths they need: the Min/Max box as wide as the widest figure it is made for, no
    // caption narrower than its text.
    QCOMPARE(w.width(), 794);
    QVERIFY2(w.layout()->minimumSize().width() <= w.width(), qPrintable(QString::number(w.layout()->minimumSize().width())));
    const QStringList cut = cuttexts::cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY2(w.VistrelMinMax->width() >= w.VistrelMinMax->minimumWidth(),
             qPrintable(QStringLiteral("%1 px of %2").arg(w.VistrelMinMax->width()).arg(w.VistrelMinMax->minimumWidth())));
    for (QWidget *box : {static_cast<QWidget *>(w.gbErrors), static_cast<QWidget *>(w.VistrelMinMax),
                         static_cast<QWidget *>(w.VistrelRMS), static_cast<QWidget *>(w.VistrelSTD)})
        QVERIFY2(w.rect().contains(QRect(box->mapTo(&w, QPoint(0, 0)), box->size())),
                 qPrintable(QStringLiteral("%1 at %2, %3 wide")
                                .arg(box->metaObject()->className())
                                .arg(box->mapTo(&w, QPoint(0, 0)).x())
                                .arg(box->width())));
    QVERIFY(showsWhole(w.VistrelRMS));
    QVERIFY(showsWhole(w.VistrelSTD));
    QCOMPARE(w.VistrelMinMax->text(), minMax);
    QVERIFY(startShown(w.VistrelMinMax));
    QVERIFY2(showsWhole(w.VistrelMinMax) == whole, qPrintable(QStringLiteral("%1 px wide").arg(w.VistrelMinMax->width())));
}

void TstAnglesWindow::cameraAnswers_data()
{
    QTest::addColumn<int>("init");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("calls");
    QTest::newRow("not ready: no Open, Stop still") << 0 << 0 << 0 << "Init,Stop,Close";
    QTest::newRow("not opened: no Start") << 1 << 5 << 0 << "Init,Open,Stop,Close";
    QTest::newRow("not stopped: no Close") << 1 << 0 << 3 << "Init,Open,Start,Stop";
}

void TstAnglesWindow::cameraAnswers()
{
    QFETCH(int, init);
    QFETCH(int, open);
    QFETCH(int, stop);
    QFETCH(QString, calls);
    Recorder rec;
    Camera camera;
    camera.reset(init, open, stop);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("A")}, {dir.filePath(QStringLiteral("none"))}, 1);
    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.IsRunning() && w.RunningReaders() == 0, kRunWaitMs);
    QCOMPARE(camera.log(), calls);
}

void TstAnglesWindow::previewOnCtrlDoubleClick()
{
    // No camera library at all: the window works, the preview opens empty.
    TLumicamCamera::SetLibraryName(QStringLiteral("/nonexistent/LumicamSDK"));
    QTemporaryDir dir;
    TAnglesWindow w;
    w.SetDataPath(dir.path());
    w.show();
    QVERIFY(!w.Camera()->LumicamLibLoaded());
    QTest::mouseDClick(w.pbMain, Qt::LeftButton);
    QVERIFY(!w.Camera()->Preview()->isVisible());
    QTest::mouseDClick(w.pbMain, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(w.Camera()->Preview()->isVisible());
    QCOMPARE(w.Camera()->Preview()->windowTitle(), QStringLiteral("Lumicam preview"));
    TLumicamCamera::SetLibraryName(QStringLiteral("LumicamSDK"));
}

void TstAnglesWindow::reload()
{
    Recorder rec;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("earlier.txt"));
    QStringList lines;
    for (int p = 0; p < 3; ++p)
        for (int d = 0; d < 2; ++d) {
            TAccuracyResultsFile::TRecord r;
            r.Name = d ? QStringLiteral("CD") : QStringLiteral("AB");
            r.Point = p;
            r.Device = d;
            r.ValueCanter = d ? 30101 : 20603;
            r.Angles[0] = r.Angles[1] = r.Angles[2] = float(p * 45);
            r.Values[0] = r.Values[3] = float(p * 45) + 0.25f;
            lines << TAccuracyResultsFile::FormatRecord(r);
        }
    QString error;
    QVERIFY(TAccuracyResultsFile::AppendLines(source, lines, error));

    TAnglesWindow w;
    w.SetDataPath(dir.filePath(QStringLiteral("data")));
    w.show();
    QVERIFY(w.LoadResultsFile(source));
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(w.mas_name_KRY[0]->text(), QStringLiteral("AB"));
    QCOMPARE(w.mas_name_KRY[1]->text(), QStringLiteral("CD"));
    QVERIFY(w.mas_name_KRY[1]->isVisible());
    QCOMPARE(w.DeviceProperties()->DeviceNum->value(), 2);
    // Points 0 to 2 in use with the angles read, the rest not.
    QCOMPARE(w.masPosAngles[2]->text(), QStringLiteral("90.00"));
    QVERIFY(w.masPosAngles[2]->isVisible());
    QVERIFY(!w.masPosAngles[3]->isVisible());
    // Device 0 selected: its table setting, tilter 6 position 3.
    QVERIFY(w.rbC01->isChecked());
    QCOMPARE(w.se01->value(), 6);
    QCOMPARE(w.se02->value(), 3);
    // The file keeps the setting, not the angles: the edits show the device's stored ones.
    QCOMPARE(w.psi->text(), QStringLiteral("0"));
    QCOMPARE(w.Store.PositionCounter.size(), 6);
    QVERIFY(w.Store.AnglesDone[2][0][0] && w.Store.AnglesDone[2][0][1]);
    // Heading test, tilter table mode: errors come from codes, never NaN.
    QVERIFY(!w.VistrelMinMax->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QCOMPARE(resultLines(w), lines);
    w.PressDevice(1);
    QVERIFY(w.rbC02->isChecked());

    // Reloading appends the records once more.
    QVERIFY(w.LoadResultsFile(w.ResultsFileName()));
    QCOMPARE(resultLines(w).size(), 12);
}

void TstAnglesWindow::reloadStopsAtBadLine()
{
    Recorder rec;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("bad.txt"));
    TAccuracyResultsFile::TRecord r;
    r.Name = QStringLiteral("AB");
    QString good = TAccuracyResultsFile::FormatRecord(r);
    r.Device = 16;
    QString error;
    QVERIFY(TAccuracyResultsFile::AppendLines(source, {good, TAccuracyResultsFile::FormatRecord(r), good}, error));
    TAnglesWindow w;
    w.SetDataPath(dir.filePath(QStringLiteral("data")));
    w.show();
    QVERIFY(!w.LoadResultsFile(source));
    QCOMPARE(rec.boxes,
             QStringList{QStringLiteral("Line 2: point 0, temperature point 0 or device 16 lies outside 0-15, 0-3, 0-15.")});
    // The bad line refuses the file whole: not even the record before it is stored.
    QCOMPARE(w.Store.PositionCounter.size(), 0);
    QVERIFY(!w.Store.PointDone(0, 0));
    QCOMPARE(w.DeviceProperties()->DeviceNum->value(), 1);
}

void TstAnglesWindow::reloadNamedFiles_data()
{
    oddfiles::addRows();
}

// Whatever the operator picks to reload: a pipe, a folder or a file larger than any results file
// is refused at once with its reason, as is a cut line; the store keeps what it held.
void TstAnglesWindow::reloadNamedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    const oddfiles::Kind k = oddfiles::Kind(kind);
    Recorder rec;
    QTemporaryDir dir;
    QStringList lines;
    for (int p = 0; p < 3; ++p) {
        TAccuracyResultsFile::TRecord r;
        r.Name = QStringLiteral("AB");
        r.Point = p;
        lines << TAccuracyResultsFile::FormatRecord(r);
    }
    const QString path = dir.filePath(QStringLiteral("picked.txt"));
    QVERIFY(oddfiles::make(k, path, lines.join(QStringLiteral("\r\n")).toLocal8Bit() + "\r\n"));
    TAnglesWindow w;
    w.SetDataPath(dir.filePath(QStringLiteral("data")));
    w.show();
    QElapsedTimer clock;
    clock.start();
    const bool loaded = w.LoadResultsFile(path);
    QVERIFY(clock.elapsed() < 1000);
    // An empty file holds no record and is no fault.
    QCOMPARE(loaded, taken || k == oddfiles::Kind::Empty);
    QCOMPARE(w.Store.PositionCounter.size(), taken ? 3 : 0);
    if (loaded) {
        QCOMPARE(rec.boxes, QStringList());
        return;
    }
    QCOMPARE(rec.boxes.size(), 1);
    if (k == oddfiles::Kind::Half)
        QVERIFY2(rec.boxes.first().startsWith(QStringLiteral("Line 2: ")), qPrintable(rec.boxes.first()));
    else
        QVERIFY2(rec.boxes.first().startsWith(path + QStringLiteral(" is ")), qPrintable(rec.boxes.first()));
}

void TstAnglesWindow::snapshotsOnClose()
{
    Recorder rec;
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("P1"), QStringLiteral("P/2"), QStringLiteral("P3")}, {}, 2);
    w.close();
    QStringList jpgs = QDir(dir.path()).entryList({QStringLiteral("*.jpg")});
    QCOMPARE(jpgs.size(), 6);
    QCOMPARE(jpgs.filter(QRegularExpression(QStringLiteral("^P_2-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-[PR]\\.jpg$"))).size(), 2);
    // Once more within the minute: six new files, none replaced.
    QCOMPARE(w.SaveSnapshots().size(), 6);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.jpg")}).size(), 12);
    QImage image(dir.filePath(jpgs[0]));
    QCOMPARE(image.size(), w.size());
    QCOMPARE(rec.boxes, QStringList());
}

void TstAnglesWindow::snapshotFailureTold()
{
    Recorder rec;
    QTemporaryDir dir;
    // A file where the data folder should be: nothing can be written under it.
    const QString blocked = dir.filePath(QStringLiteral("data"));
    QFile(blocked).open(QIODevice::WriteOnly);
    TAnglesWindow w;
    configure(w, blocked, {QStringLiteral("H1")}, {}, 1);
    QCOMPARE(w.SaveSnapshots(), QStringList());
    QCOMPARE(rec.boxes.size(), 1);
    QVERIFY(rec.boxes[0].startsWith(QStringLiteral("Cannot save the chart pictures:")));
    QVERIFY(rec.boxes[0].contains(QStringLiteral("H1-")));
}

void TstAnglesWindow::tilterControls()
{
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("A"), QStringLiteral("B")}, {}, 1);
    w.Store.ValueCanter[1] = 20103;
    w.rbC01->setChecked(true);
    QCOMPARE(w.Store.ValueCanter[0], 20101);
    QVERIFY(w.se01->isEnabled() && w.se02->isEnabled());
    QCOMPARE(w.psi->text(), QStringLiteral("0.040"));
    w.se01->setValue(6);
    QCOMPARE(w.se02->value(), 1);
    QCOMPARE(w.se02->maximum(), 9);
    QVERIFY(w.se02->isEnabled());
    // Device 1 keeps its position 3 and takes that entry of tilter 6.
    QCOMPARE(w.Store.ValueCanter[1], 20603);
    QCOMPARE(w.Store.CanterAnglesText[0][1], 0.044f);
    w.se01->setValue(13);
    QCOMPARE(w.se02->maximum(), 1);
    QVERIFY(!w.se02->isEnabled());
    // Manual angles: letters are dropped, "-" alone is not stored.
    w.rbC02->setChecked(true);
    QCOMPARE(TAccuracyStore::Mode(w.Store.ValueCanter[0]), 3);
    w.psi->clear();
    QTest::keyClicks(w.psi, QStringLiteral("1a.5"));
    QCOMPARE(w.psi->text(), QStringLiteral("1.5"));
    QCOMPARE(w.Store.CanterAnglesText[0][0], 1.5f);
    w.teta->clear();
    QTest::keyClicks(w.teta, QStringLiteral("-"));
    QCOMPARE(w.Store.CanterAnglesText[1][0], 0.0f);
}

void TstAnglesWindow::moduleEntries()
{
    QLibrary module(QStringLiteral(TELV_ACCURACY_MODULE));
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    auto setType = reinterpret_cast<int (*)(qint32)>(module.resolve("SetProgramType"));
    auto setName = reinterpret_cast<int (*)(const char *)>(module.resolve("SetSerialName"));
    auto setRate = reinterpret_cast<int (*)(quint32)>(module.resolve("SetSerialBaudRate"));
    auto execAngles = reinterpret_cast<int (*)()>(module.resolve("ExecAngles"));
    auto execTimer = reinterpret_cast<int (*)()>(module.resolve("ExecTimer"));
    QVERIFY(setType && setName && setRate && execAngles && execTimer);

    // Each window closed by its close box from inside its modal loop: result 2.
    int types = -1;
    auto closeModal = [&](bool angles) {
        QTimer *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [&, poll, angles] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            if (angles)
                if (auto *type = w->findChild<QComboBox *>(QStringLiteral("AccuracyType")))
                    types = type->count();
            w->close();
        });
        poll->start();
    };
    QCOMPARE(setType(60), 0);
    closeModal(true);
    QCOMPARE(execAngles(), 2);
    QCOMPARE(types, 2); // the IMU edition has no heading test
    QCOMPARE(setName(""), 0);
    QCOMPARE(setRate(0), 0);
    closeModal(false);
    QCOMPARE(execTimer(), 2);
}

QTEST_MAIN(TstAnglesWindow)
#include "tst_angleswindow.moc"
