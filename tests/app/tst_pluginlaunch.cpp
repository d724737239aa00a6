// The Plugins menu's libraries and the updater: stand-in libraries in the test's own
// application folder log each call (order and values), a library without one entry, a file
// that is no library, the program's own modules, and stand-in updater programs.

#include "app/mainwindow.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "standin_paths.h"
#include "tests/app/appfixture.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using namespace appfixture;

namespace {

// The field's width is the distance from its offset to that of runDuration, so it holds only while
// runDuration comes directly after portName in the layout.
constexpr int kPortNameBytes = ParamOffset::runDuration - ParamOffset::portName;

// Puts a copy of a library into the folder's plugins directory as "<as>.so". QFile::copy does not
// overwrite, so a second install under the same name in one folder returns false.
bool install(const AppFolder &folder, const QString &library, const QString &as)
{
    QDir(folder.path()).mkpath(QStringLiteral("plugins"));
    return QFile::copy(library, folder.file(QStringLiteral("plugins/") + as + QStringLiteral(".so")));
}

// Returns true only when every byte was written and the permissions were set; a short write counts
// as a failure. The directory must exist already.
bool writeFile(const QString &name, const QByteArray &bytes, bool executable)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    // Closing flushes the data, and it has to come before the file is run: Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    // This set replaces the file's permissions rather than adding to them, so without the
    // executable flag nobody has execute permission.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    return f.setPermissions(p);
}

// Settings of a program type with a port, a baud code and a position.
void prepareSettings(MainWindow &w, int baudCode)
{
    PParam *s = w.kernel()->settings();
    s->setText(ParamOffset::portName, kPortNameBytes, QStringLiteral("ttyUSB3"));
    s->setU8(ParamOffset::portBaudCode, quint8(baudCode));
    // These four values are exact in binary floating point, so the three-decimal texts expected in
    // the log, such as 55.750 and 2026.500, involve no rounding.
    s->setF32(ParamOffset::Latitude, 55.75f);
    s->setF32(ParamOffset::Longitude, 37.625f);
    s->setF32(ParamOffset::Altitude, 150.5f);
    s->setF32(ParamOffset::Mdec_date, 2026.5f);
}

// What a launch test needs around its window. The tests create it before the MainWindow, so the
// window is destroyed first and the log variable is still set while it goes.
struct Host
{
    AppFolder folder;
    FakePrompts prompts;
    SoundRecorder sounds;
    // Built from folder, which must therefore stay declared above it: members are initialised in
    // declaration order.
    QString log = folder.file(QStringLiteral("calls.log"));

    Host() { qputenv("TELV_STANDIN_LOG", log.toLocal8Bit()); }
    ~Host() { qunsetenv("TELV_STANDIN_LOG"); }
    QStringList calls() const
    {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        // The newline that ends the last line leaves an empty string after the split: "a\nb\n"
        // gives "a", "b" and "", of which two remain.
        lines.removeAll(QString());
        return lines;
    }
    // A QVERIFY that fails here marks the test as failed but returns from this helper only; the
    // calling test goes on.
    void installAll()
    {
        QVERIFY(install(folder, TELV_STANDIN_EMBEDDED, "Embedded"));
        QVERIFY(install(folder, TELV_STANDIN_ACCURACY, "Accuracy"));
        QVERIFY(install(folder, TELV_STANDIN_READOUTPANE, "Readoutpane"));
        QVERIFY(install(folder, TELV_STANDIN_CALIBRATION, "Calibration"));
    }
};

} // namespace

class TstPluginLaunch : public QObject
{
    Q_OBJECT

private slots:
    void libraryCalls_data();
    void libraryCalls();
    void valuesKeptBetweenCommands();
    void missingEntrySkipped();
    void notALibrary();
    void ownModules();
    void updater_data();
    void updater();
    void updaterCancelled();
    void portLeftFree_data();
    void portLeftFree();
};

