// Start-up, the main window's frame (editions and plug-in files, the command table, window
// state, recording time, result messages, auto-start, closing) and the sound cues.

#include "app/mainwindow.h"
#include "app/mainwindowform.h"
#include "app/programtypeselector.h"
#include "app/soundcues.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "app/telvdeskmain.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/testmounts.h"
#include "tests/kernel/kernelfixture.h"
#include "widgets/screenfit.h"
#include "tests/testdevice/testdeviceengine.h"
#include "tests/testdevice/testdevicehost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace appfixture;

namespace {

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

// In the order of the selector's entries: selectorEntries compares entry i with element i, and
// startAndExit relies on entry 5 being edition 60. Reordering breaks both.
const QList<int> kEditions = {117, 96, 98, 173, 222, 60, 215, 226, 107, 216};

// The visibility table worked out by hand from the editions: action -> the editions that show
// it, and the plug-in file it needs.
struct Shown
{
    // The action's object name, by which initActions looks it up in the window.
    const char *action;
    QList<int> editions; // empty: every edition
    // The base name that pluginFileName turns into a file name; null for an action that needs no
    // plug-in file.
    const char *plugin;
    // Wins over the edition list: actionOptionsMultimodes has the list for every edition and is
    // still expected hidden.
    bool never = false;
};
// initActions reads an empty list as "no limit", so an action shown nowhere needs the never flag
// instead.
const QList<int> kAll = {};
const QList<int> kTelv = {117};
// The ten editions without 60.
const QList<int> kNotImu = {117, 96, 98, 173, 222, 215, 226, 107, 216};
// The same list without 173 as well.
const QList<int> kNotImuSolvane = {117, 96, 98, 222, 215, 226, 107, 216};

// Holds one row for each action but the fixwatch one, 62 in all. A new action needs a row here,
// and the counts in initActions and menuBarOrder have to grow with it.
QList<Shown> shownTable()
{
    return {
        {"actionFileOpen", kAll, nullptr},
        {"actionFileSaveAs", kAll, nullptr},
        {"actionFileExit", kAll, nullptr},
        {"actionRunVistrel", kAll, nullptr},
        {"actionRunStop", kAll, nullptr},
        {"actionRunDevInfo", kAll, nullptr},
        {"actionParamRestore", kAll, nullptr},
        {"actionParamSave", kAll, nullptr},
        {"actionConvertReport", kAll, nullptr},
        {"actionConvertLogDataToBinFile", kAll, nullptr},
        {"actionOptionsTest", kAll, nullptr},
        {"actionOptionsDevices", kAll, nullptr},
        {"actionOptionsCorrection", kAll, nullptr},
        {"actionOptionsSensors", kAll, nullptr},
        {"actionOptionsUserDefinedData", kAll, nullptr},
        {"actionOptionsMultimodes", kAll, nullptr, true},
        {"actionRunAdcData", kTelv, nullptr},
        {"actionRunFirmware", kTelv, nullptr},
        {"actionRunLowPowerOn", kTelv, nullptr},
        {"actionRunLowPowerOff", kTelv, nullptr},
        {"actionParamLoad", kTelv, nullptr},
        {"actionParamRead", kTelv, nullptr},
        {"actionParamReadFull", kTelv, nullptr},
        {"actionParamUpdate", kTelv, nullptr},
        {"actionVistrelParamUpdate", kTelv, nullptr},
        {"actionCopyMagParameters", kTelv, nullptr},
        {"actionCopyClbParameters", kTelv, nullptr},
        {"actionParamLoadBlock", kTelv, nullptr},
        {"actionParamReadBlock", kTelv, nullptr},
        {"actionPluginsHeaveTest", kTelv, nullptr},
        {"actionConvertADCToClbReport", kTelv, nullptr},
        {"actionConvertParamAmdToPrm", kTelv, nullptr},
        {"actionConvertParamPrmToAmd", kTelv, nullptr},
        {"actionConvertParamPrmToHdr", kTelv, nullptr},
        {"actionConvertRecorderCdxToTxt", kTelv, nullptr},
        {"actionConvertRecorderCpxToTxt", kTelv, nullptr},
        {"actionOptionsShotShockDetection", kTelv, nullptr},
        {"actionOptionsMagneticDisturbance", kTelv, nullptr},
        {"actionOptionsVrSensor", kTelv, nullptr},
        {"actionPluginsCalibrationOnOpticalDividingHead", kTelv, "Calibration"},
        {"actionPluginsCalibrationOnRotateTable", kTelv, "Calibration"},
        {"actionPluginsCalibrationOnTestingArea", kTelv, "Calibration"},
        {"actionPluginsCalibrationInHelmholtsCoils", kTelv, "Calibration"},
        {"actionPluginsCalibrationAccField", kTelv, "Calibration"},
        {"actionPluginsAccuracyTimer", kTelv, "Accuracy"},
        {"actionParamPreset", kNotImu, nullptr},
        {"actionPluginsCalibrationMagField", kNotImu, nullptr},
        {"actionPluginWMM", kNotImu, nullptr},
        {"actionFirmwareAndParametersUpdate", kNotImu, nullptr},
        {"actionOptionsRollingCompensation", kNotImu, nullptr},
        {"actionOptionsMagCalibration", kNotImu, nullptr},
        {"actionPluginsReadoutpane", kNotImu, "Readoutpane"},
        {"actionPluginsEmbedded", kNotImu, "Embedded"},
        {"actionPluginsAccuracyAngles", kNotImu, "Accuracy"},
        {"actionRunGetBit", kNotImuSolvane, nullptr},
        {"actionRunDeviceSelfTest", kNotImuSolvane, nullptr},
        {"actionPluginMagAxesAlignment", kNotImuSolvane, nullptr},
        {"actionFileEmulate", {96, 117, 98}, nullptr},
        {"actionCombineRAWIMUB_And_GPS_Data", {96, 117}, nullptr},
        {"actionConvertToRawIMUData", {117, 96, 98, 226, 216}, nullptr},
        {"actionConvertToIMRData", {117, 96, 98, 226, 216}, nullptr},
        {"actionConvertToDMRData", {117, 96, 98}, nullptr},
    };
}

// The files stay empty: their presence under the expected names is enough for the actions to show.
// A failed QVERIFY in this helper leaves the helper alone; the calling test goes on, though it is
// marked as failed.
void writePluginFiles(const AppFolder &folder)
{
    QDir(folder.path()).mkpath(QStringLiteral("plugins"));
    for (const char *name : {"Readoutpane", "Embedded", "Calibration", "Accuracy"}) {
        QFile f(folder.file(QStringLiteral("plugins/") + pluginFileName(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// Hands a fresh record to the caller's function and saves it under the name the window loads. It
// must run before the window is built, since the window takes its settings while it is
// constructed.
void writeSettings(const AppFolder &folder, const std::function<void(PParam &)> &fill)
{
    PParam p;
    fill(p);
    QVERIFY(p.save(folder.settingsFile()));
}

// A settings file holding a window's frame position and client size.
void writeWindowSettings(const AppFolder &folder, const QRect &stored)
{
    writeSettings(folder, [&](PParam &p) {
        // The four fields are signed 16-bit, so stored values have to lie within -32768 to 32767;
        // the test rows reach 30000 either way and come through the casts unchanged.
        p.setI16(ParamOffset::windowX, qint16(stored.x()));
        p.setI16(ParamOffset::windowY, qint16(stored.y()));
        p.setI16(ParamOffset::windowWidth, qint16(stored.width()));
        p.setI16(ParamOffset::windowHeight, qint16(stored.height()));
    });
}

// The settings file's image as a record.
std::unique_ptr<PParam> readSettings(const AppFolder &folder)
{
    // Nothing is checked here: a load that fails shows through the values the caller compares.
    auto p = std::make_unique<PParam>();
    p->load(folder.settingsFile());
    return p;
}

// An unreadable file gives a marker text instead of an empty array, so it cannot pass for an empty
// file and the failed comparison says what happened.
QByteArray testBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A start with "Allow auto start" on over the pseudo-terminal of a device that sends nothing by
// itself (one powered on later, or waiting for its start command), its port at the code.
void writeSerialAutoStart(const AppFolder &folder, const TestDeviceHost &device, int baudCode)
{
    writeSettings(folder, [&](PParam &p) {
        p.setU8(ParamOffset::allowAutoStart, 1);
        // Each pair is an offset in the record and the bytes to put there.
        for (const auto &field : device.linkSettings(baudCode))
            p.setBytes(field.first, field.second);
    });
}

// Another program opens the port: 0 when it could, 1 when the port was not to be had.
int probePort(const QString &port)
{
    // A separate process asks, so the answer is the one another program would get and not what
    // this process may do with a port it holds itself.
    QProcess probe;
    probe.start(QStringLiteral(TELV_PORT_PROBE), {port});
    // -1 stands for a probe that did not start or did not end within 30 seconds, so it is mistaken
    // for neither answer.
    return probe.waitForFinished(30000) ? probe.exitCode() : -1;
}

// Tells whether the operator could choose some command now. Hidden actions do not count, as they
// may be enabled without being reachable, and the fixwatch action is passed over because it is
// tied to nothing.
bool anyCommandLit(const MainWindow &w)
{
    for (QAction *a : w.form()->actions())
        if (a->isVisible() && a->isEnabled() && a->objectName() != QLatin1String("actionPluginsFixwatch"))
            return true;
    return false;
}

// Everything written to the process's standard error while it lives.
class StderrCapture
{
public:
    // Sends descriptor 2 itself to a temporary file, so output that bypasses the C library's
    // stream is caught too.
    StderrCapture()
    {
        // Text buffered before the capture goes to the real standard error and does not end up in
        // the file.
        std::fflush(stderr);
        // Keeps the real standard error reachable under a second descriptor, as the dup2 below
        // closes the first.
        m_saved = dup(2);
        m_file.open();
        dup2(m_file.handle(), 2);
    }
    // Ends the capture and returns what was written. Call it once, after the code being watched
    // has finished: it closes the saved descriptor, so there is nothing left to restore a second
    // time.
    QString text()
    {
        // Has to come before descriptor 2 is put back, or text still buffered would go to the real
        // standard error and be missing here.
        std::fflush(stderr);
        dup2(m_saved, 2);
        ::close(m_saved);
        // The writes through descriptor 2 share the file's position and left it at the end;
        // without going back to the start nothing would be read.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    // The real standard error while the capture runs; -1 before it is saved.
    int m_saved = -1;
};

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void selectorEntries();
    void startWithoutChoice();
    void startAndExit();
    void emptySkinSheet();
    void menuBarOrder();
    void initActions_data();
    void initActions();
    void everyActionOfEveryEdition();
    void windowState_data();
    void windowState();
    void maximisedSurvives();
    void unwritableSettings();
    void shortSettingsFile_data();
    void shortSettingsFile();
    void storedWindowOnScreen_data();
    void storedWindowOnScreen();
    void settingsFileThatCannotBeKeptAside();
    void writingStatus_data();
    void writingStatus();
    void writingStatusLeftAlone();
    void showInfo_data();
    void showInfo();
    void getBitStaysEnabled_data();
    void getBitStaysEnabled();
    void autoStartWithNothingListening();
    void closingDuringReplay();
    void autoStartSearchFindingNothing();
    void autoStartSearchFindingTheDevice();
    void closingDuringAutoStartSearch_data();
    void closingDuringAutoStartSearch();
    void uswCues_data();
    void uswCues();
    void idnMatching_data();
    void idnMatching();
    void updaterName_data();
    void updaterName();
    void saveAsAsksForWhatItReplaces_data();
    void saveAsAsksForWhatItReplaces();
};

void TstMainWindow::selectorEntries()
{
    ProgramTypeSelector s;
    QCOMPARE(s.windowTitle(), QStringLiteral("Select program type"));
    QCOMPARE(s.programType()->count(), 10);
    // The first entry is preselected, so confirming without a choice would start edition 117.
    QCOMPARE(s.programType()->currentIndex(), 0);
    const QStringList texts = {"TELV Pro", "RIZ UZA", "Brevant GUI", "Solvane GUI", "Tessary GUI",
                               "IMU GUI", "MRU GUI", "Ondrel GUI", "WS GUI", "Pelmar GUI"};
    // Text and edition number are checked at the same index, because the dialog hands on an index
    // and programTypeOfEntry turns it into the edition.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(s.programType()->itemText(i), texts.at(i));
        QCOMPARE(ProgramTypeSelector::programTypeOfEntry(i), kEditions.at(i));
    }
    QVERIFY(!(s.windowFlags() & Qt::WindowContextHelpButtonHint));
}

void TstMainWindow::startWithoutChoice()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // 0 is QDialog::Rejected: the selector is answered as if it had been cancelled.
    prompts.dialogResults = {0};
    QCOMPARE(runTelvdesk(*qApp), -1);
    QCOMPARE(prompts.dialogsShown, QStringList{"ProgramTypeSelector"});
    // No window came to be, so none wrote its settings on the way out.
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));
    QVERIFY(sounds.played.isEmpty());
}

void TstMainWindow::startAndExit()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // 1 is QDialog::Accepted.
    prompts.dialogResults = {1};
    // "IMU GUI" confirmed.
    prompts.onDialog = [](QDialog *d) {
        // Dialogs of another class pass untouched. Entry 5 is edition 60 in kEditions, the number
        // expected in the settings further down.
        if (auto *s = qobject_cast<ProgramTypeSelector *>(d))
            s->programType()->setCurrentIndex(5);
    };
    QString title;
    QSize size;
    QPoint pos;
    // This and the flag below start at values the checks refuse, so a timer that never found the
    // window makes the test fail.
    int type = -1;
    bool pluginsMenu = true;
    // runTelvdesk returns only after the event loop has ended, so the look at the window is queued
    // beforehand and runs once the loop turns. It copies what it needs, as the window is gone by
    // the time of the checks, and then triggers Exit, which lets runTelvdesk return.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<MainWindow *>(w)) {
                title = m->windowTitle();
                size = m->size();
                pos = m->frameGeometry().topLeft();
                type = m->kernel()->settings()->programType();
                pluginsMenu = m->form()->menuPlugins->menuAction()->isVisible();
                m->action(QStringLiteral("actionFileExit"))->trigger();
            }
    });
    QCOMPARE(runTelvdesk(*qApp), 0);
    QVERIFY2(title.endsWith(QStringLiteral(" TELV v.2.0.52.429")), qPrintable(title));
    // Cuts the title before its first " v.", which leaves the part ending in " TELV", and has
    // titleWithVersion put the version back: the result must be the same title.
    QCOMPARE(title, MainWindow::titleWithVersion(title.left(title.indexOf(QStringLiteral(" v.")))));
    // With no settings file the window opens at its minimum size in the corner of the screen.
    QCOMPARE(size, QSize(900, 550));
    QCOMPARE(pos, QPoint(0, 0));
    QCOMPARE(type, 60);
    QVERIFY(!pluginsMenu);
    // Without a skin the text views use the 10-point Courier New sheet.
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QTextEdit {font: 10pt \"Courier New\";}"));
    QVERIFY(sounds.played.contains(QStringLiteral("init.wav")));
    // The window's end writes the settings, the program type in them.
    QCOMPARE(readSettings(folder)->programType(), quint8(60));
    // The application object outlives this test, so the sheet would otherwise stay on for the
    // tests after it.
    qApp->setStyleSheet(QString());
}

