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
#include "tests/common/oddfiles.h"
#include "tests/plugins/accuracyrecorder.h"
#include "tests/testdevice/testdevicehost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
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

// The accuracy test window against test devices on pseudo-terminals: whole runs of two devices,
// the tilter check, a coil-controller sequence, the theodolite's angle, a run stopped by
// closing, the reload of a results file, the snapshots, and the module's entries as the host
// calls them.

namespace {

constexpr int kRunWaitMs = 60000;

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

} // namespace

class TstAnglesWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoDevicesRun();
    void tilterCheck_data();
    void tilterCheck();
    void coilSequence();
    void theodoliteAngle();
    void closingDuringRun();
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
    TVistrelCOM::SetWaitTimeLimit(300);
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

void TstAnglesWindow::twoDevicesRun()
{
    Recorder rec;
    Camera camera;
    auto d0 = device(3000, true);
    auto d1 = device(2990, true);
    QVERIFY(d0 && d1);
    QTemporaryDir dir;
    TAnglesWindow w;
    configure(w, dir.path(), {QStringLiteral("Dev0"), QStringLiteral("Dev1")}, {d0->slaveName(), d1->slaveName()}, 2);
    w.AnglesDialog()->timekalibr->setValue(2);
    w.PressPoint(1);
    QCOMPARE(w.masPosAngles[1]->text(), QStringLiteral("30.00"));
    QVERIFY(w.btnAcc->isEnabled());

    QTest::mouseClick(w.btnAcc, Qt::LeftButton);
    QVERIFY(w.IsRunning());
    QCOMPARE(w.RunningReaders(), 2);
    QVERIFY(!w.btnAcc->isEnabled());
    QVERIFY(w.btnStopAcc->isEnabled());
    QCOMPARE(w.PCAccuracy->currentIndex(), 3);
    QCOMPARE(w.pbMain->maximum(), 100);
    QVERIFY(feedUntilEnded(w, {d0.get(), d1.get()}));

    QCOMPARE(rec.boxes.join(QLatin1Char('|')), QString());
    QCOMPARE(w.Chart3->lines().value(0).points.size(), 100);
    const QStringList lines = resultLines(w);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(field(lines[0], 1), QStringLiteral("Dev0"));
    QCOMPARE(field(lines[0], 2), QStringLiteral("1"));
    QCOMPARE(field(lines[0], 7), QStringLiteral("30.00"));
    QCOMPARE(field(lines[0], 10), QStringLiteral("30.000"));
    QCOMPARE(field(lines[1], 1), QStringLiteral("Dev1"));
    QCOMPARE(field(lines[1], 4), QStringLiteral("1"));
    QCOMPARE(field(lines[1], 10), QStringLiteral("29.900"));
    for (const QString &name : {QStringLiteral("Dev0"), QStringLiteral("Dev1")}) {
        const QStringList bins = QDir(dir.path()).entryList({name + QStringLiteral("-P(30.00)_T(+25)_*.bin")});
        QCOMPARE(bins.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("_\\d{6}\\.bin$")).match(bins[0]).hasMatch());
        QVERIFY(QFileInfo::exists(dir.filePath(QString(bins[0]).replace(QLatin1String(".bin"), QLatin1String(".prm")))));
    }
    // The next point, the figures of device 0 (30.000 at 30: no error), the cue, the camera.
    QCOMPARE(int(w.I_Pos), 2);
    QVERIFY(w.Store.AnglesDone[1][0]);
    QCOMPARE(w.Store.PositionCounter, (QVector<quint16>{1, 1}));
    QCOMPARE(w.VistrelMinMax->text(), QStringLiteral(" 0.000..0.000 (+/-0.000)"));
    QCOMPARE(w.VistrelRMS->text(), QStringLiteral(" 0.00"));
    QCOMPARE(w.PCAccuracy->currentIndex(), 0);
    QVERIFY(w.btnAcc->isEnabled());
    QVERIFY(!w.btnStopAcc->isEnabled());
    QCOMPARE(rec.sounds, QStringList{QStringLiteral("init.wav")});
    QCOMPARE(camera.log(), QStringLiteral("Init,Open,Start,Stop,Close"));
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
    QVERIFY(!w.Store.AnglesDone[0][0]);
    QCOMPARE(int(w.I_Pos), 0);
}

void TstAnglesWindow::coilSequence()
{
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
    QCOMPARE(controller.received(), QByteArray("X20000\rY0\rZ46000\rX17321\rY-10000\rZ46000\r"));
    QCOMPARE(int(w.I_Pos), 0);
    QVERIFY(w.masPosAngles[0]->isChecked());
    QVERIFY(!w.IsStarted);
    QVERIFY(w.Store.AnglesDone[0][0] && w.Store.AnglesDone[1][0]);
    QCOMPARE(resultLines(w).size(), 2);
    QCOMPARE(d0->count(0x80), 2);
    QCOMPARE(rec.boxes, QStringList());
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
    QVERIFY(w.Store.AnglesDone[2][0]);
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
    QVERIFY(!w.Store.AnglesDone[0][0]);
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