void TstPluginLaunch::libraryCalls_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<QString>("action");
    // The complete log expected for the row, compared line by line, so an extra, missing or
    // reordered call fails it.
    QTest::addColumn<QStringList>("calls");
    const QStringList embeddedSetters = {"Embedded SetSerialName ttyUSB3",   "Embedded SetSerialBaudRate %1",
                                         "Embedded SetAccumulationTime 10", "Embedded SetLatitude 55.750",
                                         "Embedded SetLongitude 37.625",    "Embedded SetAltitude 150.500",
                                         "Embedded SetMdecDate 2026.500"};
    // Builds the nine lines of one Embedded command: the program type, the seven setters in the
    // order listed, then Exec, which repeats the type, port and baud rate it was left with. Only
    // the baud line holds a %1, so only that one is filled in.
    auto embedded = [&](int type, const char *baud) {
        QStringList c{QStringLiteral("Embedded SetProgramType %1").arg(type)};
        for (const QString &s : embeddedSetters)
            c << (s.contains(QLatin1String("%1")) ? s.arg(QLatin1String(baud)) : s);
        c << QStringLiteral("Embedded Exec type=%1 port=ttyUSB3 baud=%2").arg(type).arg(QLatin1String(baud));
        return c;
    };
    // The family's editions reach the field calibration as 222; code 0 is 115200 bit/s.
    QTest::newRow("Embedded, MRU") << 215 << 0 << "actionPluginsEmbedded" << embedded(222, "115200");
    QTest::newRow("Embedded, INS") << 96 << 0 << "actionPluginsEmbedded" << embedded(222, "115200");
    QTest::newRow("Embedded, TELV") << 117 << 0 << "actionPluginsEmbedded" << embedded(117, "115200");
    QTest::newRow("Embedded, Tessary") << 222 << 0 << "actionPluginsEmbedded" << embedded(222, "115200");
    // Code 99 is expected to end at 115200, just as code 0 does.
    QTest::newRow("Embedded, baud code above 15") << 117 << 99 << "actionPluginsEmbedded" << embedded(117, "115200");
    QTest::newRow("Accuracy angles, MRU unchanged")
        << 215 << 0 << "actionPluginsAccuracyAngles"
        << QStringList{"Accuracy SetProgramType 215", "Accuracy ExecAngles type=215 port= baud=0"};
    QTest::newRow("Accuracy timer") << 117 << 0 << "actionPluginsAccuracyTimer"
                                    << QStringList{"Accuracy SetSerialName ttyUSB3", "Accuracy SetSerialBaudRate 115200",
                                                   "Accuracy ExecTimer type=-1 port=ttyUSB3 baud=115200"};
    QTest::newRow("Readoutpane") << 117 << 0 << "actionPluginsReadoutpane"
                                 << QStringList{"Readoutpane Exec type=-1 port= baud=0"};
    // Each pair is a menu action and the library entry it must reach. The entry also serves as the
    // row's name and as part of the expected line.
    const char *calibration[][2] = {{"actionPluginsCalibrationOnOpticalDividingHead", "ExecOptDivHead"},
                                    {"actionPluginsCalibrationOnRotateTable", "ExecRotTable"},
                                    {"actionPluginsCalibrationOnTestingArea", "ExecTestArea"},
                                    {"actionPluginsCalibrationInHelmholtsCoils", "ExecHelmholtsCoils"},
                                    {"actionPluginsCalibrationAccField", "ExecAccField"}};
    for (const auto &c : calibration)
        QTest::newRow(c[1]) << 117 << 0 << c[0]
                            << QStringList{QStringLiteral("Calibration %1 type=-1 port= baud=0").arg(QLatin1String(c[1]))};
}

void TstPluginLaunch::libraryCalls()
{
    QFETCH(int, programType);
    QFETCH(int, baudCode);
    QFETCH(QString, action);
    QFETCH(QStringList, calls);
    Host host;
    host.installAll();
    MainWindow window(programType);
    // The settings belong to the window's kernel, so they can be filled in only once the window
    // exists, and must be before the action reads them.
    prepareSettings(window, baudCode);
    window.triggerAction(action);
    QCOMPARE(host.calls(), calls);
    QVERIFY(window.action(action)->isEnabled());
    QVERIFY(host.prompts.boxes.isEmpty());
}