void TstMainWindow::emptySkinSheet()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // An empty skin file is not the same as a missing one: startAndExit, without the file, gets
    // the built-in Courier New sheet, while here the sheet must end up empty.
    QFile skin(folder.file(QStringLiteral("configs/skin.qss")));
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.close();
    prompts.dialogResults = {0};
    // A sheet set beforehand makes the empty result meaningful: it shows that the empty skin was
    // applied and not just that nothing was there.
    qApp->setStyleSheet(QStringLiteral("QLabel {color: red;}"));
    // The start ends at the refused selector, and the skin has been applied all the same.
    QCOMPARE(runTelvdesk(*qApp), -1);
    QCOMPARE(qApp->styleSheet(), QString());
}

void TstMainWindow::menuBarOrder()
{
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(117);
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, (QStringList{"File", "Run", "Parameters", "Plugins", "Convert", "Options"}));
    // The 62 rows of shownTable and the fixwatch action.
    QCOMPARE(w.form()->actions().size(), 63);
    QCOMPARE(w.action(QStringLiteral("actionRunVistrel"))->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(w.action(QStringLiteral("actionRunStop"))->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(w.action(QStringLiteral("actionFileExit"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    // The size that the window tests expect whenever a stored size is smaller or missing.
    QCOMPARE(w.minimumSize(), QSize(900, 550));
    // The fixwatch action is in no menu and no tool bar.
    QVERIFY(w.action(QStringLiteral("actionPluginsFixwatch"))->associatedObjects().size() <= 1);
}

void TstMainWindow::initActions_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<bool>("plugins");
    // Ten editions, each with and without the plug-in files: twenty rows.
    for (int e : kEditions)
        for (bool p : {false, true})
            QTest::addRow("%d %s", e, p ? "with plug-ins" : "without plug-ins") << e << p;
}

void TstMainWindow::initActions()
{
    QFETCH(int, edition);
    QFETCH(bool, plugins);
    AppFolder folder;
    SoundRecorder sounds;
    // The files have to be there before the window is built, because the visibility is looked at
    // right after its constructor.
    if (plugins)
        writePluginFiles(folder);
    MainWindow w(edition);
    int checked = 0;
    for (const Shown &s : shownTable()) {
        QAction *a = w.action(QString::fromLatin1(s.action));
        QVERIFY2(a, s.action);
        // For example, actionRunGetBit in edition 173 is not in its list and must be hidden, while
        // actionPluginsAccuracyAngles in edition 96 is in its list and then shows only in the row
        // with plug-in files.
        bool expected = !s.never && (s.editions.isEmpty() || s.editions.contains(edition));
        if (s.plugin)
            expected = expected && plugins;
        QVERIFY2(a->isVisible() == expected, s.action);
        ++checked;
    }
    // Every action but the fixwatch one is in the table above.
    QCOMPARE(checked, 62);
    // Edition 60 loses the whole menu, whether plug-in files are present or not.
    QCOMPARE(w.form()->menuPlugins->menuAction()->isVisible(), edition != 60);
}

// Triggers each visible action that isAvailable does not claim, in every edition, and expects one
// error box and one cue for it. An action that gets a real implementation drops out of the loop as
// soon as isAvailable knows its name.
void TstMainWindow::everyActionOfEveryEdition()
{
    // One host serves all ten windows, so the checks after the loop speak for the whole run.
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(TestDeviceHost::Transport::Tcp);
    for (int edition : kEditions) {
        AppFolder folder;
        SoundRecorder sounds;
        FakePrompts prompts;
        MainWindow w(edition);
        // Aims the kernel at the test host, so that a command sent by mistake would arrive where
        // it can be seen.
        kernelfixture::useDevice(*w.kernel(), *host);
        for (QAction *a : w.form()->actions()) {
            const QString name = a->objectName();
            // Exit closes the window; the fixwatch action is tied to nothing.
            if (!a->isVisible() || name == QLatin1String("actionFileExit") ||
                name == QLatin1String("actionPluginsFixwatch") || MainWindow::isAvailable(name))
                continue;
            // Emptied before each trigger, so the counts below belong to this action alone.
            prompts.boxes.clear();
            sounds.played.clear();
            a->trigger();
            QVERIFY2(prompts.boxes.size() == 1, qPrintable(name));
            QCOMPARE(prompts.boxes.first().title, QStringLiteral("Error"));
            QCOMPARE(prompts.boxes.first().text,
                     QStringLiteral("\u201c%1\u201d is not available in this version.").arg(a->text()));
            QCOMPARE(sounds.played, QStringList{"complete-unsuccess.wav"});
            // The refused action must not stay grey, or the operator could not go on from there.
            QVERIFY2(a->isEnabled(), qPrintable(name));
        }
    }
    // qWaitFor returns as soon as a command comes in, so the negated call passes only when 300 ms
    // go by with none.
    QVERIFY(!QTest::qWaitFor([&] { return !host->commands().isEmpty(); }, 300));
    QVERIFY(!host->snapshot().hostPresent);
}

// The rows give the stored frame position and client size, and what the window should make of
// them.
void TstMainWindow::windowState_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("shown");
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on the screen") << QRect(40, 30, 950, 600) << QRect(40, 30, 950, 600);
    // The size is raised to the minimum on both sides; the position is kept.
    QTest::newRow("smaller than the minimum") << QRect(10, 20, 300, 200) << QRect(10, 20, 900, 550);
    // From x = -1400, 950 pixels of width end near -450, left of the screen: the window goes to
    // the corner of the usable area and keeps its size.
    QTest::newRow("on no screen") << QRect(-1400, 120, 950, 600) << QRect(avail.topLeft(), QSize(950, 600));
    QTest::newRow("nothing stored") << QRect(0, 0, 0, 0) << QRect(0, 0, 900, 550);
}

void TstMainWindow::windowState()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, shown);
    AppFolder folder;
    SoundRecorder sounds;
    writeWindowSettings(folder, stored);
    {
        MainWindow w(96);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Joins the frame's position with the client area's size, the same mixture the settings
        // hold.
        QCOMPARE(QRect(w.frameGeometry().topLeft(), w.size()), shown);
        // Moved and resized before the exit: the next start opens there, a negative
        // position kept through the 16-bit fields.
        w.resize(1000, 640);
        // The position is stored as it stands, although it lies off the screen; bringing a window
        // back is left to the next start, as the "on no screen" row shows.
        w.move(-1300, 70);
    }
    // Read after the block, as the file is written when the window ends.
    const auto saved = readSettings(folder);
    const PParam &p = *saved;
    QCOMPARE(p.u8(ParamOffset::windowMaximized), quint8(0));
    QCOMPARE(p.i16(ParamOffset::windowWidth), qint16(1000));
    QCOMPARE(p.i16(ParamOffset::windowHeight), qint16(640));
    QCOMPARE(p.i16(ParamOffset::windowX), qint16(-1300));
    QCOMPARE(p.i16(ParamOffset::windowY), qint16(70));
}