// The library stays loaded: what the angles command stored is there for the timer command.
void TstPluginLaunch::valuesKeptBetweenCommands()
{
    Host host;
    host.installAll();
    MainWindow window(215);
    prepareSettings(window, 0);
    window.triggerAction(QStringLiteral("actionPluginsAccuracyAngles"));
    window.triggerAction(QStringLiteral("actionPluginsAccuracyTimer"));
    // Run alone, the timer command logs type=-1, as its row in libraryCalls_data shows. The 215
    // can come only from the angles command before it, while port and baud come from the timer's
    // own setters.
    QCOMPARE(host.calls().last(), QStringLiteral("Accuracy ExecTimer type=215 port=ttyUSB3 baud=115200"));
}

void TstPluginLaunch::missingEntrySkipped()
{
    Host host;
    // The partial library goes in under the usual name, so the window looks it up like the full
    // one.
    QVERIFY(install(host.folder, TELV_STANDIN_EMBEDDED_PARTIAL, "Embedded"));
    MainWindow window(117);
    prepareSettings(window, 0);
    window.triggerAction(QStringLiteral("actionPluginsEmbedded"));
    const QStringList calls = host.calls();
    // The full library logs nine lines for this command; without SetAccumulationTime eight remain,
    // and Exec must still be the last of them.
    QCOMPARE(calls.size(), 8);
    QCOMPARE(calls.first(), QStringLiteral("Embedded SetProgramType 117"));
    QVERIFY(!calls.join('\n').contains(QStringLiteral("SetAccumulationTime")));
    QVERIFY(calls.last().startsWith(QStringLiteral("Embedded Exec")));
}

void TstPluginLaunch::notALibrary()
{
    Host host;
    QDir(host.folder.path()).mkpath(QStringLiteral("plugins"));
    // The file has execute permission, so it is the content that keeps it from loading. The
    // directory is made by hand above because install() is not used here.
    QVERIFY(writeFile(host.folder.file("plugins/Embedded.so"), "not a library", true));
    MainWindow window(117);
    // Nor a library missing altogether.
    window.triggerAction(QStringLiteral("actionPluginsEmbedded"));
    // Accuracy was never put into this folder, so this command finds no file at all.
    window.triggerAction(QStringLiteral("actionPluginsAccuracyAngles"));
    QVERIFY(host.calls().isEmpty());
    QVERIFY(host.prompts.boxes.isEmpty());
    QVERIFY(window.action(QStringLiteral("actionPluginsEmbedded"))->isEnabled());
}

// The program's own modules open their windows modally; closing each returns the command. A
// module without an entry yet is called without harm.
void TstPluginLaunch::ownModules()
{
    Host host;
    int windows = 0;
    // Counts which of the three entries the built modules really export, so the number of windows
    // expected below follows the modules instead of being fixed.
    for (const auto &entry : {std::pair<const char *, const char *>{TELV_MODULE_EMBEDDED, "Exec"},
                              {TELV_MODULE_ACCURACY, "ExecAngles"},
                              {TELV_MODULE_ACCURACY, "ExecTimer"}}) {
        QLibrary module(QString::fromLatin1(entry.first));
        // resolve() loads the module when needed and gives null for an entry it does not have; the
        // comparison adds 1 or 0.
        windows += module.resolve(entry.second) != nullptr;
    }
    QVERIFY(install(host.folder, TELV_MODULE_EMBEDDED, "Embedded"));
    QVERIFY(install(host.folder, TELV_MODULE_ACCURACY, "Accuracy"));
    MainWindow window(117);
    prepareSettings(window, 0);
    QStringList shown;
    // A modal window keeps triggerAction from returning, so the test cannot close it in sequence.
    // The timer still fires in the modal window's own event loop and closes it from there.
    QTimer closer;
    closer.setInterval(20);
    // The lambda writes to shown by reference; shown is declared before closer and so outlives it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            shown << modal->metaObject()->className();
            modal->close();
        }
    });
    closer.start();
    for (const char *action : {"actionPluginsEmbedded", "actionPluginsAccuracyAngles", "actionPluginsAccuracyTimer"})
        window.triggerAction(QString::fromLatin1(action));
    closer.stop();
    // One window for each exported entry. A window that stayed open after close() would be listed
    // again at the next tick and upset the count.
    QCOMPARE(shown.size(), windows);
    QVERIFY(window.action(QStringLiteral("actionPluginsEmbedded"))->isEnabled());
}