void TstMainWindow::maximisedSurvives()
{
    AppFolder folder;
    SoundRecorder sounds;
    // 960 x 580 lies above the minimum size, so the window has no reason to change it and the
    // values can be compared later as written.
    writeSettings(folder, [](PParam &p) {
        p.setI16(ParamOffset::windowX, 20);
        p.setI16(ParamOffset::windowY, 30);
        p.setI16(ParamOffset::windowWidth, 960);
        p.setI16(ParamOffset::windowHeight, 580);
    });
    {
        MainWindow w(117);
        w.show();
        w.setWindowState(Qt::WindowMaximized);
        // The platform may carry out the change of state later, so the test waits for it before it
        // lets the window go.
        QTRY_VERIFY(w.isMaximized());
    }
    const auto saved = readSettings(folder);
    const PParam &p = *saved;
    QCOMPARE(p.u8(ParamOffset::windowMaximized), quint8(1));
    // The normal geometry stays that of the last normal exit.
    QCOMPARE(p.i16(ParamOffset::windowWidth), qint16(960));
    QCOMPARE(p.i16(ParamOffset::windowX), qint16(20));
    {
        // The state must be there before the window is shown, so a second window is built and
        // asked without a show.
        MainWindow w(117);
        QVERIFY(w.windowState() & Qt::WindowMaximized);
    }
}

void TstMainWindow::unwritableSettings()
{
    AppFolder folder;
    SoundRecorder sounds;
    // A file where the folder should be: nothing can be written under it.
    QDir(folder.path()).rmdir(QStringLiteral("configs"));
    {
        // The inner block closes the file, which leaves a plain empty file in the folder's place.
        QFile blocker(folder.file(QStringLiteral("configs")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Started before the window is made and read after it is gone, because the failed write comes
    // at the window's end.
    StderrCapture capture;
    {
        MainWindow w(117);
    }
    const QString err = capture.text();
    QVERIFY2(err.contains(folder.settingsFile()), qPrintable(err));
}

// The rows cover a file that is too short, one that is too long, names already taken and a folder
// in the file's place.
void TstMainWindow::shortSettingsFile_data()
{
    QTest::addColumn<int>("size"); // -1: a folder by the settings file's name
    QTest::addColumn<QStringList>("earlier"); // copies kept at earlier starts, beside it
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("keptAs");
    // %1 is the settings file and %2 its size in bytes.
    const QString cut = QStringLiteral("%1 holds %2 bytes, 3072 or 2048 expected.");
    QTest::newRow("cut short") << 3000 << QStringList() << cut << "default.prm.kept";
    QTest::newRow("100 bytes") << 100 << QStringList() << cut << "default.prm.kept";
    QTest::newRow("one byte over") << 3073 << QStringList() << cut << "default.prm.kept";
    // The plain name and the one ending in 2 are both taken, so the copy gets the next free
    // number, 3.
    QTest::newRow("earlier copies stay") << 3000 << QStringList{"default.prm.kept", "default.prm.kept2"} << cut
                                         << "default.prm.kept3";
    QTest::newRow("a folder") << -1 << QStringList() << QStringLiteral("%1 is a folder, not a file.")
                              << "default.prm.kept";
}

// A settings file that cannot be used is said at the start, with the file and why, and moved
// aside under a fresh name before the close writes the settings: its bytes stay, and no copy
// kept at an earlier start is written over.
void TstMainWindow::shortSettingsFile()
{
    QFETCH(int, size);
    QFETCH(QStringList, earlier);
    QFETCH(QString, why);
    QFETCH(QString, keptAs);
    AppFolder folder;
    SoundRecorder sounds;
    // Has to exist before the window does, since the box comes up while the window is being
    // constructed.
    FakePrompts prompts;
    QByteArray old;
    if (size >= 0) {
        // A whole record of the operator's, cut or grown by a hand edit.
        PParam p;
        p.setText(ParamOffset::portName, 40, QStringLiteral("/dev/ttyUSB3"));
        p.setU8(ParamOffset::outputDataFormat, 21);
        QVERIFY(p.save(folder.settingsFile()));
        QFile f(folder.settingsFile());
        QVERIFY(f.open(QIODevice::ReadWrite));
        old = f.readAll();
        // Makes an image of exactly the row's size from the 3072 bytes saved: 3000 keeps the first
        // 3000, 3073 adds one byte of value 5.
        old = size <= old.size() ? old.left(size) : old + QByteArray(size - old.size(), '\x05');
        // The file is emptied first, so that a shorter image leaves no tail of the longer one
        // behind it.
        QVERIFY(f.resize(0) && f.write(old) == old.size());
    } else {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("configs/default.prm")));
    }
    const QString configs = folder.path() + QStringLiteral("/configs/");
    for (const QString &name : std::as_const(earlier)) {
        QFile f(configs + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Each earlier copy holds its own name as its content, which shows later whether it was
        // overwritten or swapped.
        f.write(name.toLatin1());
    }
    {
        MainWindow w(117);
        // No settings record: it stays zero but for the edition.
        const PParam *s = w.kernel()->settings();
        QCOMPARE(s->u8(ParamOffset::allowAutoStart), quint8(0));
        QCOMPARE(s->i16(ParamOffset::windowWidth), qint16(0));
        QCOMPARE(s->bytes(0, 100), QByteArray(100, '\0'));
        QCOMPARE(w.size(), QSize(900, 550));
        // One box tells the whole story: what failed, why, and where the file went.
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].title, QStringLiteral("Error"));
        // The folder's text has no %2, so the size is filled in only for the rows that have one.
        const QString reason = size >= 0 ? why.arg(folder.settingsFile()).arg(size) : why.arg(folder.settingsFile());
        const QString text = QStringLiteral("The settings cannot be loaded.\n") + reason
                             + QStringLiteral("\nThe program runs on its built-in settings.\nThe file is kept as ")
                             + configs + keptAs + QLatin1Char('.');
        QCOMPARE(prompts.boxes[0].text, text);
    }
    // The old bytes under the kept name, the earlier copies as they were, the settings written.
    if (size >= 0)
        QCOMPARE(testBytes(configs + keptAs), old);
    else
        QVERIFY(QFileInfo(configs + keptAs).isDir());
    for (const QString &name : std::as_const(earlier))
        QCOMPARE(testBytes(configs + name), name.toLatin1());
    // A full new record stands under the regular name, so the next start finds nothing to complain
    // about.
    QCOMPARE(QFileInfo(folder.settingsFile()).size(), qint64(3072));
    QCOMPARE(readSettings(folder)->programType(), quint8(117));
}