void TstPluginLaunch::updater_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // An empty message means the program must run; otherwise this is the exact text of the single
    // error box.
    QTest::addColumn<QString>("message");
    QTest::newRow("INS, Device_fw_v") << 96 << "Device_fw_v2_test" << "script" << QString();
    QTest::newRow("INS, with a suffix") << 96 << "Device_fw_v2.1.run" << "script" << QString();
    QTest::newRow("TELV, Solvane_fw_v") << 117 << "Solvane_fw_v1" << "script" << QString();
    QTest::newRow("Solvane refuses Device_fw_v")
        << 173 << "Device_fw_v2_test" << "script"
        << "\"Device_fw_v2_test\" is unrecognized program name!\n"
           "You have to use \"Solvane_fw_vX_X_X_X_and_prm_updating\" program!";
    // The message quotes the name without its last suffix only: "Device_fw_v2.1.run" becomes
    // "Device_fw_v2.1". The "cannot start" row below expects the full file name instead.
    QTest::newRow("Brevant refuses Device_fw_v")
        << 98 << "Device_fw_v2.1.run" << "script"
        << "\"Device_fw_v2.1\" is unrecognized program name!\n"
           "You have to use \"Brevant_fw_vX_X_X_X_and_prm_updating\" program!";
    QTest::newRow("the name test is case-sensitive")
        << 96 << "device_fw_v2" << "script" << "\"device_fw_v2\" is unrecognized program name!";
    QTest::newRow("no execute permission") << 96 << "Device_fw_v4" << "plain"
                                           << "\"Device_fw_v4\" is not executable program!";
    // The name and the permission both pass, so the failure comes from starting the program: its
    // bytes are neither a script nor a loadable binary.
    QTest::newRow("cannot start") << 96 << "Device_fw_v5.bin" << "garbage"
                                  << "Unable to start program! \"Device_fw_v5.bin\"";
}

void TstPluginLaunch::updater()
{
    QFETCH(int, programType);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Host host;
    const QString program = host.folder.file(name);
    const QString args = host.folder.file("updater.args");
    // The updater records its arguments and, last, that it ended.
    const QByteArray script = "#!/bin/sh\necho \"$@\" > \"" + args.toLocal8Bit() + "\"\nsleep 0.2\necho ended >> \"" +
                              args.toLocal8Bit() + "\"\n";
    if (kind == "script")
        QVERIFY(writeFile(program, script, true));
    else if (kind == "plain")
        QVERIFY(writeFile(program, script, false));
    else
        QVERIFY(writeFile(program, QByteArray(64, '\x7f'), true));
    MainWindow window(programType);
    prepareSettings(window, 0);
    // Queued before the action is triggered, because the file prompt is answered while
    // triggerAction runs.
    host.prompts.fileNames << program;
    window.triggerAction(QStringLiteral("actionFirmwareAndParametersUpdate"));
    QCOMPARE(host.prompts.fileCaptions, QStringList{"Open file"});
    QCOMPARE(host.prompts.filePaths.first(), window.appFolder());
    QVERIFY(window.action(QStringLiteral("actionFirmwareAndParametersUpdate"))->isEnabled());
    if (message.isEmpty()) {
        QVERIFY(host.prompts.boxes.isEmpty());
        QFile f(args);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Read as soon as triggerAction has returned. The script writes "ended" only after
        // sleeping 0.2 s, so finding it shows that the command waited for the program to finish.
        QCOMPARE(QString::fromLatin1(f.readAll()), QStringLiteral("-p ttyUSB3 -b 115200\nended\n"));
        return;
    }
    QCOMPARE(host.prompts.texts(), QStringList{message});
    QCOMPARE(host.prompts.boxes[0].title, QStringLiteral("Error"));
    // The script creates this file as its first step, so its absence shows that the program never
    // ran.
    QVERIFY(!QFile::exists(args));
}