void TstMainWindow::storedWindowOnScreen_data()
{
    QTest::addColumn<QRect>("stored"); // frame position, client size
    QTest::addColumn<QRect>("shown");
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget probe;
    // Taken from the program's own screenRoom, so the expected sizes follow the screen the test
    // runs on.
    const QSize room = screenRoom(&probe);
    // The stored rectangle ends left of x = 0 and begins far below the screen, so position and
    // size are both replaced.
    QTest::newRow("30000 x 30000 at (-30000, 30000)")
        << QRect(-30000, 30000, 30000, 30000) << QRect(avail.topLeft(), room);
    // The corner (10, 10) is on the screen and stays; the size alone is cut down.
    QTest::newRow("30000 x 30000 at (10, 10)") << QRect(10, 10, 30000, 30000) << QRect(QPoint(10, 10), room);
    // Width and height are corrected separately: the one is cut to the room, the other raised to
    // 550.
    QTest::newRow("30000 wide, negative height")
        << QRect(10, 10, 30000, -200) << QRect(10, 10, room.width(), 550);
    QTest::newRow("0 x 0") << QRect(10, 10, 0, 0) << QRect(10, 10, 900, 550);
    QTest::newRow("negative sizes") << QRect(10, 10, -30000, -1) << QRect(10, 10, 900, 550);
    QTest::newRow("900 x 550 at (10, 10)") << QRect(10, 10, 900, 550) << QRect(10, 10, 900, 550);
}

// A settings file of the right size may hold any window size (damaged or edited by hand): the
// window opens within the screen and no smaller than its minimum, so its title bar and menus
// can be reached and it takes the memory of a window the screen can show; the close writes
// that size, so the next start is sound too.
void TstMainWindow::storedWindowOnScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, shown);
    AppFolder folder;
    SoundRecorder sounds;
    writeWindowSettings(folder, stored);
    {
        MainWindow w(117);
        // Checked before it is shown: shown, a window of the stored size would take gigabytes.
        QCOMPARE(w.size(), shown.size());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(QRect(w.frameGeometry().topLeft(), w.size()), shown);
        // Counts the frame and not just the client area, so the title bar has to be inside the
        // usable area as well.
        QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
    }
    const auto saved = readSettings(folder);
    const PParam &p = *saved;
    QCOMPARE(p.u8(ParamOffset::windowMaximized), quint8(0));
    // The corrected rectangle is what gets stored, not the one the file held before.
    QCOMPARE(QRect(p.i16(ParamOffset::windowX), p.i16(ParamOffset::windowY), p.i16(ParamOffset::windowWidth),
                   p.i16(ParamOffset::windowHeight)),
             shown);
}

// A settings file that can neither be used nor moved aside (its folder read-only) stays as it
// is: the box says so, and the close writes nothing over it and says why.
void TstMainWindow::settingsFileThatCannotBeKeptAside()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // 3000 bytes is neither of the two accepted lengths, so the window has to refuse the file.
    const QByteArray old(3000, '\x05');
    {
        QFile f(folder.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    // Made after the file is written, which would fail on a read-only folder, and before the
    // window, which must find the folder so. Where such a mount is not to be had the test is
    // skipped, not failed.
    testmounts::Mount mount;
    if (!mount.readOnly(folder.path() + QStringLiteral("/configs")))
        QSKIP(qPrintable(mount.error()));
    // The second half of the report, that nothing was written, comes at the window's end and goes
    // to standard error instead of a box.
    StderrCapture capture;
    {
        MainWindow w(117);
        QCOMPARE(prompts.boxes.size(), 1);
        const QString text = prompts.boxes[0].text;
        // Only the beginning and the end are compared: the reason in the brackets between them is
        // not fixed by this test.
        QVERIFY2(text.startsWith(QStringLiteral("The settings cannot be loaded.\n%1 holds 3000 bytes, 3072 or 2048 "
                                                "expected.\nThe program runs on its built-in settings.\nThe file "
                                                "cannot be kept aside (")
                                     .arg(folder.settingsFile()))
                     && text.endsWith(QStringLiteral("): it stays as it is, and the settings of this session are not "
                                                     "written to it.")),
                 qPrintable(text));
    }
    const QString err = capture.text();
    QVERIFY2(err.contains(folder.settingsFile()) && err.contains(QStringLiteral("not written")), qPrintable(err));
    QCOMPARE(testBytes(folder.settingsFile()), old);
    // Hidden files are listed too, so a leftover temporary or kept copy would show up under either
    // kind of name.
    QCOMPARE(QDir(folder.path() + QStringLiteral("/configs")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"default.prm"});
}

void TstMainWindow::writingStatus_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("maximum");
    // 12530 records at 100 a second are 125.3 s, which is 2 min 5.300 s; the bar's maximum is 600
    // s x 100 = 60000 records.
    QTest::newRow("12530 at 100 Hz of 600 s") << 12530 << 100 << 600 << false
                                              << " Writing time: 00:02:05.300 (00:10:00)" << 60000;
    QTest::newRow("replay") << 12530 << 100 << 600 << true << " Emulation time: 00:02:05.300 (00:10:00)" << 60000;
    // 250 / 50 = 5 s. A duration of 0 means no limit: no total in brackets and, with a maximum of
    // 0, no bar.
    QTest::newRow("unlimited run") << 250 << 50 << 0 << false << " Writing time: 00:00:05.000" << 0;
    // 9000000 / 100 = 90000 s, or 25 hours; the clock starts again after 24 and shows one hour.
    QTest::newRow("25 hours wrap") << 9000000 << 100 << 0 << false << " Writing time: 01:00:00.000" << 0;
    // One third of a second is cut to 333 ms, and the maximum is 10 s x 3 = 30 records.
    QTest::newRow("1 record at 3 Hz") << 1 << 3 << 10 << false << " Writing time: 00:00:00.333 (00:00:10)" << 30;
}

void TstMainWindow::writingStatus()
{
    QFETCH(int, records);
    QFETCH(int, rate);
    QFETCH(int, duration);
    QFETCH(bool, replay);
    QFETCH(QString, status);
    QFETCH(int, maximum);
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(117);
    // The bar's isVisible is true only while the window holding it is shown too.
    w.show();
    PParam *d = w.kernel()->dataParams();
    d->setU16(ParamOffset::f_out, quint16(rate));
    d->setI32(ParamOffset::runDuration, duration);
    // A reference into the kernel's own data: the fields set here are what displayWritingStatus
    // reads, with no run or device behind them.
    P_Data &c = w.kernel()->data()->currentData;
    c.runFlag = 1;
    c.replayFlag = replay ? 1 : 0;
    c.recordsWritten = quint32(records);
    w.displayWritingStatus();
    QCOMPARE(w.statusPanel()->statusLabel()->text(), status);
    QCOMPARE(w.statusPanel()->progressBar()->isVisible(), maximum > 0);
    if (maximum > 0) {
        // The bar counts records and not seconds, so its value is the record count unchanged.
        QCOMPARE(w.statusPanel()->progressBar()->value(), records);
        QCOMPARE(w.statusPanel()->progressBar()->maximum(), maximum);
    }
    // With the run over, the next call clears the text and hides the bar.
    c.runFlag = 0;
    w.displayWritingStatus();
    QCOMPARE(w.statusPanel()->statusLabel()->text(), QString());
    QVERIFY(!w.statusPanel()->progressBar()->isVisible());
}

void TstMainWindow::writingStatusLeftAlone()
{
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(117);
    PParam *d = w.kernel()->dataParams();
    P_Data &c = w.kernel()->data()->currentData;
    // A text the window would not write itself, so any change by the calls below is noticed.
    w.statusPanel()->setStatus(QStringLiteral("before"));
    c.runFlag = 1;
    // No record yet, no data rate, or hidden for the alignment progress: the text stays.
    d->setU16(ParamOffset::f_out, 100);
    c.recordsWritten = 0;
    w.displayWritingStatus();
    QCOMPARE(w.statusPanel()->statusLabel()->text(), QStringLiteral("before"));
    // A rate of 0 leaves the time without a divisor, so nothing can be worked out from the ten
    // records.
    d->setU16(ParamOffset::f_out, 0);
    c.recordsWritten = 10;
    w.displayWritingStatus();
    QCOMPARE(w.statusPanel()->statusLabel()->text(), QStringLiteral("before"));
    d->setU16(ParamOffset::f_out, 100);
    // While this is on, the end of the run does not clear the text either, unlike the end in
    // writingStatus.
    w.setWritingStatusShowingBehavior(true);
    w.displayWritingStatus();
    c.runFlag = 0;
    w.displayWritingStatus();
    QCOMPARE(w.statusPanel()->statusLabel()->text(), QStringLiteral("before"));
}

void TstMainWindow::showInfo_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cue");
    QTest::newRow("success") << true << "Done!" << "Information" << "complete-success.wav";
    QTest::newRow("failure") << false << "Cannot!" << "Error" << "complete-unsuccess.wav";
    // Without a text there is no box, so the title is left empty; the cue still tells the result.
    QTest::newRow("success, no text") << true << "" << "" << "complete-success.wav";
    QTest::newRow("failure, no text") << false << "" << "" << "complete-unsuccess.wav";
}

void TstMainWindow::showInfo()
{
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, cue);
    AppFolder folder;
    MainWindow w(117);
    // Made after the window, so that nothing but the cue of showInfo can be in the list.
    SoundRecorder sounds;
    FakePrompts prompts;
    w.showInfo(ok, text);
    QCOMPARE(sounds.played, QStringList{cue});
    QCOMPARE(prompts.boxes.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(prompts.boxes.first().title, title);
        QCOMPARE(prompts.boxes.first().text, text);
        QCOMPARE(prompts.boxes.first().buttons, QStringList{"OK"});
        QVERIFY(prompts.boxes.first().hasIcon);
    }
}

void TstMainWindow::getBitStaysEnabled_data()
{
    QTest::addColumn<int>("requestMode");
    QTest::newRow("continuous") << 0;
    QTest::newRow("on request") << 1;
}

void TstMainWindow::getBitStaysEnabled()
{
    QFETCH(int, requestMode);
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(117);
    // Set on the live settings, since enableActions has to look at the mode at the moment it is
    // called.
    w.kernel()->settings()->setU8(ParamOffset::outputMode, quint8(requestMode));
    w.enableActions(false);
    // With the commands off, this one stays on in request mode and goes grey with the rest in
    // continuous mode.
    QCOMPARE(w.action(QStringLiteral("actionRunGetBit"))->isEnabled(), requestMode == 1);
    QVERIFY(!w.action(QStringLiteral("actionRunStop"))->isEnabled());
    QVERIFY(!w.action(QStringLiteral("actionFileExit"))->isEnabled());
    QVERIFY(!w.action(QStringLiteral("actionOptionsTest"))->isEnabled());
    // F7 does nothing while the commands are off.
    FakePrompts prompts;
    w.action(QStringLiteral("actionRunStop"))->trigger();
    QCOMPARE(prompts.boxes.size(), 0);
    w.enableActions(true);
    // Hidden actions are left out: which ones show depends on the edition and not on
    // enableActions.
    for (QAction *a : w.form()->actions())
        QVERIFY2(!a->isVisible() || a->isEnabled(), qPrintable(a->objectName()));
}

void TstMainWindow::autoStartWithNothingListening()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // A local port that nothing listens on, so the connection is refused; 0 would mean that none
    // was found.
    const quint16 port = kernelfixture::closedPort();
    QVERIFY(port != 0);
    writeSettings(folder, [&](PParam &p) {
        p.setU8(ParamOffset::allowAutoStart, 1);
        p.setU8(ParamOffset::useTcp, 1);
        // The loopback address, most significant byte first. The length is given because the bytes
        // include zeros, at the first of which the literal would otherwise end.
        p.setBytes(ParamOffset::ipAddress, QByteArray("\x7f\x00\x00\x01", 4));
        p.setU16(ParamOffset::mb_IMU_Port, 1);
        p.setU16(ParamOffset::tcpPort, port);
    });
    MainWindow w(117);
    // The start runs in the event loop, so the test waits until the failed attempt has given the
    // commands back.
    QTRY_VERIFY_WITH_TIMEOUT(w.action(QStringLiteral("actionRunStop"))->isEnabled(), 10000);
    for (QAction *a : w.form()->actions())
        QVERIFY2(!a->isVisible() || a->isEnabled(), qPrintable(a->objectName()));
    // Nobody asked for this start by hand, so its failure puts no box in the operator's way.
    QCOMPARE(prompts.boxes.size(), 0);
}

void TstMainWindow::closingDuringReplay()
{
    AppFolder folder;
    SoundRecorder sounds;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(TestDeviceHost::Transport::Tcp);
    // A slow recording of ten minutes: only an ended replay lets the close return at once.
    const QString base = folder.file(QStringLiteral("slow"));
    QVERIFY(writeRecording(base, 1, 600));
    QElapsedTimer clock;
    {
        MainWindow w(117);
        // Lets the last check see whether the replay or the close sent something to a device.
        kernelfixture::useDevice(*w.kernel(), *host);
        w.kernel()->emulator()->startEmulation(base + QStringLiteral(".bin"));
        QTRY_VERIFY(w.kernel()->emulator()->isRunning());
        // Waits for the first packet to be decoded, so the close comes in the middle of a replay
        // and not before it.
        QTRY_VERIFY(w.kernel()->data()->viewCopy().current.packetCount > 0);
        clock.start();
        w.close();
        // Asked straight after close and without waiting: the replay must have ended before close
        // returns.
        QVERIFY(!w.kernel()->emulator()->isRunning());
        QVERIFY(!w.kernel()->emulator()->isReplaying());
    }
    // Far inside the recording's ten minutes, with room for a slow or loaded machine.
    QVERIFY2(clock.elapsed() < 60000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!QTest::qWaitFor([&] { return !host->commands().isEmpty(); }, 300));
}