void TstPluginLaunch::updaterCancelled()
{
    Host host;
    // No file name is queued in this test, so the prompt has no program to hand back.
    MainWindow window(96);
    window.triggerAction(QStringLiteral("actionFirmwareAndParametersUpdate"));
    QVERIFY(host.prompts.boxes.isEmpty());
    QVERIFY(host.sounds.played.size() <= 1);
    QVERIFY(window.action(QStringLiteral("actionFirmwareAndParametersUpdate"))->isEnabled());
}

void TstPluginLaunch::portLeftFree_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Embedded") << "actionPluginsEmbedded";
    QTest::newRow("Accuracy timer") << "actionPluginsAccuracyTimer";
    QTest::newRow("updater") << "actionFirmwareAndParametersUpdate";
}

// A link of the window's own left open by a command that is over, idle: a library or the
// updater, which open the port themselves, find it free (another program opens it meanwhile).
void TstPluginLaunch::portLeftFree()
{
    QFETCH(QString, action);
    Host host;
    host.installAll();
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Pty);
    MainWindow window(117);
    PKernel *k = window.kernel();
    k->setSettleBound(kernelfixture::kShortSettleMs);
    kernelfixture::useDevice(*k, *device);
    const QString port = device->slaveName();
    // Opens the window's own link on the pseudo-terminal; this is the link the command must have
    // let go by the time the port is probed.
    QVERIFY(k->openDevice());
    // The probe tells a port held from a free one.
    QProcess held;
    held.start(QStringLiteral(TELV_PORT_PROBE), {port});
    QVERIFY(held.waitForFinished(30000));
    // Exit code 1 means held. Checking it first gives the later 0 its meaning: the probe does
    // notice the window's link.
    QCOMPARE(held.exitCode(), 1);

    qputenv("TELV_STANDIN_PROBE", TELV_PORT_PROBE);
    const QString updater = host.folder.file(QStringLiteral("Device_fw_v9"));
    const QString updaterLog = host.folder.file(QStringLiteral("updater.log"));
    // The updater is started with "-p <port> -b <baud>", so $2 is the port. The script probes it
    // and records the probe's exit code as "probe N".
    QVERIFY(writeFile(updater,
                      "#!/bin/sh\n'" TELV_PORT_PROBE "' \"$2\"\necho \"probe $?\" > '" + updaterLog.toLocal8Bit() + "'\n",
                      true));
    host.prompts.fileNames << updater;
    window.triggerAction(action);
    qunsetenv("TELV_STANDIN_PROBE");
    QStringList probes;
    if (action == QLatin1String("actionFirmwareAndParametersUpdate")) {
        QFile f(updaterLog);
        QVERIFY(f.open(QIODevice::ReadOnly));
        probes << QString::fromLatin1(f.readAll()).trimmed();
    } else {
        // Dropping the first word, the library's name, leaves "probe N", the same form as the
        // updater's log.
        for (const QString &line : host.calls())
            if (line.contains(QLatin1String(" probe ")))
                probes << line.section(QLatin1Char(' '), 1);
    }
    // Exactly one probe, with exit code 0: the port was free when the library or updater reached
    // it.
    QCOMPARE(probes, QStringList{QStringLiteral("probe 0")});
    QVERIFY(host.prompts.boxes.isEmpty());
    QVERIFY(!k->isDeviceBusy());
    QVERIFY(window.action(action)->isEnabled());
}

// The test class is declared in this .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TstPluginLaunch)
#include "tst_pluginlaunch.moc"