// The line-rate search at every rate, each listened to briefly: it says what it tries and how
// it ended in the status strip, keeps the menus grey to its end, and leaves the port to other
// programs.
void TstMainWindow::autoStartSearchFindingNothing()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Pty);
    const QString port = device->slaveName();
    // Code 7 is 115200 baud, the rate the search has to begin with and to leave in the settings.
    writeSerialAutoStart(folder, *device, 7);
    // RIZ UZA: 7, then 1 to 9.
    MainWindow w(96);
    // The bounds are shortened before the event loop runs again, so the search already uses them:
    // ten tries of 200 ms come to about 2 s of listening.
    w.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    w.kernel()->setListenBound(200);
    QStringList shown;
    bool lit = false;
    // After the window's own tie: what the strip says at each try.
    connect(w.kernel(), &PKernel::autoStartBaudRateTry, &w, [&] {
        shown << w.statusPanel()->statusLabel()->text();
        lit = lit || anyCommandLit(w);
    });
    QTRY_VERIFY_WITH_TIMEOUT(w.action(QStringLiteral("actionRunStop"))->isEnabled(), 60000);
    QStringList tried;
    int n = 0;
    // The operator's code 7 comes first and then codes 1 to 9 in order, which makes ten tries,
    // with 115200 among them twice.
    for (int baud : {115200, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400, 460800})
        tried << QStringLiteral("Looking for a device on %1: %2 baud, %3 of 10").arg(port).arg(baud).arg(++n);
    QCOMPARE(shown, tried);
    QVERIFY(!lit);
    QCOMPARE(w.statusPanel()->statusLabel()->text(), QStringLiteral("No device found on %1").arg(port));
    QCOMPARE(prompts.boxes.size(), 0);
    // The rates tried leave no trace: the operator's code is back.
    QCOMPARE(int(w.kernel()->settings()->u8(ParamOffset::portBaudCode)), 7);
    QVERIFY(!w.kernel()->isDeviceBusy());
    // Asked from outside, as a port still held here would keep other programs off it.
    QCOMPARE(probePort(port), 0);
}

// A device that streams by itself at another rate than the operator's: found at its own, whose
// code the settings keep; the strip's search line goes with the run it found.
void TstMainWindow::autoStartSearchFindingTheDevice()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Pty);
    // Set up before the window exists, so the device is already sending when the search opens the
    // port.
    device->configure([](TestDeviceEngine &e) {
        // Code 2 is 9600 baud, while the settings written below say 7.
        e.setLineRateCode(2);
        e.setLineMismatchNoise(true);
        e.setOutputRate(100);
        e.setAutoStart(13);
    });
    writeSerialAutoStart(folder, *device, 7);
    {
        MainWindow w(117);
        w.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
        w.kernel()->setListenBound(500);
        int tries = 0;
        connect(w.kernel(), &PKernel::autoStartBaudRateTry, &w, [&] { ++tries; });
        // The run's tab opens once the device has been found, which makes it the sign that the
        // search is over.
        QTRY_VERIFY_WITH_TIMEOUT(w.tabs()->findTab(Tabs::RunVistrel) >= 0, 30000);
        // Code 7, then 1, then 2, where the device answers.
        QCOMPARE(tries, 3);
        QCOMPARE(int(w.kernel()->settings()->u8(ParamOffset::portBaudCode)), 2);
        QVERIFY(!w.statusPanel()->statusLabel()->text().startsWith(QStringLiteral("Looking for a device")));
        QCOMPARE(prompts.boxes.size(), 0);
        w.close();
    }
    // The rate found is stored with the settings at the window's end, so the next start tries it
    // first.
    QCOMPARE(int(readSettings(folder)->u8(ParamOffset::portBaudCode)), 2);
}

void TstMainWindow::closingDuringAutoStartSearch_data()
{
    QTest::addColumn<bool>("listening");
    // The two rows close the window at different points of the same try: while its port is still
    // being opened, and once the search is listening on it.
    QTest::newRow("opening the port at the second rate") << false;
    QTest::newRow("listening at the second rate") << true;
}

// The window closed while the search tries another rate than the operator's: the settings file
// keeps the operator's.
void TstMainWindow::closingDuringAutoStartSearch()
{
    QFETCH(bool, listening);
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Pty);
    writeSerialAutoStart(folder, *device, 7);
    {
        // TELV Pro: 7, then 1 to 15; 4800 baud second.
        MainWindow w(117);
        w.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
        int attempt = 0;
        bool closed = false;
        bool closedInOpen = false;
        connect(w.kernel(), &PKernel::autoStartBaudRateTry, &w, [&](int a) {
            attempt = a;
            // The first turn of the event loop after the try began lies inside its port's open.
            if (a == 2 && !listening)
                QTimer::singleShot(0, &w, [&] {
                    // Confirms that the close really falls inside the open; otherwise the row
                    // would pass without having tested its case.
                    closedInOpen = w.kernel()->openRefusal().contains(QLatin1String("being opened"));
                    w.close();
                    closed = true;
                });
        });
        if (listening) {
            // An armed step during the second try means the port is open and the search is waiting
            // for data.
            QTRY_VERIFY_WITH_TIMEOUT(attempt == 2 && w.kernel()->isStepArmed(), 20000);
            // The search puts the code it is trying into the live settings, 1 for 4800 baud, which
            // is why a close at this point could store the wrong one.
            QCOMPARE(int(w.kernel()->settings()->u8(ParamOffset::portBaudCode)), 1);
            w.close();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(closed, 20000);
            QVERIFY(closedInOpen);
        }
        // Put back by the close itself, before the settings are written.
        QCOMPARE(int(w.kernel()->settings()->u8(ParamOffset::portBaudCode)), 7);
        // Nothing more is tried.
        QTRY_VERIFY(!w.kernel()->isDeviceBusy());
        QVERIFY(!w.kernel()->isAutoStartBaudRateSearching());
        // Still the second try: the closed window's search did not move on to a third.
        QCOMPARE(attempt, 2);
    }
    QCOMPARE(int(readSettings(folder)->u8(ParamOffset::portBaudCode)), 7);
}

void TstMainWindow::uswCues_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("cue");
    // A cue is chosen by the bits set: those of the low byte tested here mean a failure, those of
    // the high byte a warning.
    QTest::newRow("0x0001 failure") << 0x0001 << "usw-error-failure.wav";
    QTest::newRow("0x0040 failure") << 0x0040 << "usw-error-failure.wav";
    QTest::newRow("0x0100 warning") << 0x0100 << "usw-error-warning.wav";
    QTest::newRow("0x4000 warning") << 0x4000 << "usw-error-warning.wav";
    // Both kinds are set, and the failure's cue plays alone.
    QTest::newRow("0x0101 failure only") << 0x0101 << "usw-error-failure.wav";
    // The top bit of each byte, here and in the next two rows, belongs to neither kind and stays
    // silent.
    QTest::newRow("0x0080 nothing") << 0x0080 << "";
    QTest::newRow("0x8000 nothing") << 0x8000 << "";
    QTest::newRow("0x8080 nothing") << 0x8080 << "";
    // Bit 16 lies outside the 16-bit word, so it must not count as a warning.
    QTest::newRow("high bits beyond the word") << 0x10000 << "";
}

void TstMainWindow::uswCues()
{
    QFETCH(int, word);
    QFETCH(QString, cue);
    AppFolder folder;
    SoundRecorder sounds;
    playUswErrorSound(word);
    QCOMPARE(sounds.played, cue.isEmpty() ? QStringList() : QStringList{cue});
}

void TstMainWindow::idnMatching_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("matching");
    // Both are eight bytes long, the length of a full serial number in these rows.
    const QByteArray zero(8, '\0'), ff(8, '\xFF');
    const QByteArray sn = QByteArray("SN000042");
    QTest::newRow("equal") << sn << sn << true;
    QTest::newRow("different") << sn << QByteArray("SN000043") << false;
    // A device whose number is all 0xFF or all zero matches any record that has a number of its
    // own.
    QTest::newRow("device all 0xFF") << ff << sn << true;
    QTest::newRow("device all zero") << zero << sn << true;
    QTest::newRow("record all zero") << sn << zero << false;
    // Equal bytes are not enough: a record without a number matches nothing, so the record has to
    // be looked at before the two are compared.
    QTest::newRow("both zero") << zero << zero << false;
    QTest::newRow("0xFF device, zero record") << ff << zero << false;
    // Four bytes against eight: a number of another length does not match.
    QTest::newRow("short device") << QByteArray("SN42") << sn << false;
    // The explicit length keeps the padding zeros, which the literal alone would lose.
    QTest::newRow("shorter name padded") << QByteArray("AB\0\0\0\0\0\0", 8) << QByteArray("AB\0\0\0\0\0\0", 8) << true;
}

void TstMainWindow::idnMatching()
{
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, record);
    QFETCH(bool, matching);
    QCOMPARE(MainWindow::isIdnMatching(device, record), matching);
}

void TstMainWindow::updaterName_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("Brevant") << 98 << "Brevant_fw_v1.2" << true;
    // Edition 98 takes its own prefix and refuses the general "Device" one, which editions 117 and
    // 96 accept.
    QTest::newRow("Brevant, device name") << 98 << "Device_fw_v1.2" << false;
    QTest::newRow("Solvane") << 173 << "Solvane_fw_v3" << true;
    QTest::newRow("TELV, device") << 117 << "Device_fw_v3" << true;
    QTest::newRow("TELV, Solvane") << 117 << "Solvane_fw_v3" << true;
    QTest::newRow("INS") << 96 << "Device_fw_v3" << true;
    // The prefix is compared with regard to case.
    QTest::newRow("INS, lower case") << 96 << "device_fw_v3" << false;
}

void TstMainWindow::updaterName()
{
    QFETCH(int, edition);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(edition);
    QCOMPARE(w.isUpdaterProgramName(name), ok);
}

void TstMainWindow::saveAsAsksForWhatItReplaces_data()
{
    QTest::addColumn<QString>("typed");      // in the data folder, as the dialog gives it
    QTest::addColumn<QStringList>("present"); // files there before
    QTest::addColumn<QString>("answer");      // to a question, if one comes
    QTest::addColumn<QString>("question");    // the files it names; empty: none asked
    QTest::addColumn<QString>("base");        // the record base name chosen; empty: none
    // Only ".bin" is taken off a typed name. Cutting at the last dot would turn "site.day2" into
    // "site" and run over the recording of that name.
    QTest::newRow("site.day2 beside a recording site.bin")
        << "site.day2" << QStringList{"site.bin", "site.prm"} << "" << "" << "site.day2";
    QTest::newRow("day1.rec beside a recording day1.bin")
        << "day1.rec" << QStringList{"day1.bin", "day1.prm"} << "" << "" << "day1.rec";
    QTest::newRow(".bin typed: dropped") << "test.bin" << QStringList() << "" << "" << "test";
    // The typed file exists, so the file dialog has already asked about it, and its parameter file
    // goes with it without a second question.
    QTest::newRow("the recording the dialog asked about")
        << "day1.bin" << QStringList{"day1.bin", "day1.prm"} << "" << "" << "day1";
    // There is no day1.bin, so the dialog had nothing to ask, yet a run would replace day1.prm.
    // Answering No leaves the name as it was.
    QTest::newRow("a parameter file alone, kept")
        << "day1.bin" << QStringList{"day1.prm"} << "No" << "day1.prm" << "";
    // The dialog looked for a file called "site.day2" and found none, while the run would write
    // "site.day2.bin" and its companions, so the question falls to the window.
    QTest::newRow("a dotted name's recording, kept")
        << "site.day2" << QStringList{"site.day2.bin", "site.day2.prm"} << "No" << "site.day2.bin site.day2.prm" << "";
    QTest::newRow("a dotted name's recording, replaced")
        << "site.day2" << QStringList{"site.day2.bin", "site.day2.dat"} << "Yes" << "site.day2.bin site.day2.dat"
        << "site.day2";
}

// The run's files are named by the whole name typed (a ".bin" only dropped), and any of them
// the dialog did not ask about is named in a question before a run may replace it.
void TstMainWindow::saveAsAsksForWhatItReplaces()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, present);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, base);
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow w(117);
    FakePrompts prompts;
    prompts.answer = answer;
    const QString data = w.dataFolder();
    QVERIFY(QDir().mkpath(data));
    for (const QString &name : present) {
        QFile f(data + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("recorded");
    }
    // Kept for the rows answered No, where the name chosen earlier has to stay.
    const QString before = w.kernel()->data()->recordBaseName;
    prompts.fileNames = {data + typed};
    w.action(QStringLiteral("actionFileSaveAs"))->trigger();
    if (question.isEmpty()) {
        QCOMPARE(prompts.texts(), QStringList());
    } else {
        QCOMPARE(prompts.boxes.size(), 1);
        // The box shows paths in the platform's own form, so the expected ones are converted
        // before the search.
        for (const QString &name : question.split(QLatin1Char(' ')))
            QVERIFY2(prompts.boxes.first().text.contains(QDir::toNativeSeparators(data + name)),
                     qPrintable(prompts.boxes.first().text));
        // Pressing Enter without reading must not give up a recording.
        QCOMPARE(prompts.boxes.first().defaultButton, QStringLiteral("No"));
    }
    const QString chosen = base.isEmpty() ? before : QFileInfo(data + base).absoluteFilePath();
    QCOMPARE(w.kernel()->data()->recordBaseName, chosen);
    // Choosing a name writes nothing.
    for (const QString &name : present)
        QCOMPARE(QFileInfo(data + name).size(), qint64(8));
}

// Makes the one application object that the tests share and hand to runTelvdesk. The include below
// is needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
