// The program as an operator drives it, step by step as the README's "Running it" walks a
// newcomer through it: the main window against the test device over TCP, from the device's
// information to a recorded run, an ADC run, their replays, the viewer and a conversion; and
// beyond the walk, a device that does not answer or closes the link, a device that falls
// silent during a run, and the TELV Pro load of a fresh program's parameters.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/runadcdatatab.h"
#include "app/runadcdatatabform.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "dialogs/optionstest.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "tests/app/appfixture.h"
#include "tests/kernel/kernelfixture.h"
#include "panels/panelrecordingcanvas.h"
#include "views/runvistreldata.h"

#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace appfixture;

namespace {

QStringList panelTexts(const RunVistrelTab *tab)
{
    PanelRecordingCanvas canvas;
    tab->dataPanel()->paintTo(canvas);
    QStringList texts;
    for (const PanelRecordingCanvas::Step &s : canvas.steps())
        if (s.kind == PanelRecordingCanvas::Kind::Text)
            texts << s.text;
    return texts;
}

bool showsLiveValues(const RunVistrelTab *tab)
{
    const QStringList texts = panelTexts(tab);
    return texts.contains(QStringLiteral("123.45")) && texts.contains(QStringLiteral("-1.25"))
        && texts.contains(QStringLiteral("2.50"));
}

// Points a fresh settings file at the device (a device block that names its port, as the
// walk explains).
bool pointSettingsAt(const AppFolder &folder, const TestDeviceHost &host)
{
    PParam p;
    for (const auto &field : host.linkSettings())
        p.setBytes(field.first, field.second);
    return p.save(folder.settingsFile());
}

// The TELV Pro main window of a fresh settings file pointed at a test device over TCP; null
// when the device or the settings file could not be made.
struct Desk
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = nullptr;
    std::unique_ptr<MainWindow> window;

    Desk()
    {
        host = hosts.start(TestDeviceHost::Transport::Tcp);
        if (host->isRunning() && pointSettingsAt(folder, *host))
            window = std::make_unique<MainWindow>(117);
    }
    ~Desk()
    {
        window.reset();
        hosts.release();
    }
    PKernel *kernel() const { return window->kernel(); }
    // Triggers a menu command and waits until it has given the actions back.
    bool run(const char *action)
    {
        window->action(QString::fromLatin1(action))->trigger();
        return QTest::qWaitFor([this] { return window->action(QStringLiteral("actionOptionsTest"))->isEnabled(); },
                               30000);
    }
};

} // namespace

class TstEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void walk();
    void failedLink_data();
    void failedLink();
    void deviceFallsSilentDuringARun();
    void telvProLoadOfAFreshRecord_data();
    void telvProLoadOfAFreshRecord();
};

void TstEndToEnd::walk()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(host->isRunning());
    host->configure([](TestDeviceEngine &e) { e.setOutputRate(25); });

    // The link: address and port of the device. The test device listens on a port of its own
    // choosing, which its settings put in a device block that names its port (a block without
    // one makes the link use 9500, as the README's telvsim on 9500 does).
    QVERIFY(pointSettingsAt(folder, *host));
    // The edition: TELV Pro.
    MainWindow w(117);
    w.show();
    auto idle = [&] { return w.action(QStringLiteral("actionOptionsTest"))->isEnabled(); };

    // Device information.
    w.action(QStringLiteral("actionRunDevInfo"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
    auto *info = qobject_cast<QTextEdit *>(w.tabs()->pageOf(Tabs::DeviceInformation));
    QVERIFY(info);
    QCOMPARE(info->toPlainText().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Integrated device s/n: TESTDEV1 firmware version: 1.2.3"));

    // Read parameters: the device's block lands in the data parameters.
    w.action(QStringLiteral("actionParamRead"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
    QCOMPARE(w.tabs()->currentIndex(), w.tabs()->findTab(Tabs::Parameters));
    const PParam *data = w.kernel()->dataParams();
    QCOMPARE(data->bytes(0, 2048), host->block());
    QCOMPARE(data->u16(ParamOffset::f_out), quint16(25));
    QCOMPARE(data->bytes(ParamOffset::IDN, 8), QByteArray("TESTDEV1"));
    QVERIFY(prompts.boxes.isEmpty());

    // Test options: the Ethernet page shows the port the link uses; "Allow data saving" (off in
    // a fresh settings file) and the output data format are set, OK.
    QCOMPARE(w.kernel()->settings()->u8(ParamOffset::allowDataSaving), quint8(0));
    int shownPort = 0;
    prompts.onDialog = [&](QDialog *d) {
        auto *options = qobject_cast<OptionsTest *>(d);
        QVERIFY(options);
        shownPort = options->findChild<QSpinBox *>(QStringLiteral("TELV_IP_Port_SB"))->value();
        options->findChild<QCheckBox *>(QStringLiteral("allowDataSaving"))->setChecked(true);
        options->findChild<QRadioButton *>(QStringLiteral("odfTelvOPVTOutput"))->setChecked(true);
        options->accept();
    };
    w.action(QStringLiteral("actionOptionsTest"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 5000);
    prompts.onDialog = nullptr;
    QCOMPARE(shownPort, int(host->port()));
    QCOMPARE(w.kernel()->settings()->u8(ParamOffset::allowDataSaving), quint8(1));
    QCOMPARE(w.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));

    // F4 opens the run tab.
    host->configure([](TestDeviceEngine &e) { e.setOutputRate(100); });
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F4);
    QCOMPARE(w.tabs()->tabText(w.tabs()->currentIndex()), QStringLiteral("TELV visualization"));
    auto *tab = qobject_cast<RunVistrelTab *>(w.tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    Ui_RunVistrelTab *form = tab->form();

    // Start with Write checked: format 13 at 100 Hz, live values within a second, time plot
    // points at packet count / f_out.
    form->actionWrite->trigger();
    QVERIFY(form->actionWrite->isChecked());
    QElapsedTimer sinceStart;
    sinceStart.start();
    form->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->actionStop->isEnabled(), 15000);
    QCOMPARE(w.kernel()->dataParams()->u16(ParamOffset::f_out), quint16(100));
    QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(tab), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!tab->timePlot()->lines().isEmpty() && !tab->timePlot()->lines().first().points.isEmpty(), 5000);
    const QPointF first = tab->timePlot()->lines().first().points.first();
    QCOMPARE(first.x() * 100, std::round(first.x() * 100));
    // Ten one-second rates later the info label tells the mean: not before ten seconds (less
    // what a coarse timer may come early).
    QTRY_COMPARE_WITH_TIMEOUT(w.statusPanel()->infoLabel()->text(), QStringLiteral("100 Hz"), 40000);
    QVERIFY2(sinceStart.elapsed() >= 9500, qPrintable(QString::number(sinceStart.elapsed())));

    // Stop: the device hears the stop command, the timers stop, the commands come back.
    form->actionStop->trigger();
    QVERIFY(host->waitForCommand(0xFE, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(form->actionStart->isEnabled(), 5000);
    QVERIFY(!tab->runTimersActive());
    QVERIFY(idle());
    QVERIFY(prompts.boxes.isEmpty());

    // The recording: a header and whole 92-byte records, its parameter file beside it.
    const QStringList recordings = QDir(w.dataFolder()).entryList({QStringLiteral("TESTDEV1-*.bin")});
    QCOMPARE(recordings.size(), 1);
    const QString recording = w.dataFolder() + recordings.first();
    QVERIFY(QRegularExpression(QStringLiteral("^TESTDEV1-\\d{4}(-\\d\\d){5}\\.bin$")).match(recordings.first()).hasMatch());
    QVERIFY(QFileInfo::exists(recording.chopped(4) + QStringLiteral(".prm")));
    QByteArray header;
    {
        QBuffer b(&header);
        b.open(QIODevice::WriteOnly);
        PBegset().write(&b);
    }
    const qint64 size = QFileInfo(recording).size();
    QVERIFY(size > header.size());
    QCOMPARE((size - header.size()) % 92, 0);

    // Its replay through the run tab: the emulation time, the same values, idle at its end.
    prompts.fileNames << recording;
    w.action(QStringLiteral("actionFileEmulate"))->trigger();
    QCOMPARE(w.tabs()->currentIndex(), w.tabs()->findTab(Tabs::RunVistrel));
    QTRY_VERIFY_WITH_TIMEOUT(w.statusPanel()->statusLabel()->text().startsWith(QStringLiteral(" Emulation time: ")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(tab), 5000);
    QVERIFY(!form->actionWrite->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.kernel()->emulator()->isReplaying() && form->actionStart->isEnabled(), 60000);
    QVERIFY(idle());
    QVERIFY(prompts.boxes.isEmpty());

    // Run > ADC data: the converter codes plotted and, with Write, recorded into a ".dat" of
    // 22-byte records. The device's multiplexed word walks the slow-data slots, so after seven
    // frames every record is complete and plotted.
    w.action(QStringLiteral("actionRunAdcData"))->trigger();
    QCOMPARE(w.tabs()->currentIndex(), w.tabs()->findTab(Tabs::AdcData));
    auto *adc = qobject_cast<RunAdcDataTab *>(w.tabs()->pageOf(Tabs::AdcData));
    QVERIFY(adc);
    Ui_RunAdcDataTab *adcForm = adc->form();
    auto adcPoints = [&] {
        const auto lines = adc->plot()->lines();
        return lines.isEmpty() ? 0 : int(lines.first().points.size());
    };
    adcForm->actionWrite->trigger();
    adcForm->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(adcForm->actionStop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(adcPoints() >= 50, 10000);
    adcForm->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(adcForm->actionStart->isEnabled(), 5000);
    QVERIFY(idle());
    QVERIFY(prompts.boxes.isEmpty());
    const QStringList adcFiles = QDir(w.dataFolder()).entryList({QStringLiteral("TESTDEV1-*.dat")});
    QCOMPARE(adcFiles.size(), 1);
    const QString adcRecording = w.dataFolder() + adcFiles.first();
    const qint64 adcSize = QFileInfo(adcRecording).size();
    QVERIFY(adcSize >= 50 * 22);
    QCOMPARE(adcSize % 22, 0);

    // File > Emulate of the ".dat" replays it through the ADC tab.
    prompts.fileNames << adcRecording;
    w.action(QStringLiteral("actionFileEmulate"))->trigger();
    QCOMPARE(w.tabs()->currentIndex(), w.tabs()->findTab(Tabs::AdcData));
    QTRY_VERIFY_WITH_TIMEOUT(!w.kernel()->emulator()->isReplaying() && adcForm->actionStart->isEnabled(), 60000);
    QVERIFY(adcPoints() >= 40);
    QVERIFY(idle());
    QVERIFY(prompts.boxes.isEmpty());

    // File > Open plots both recordings in the viewer.
    for (const QString &file : {recording, adcRecording}) {
        prompts.fileNames << file;
        w.action(QStringLiteral("actionFileOpen"))->trigger();
        auto *viewer = qobject_cast<FileDataViewerTab *>(w.tabs()->pageOf(Tabs::DataViewer));
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->recordCount() > 0 && viewer->recordsRead() == viewer->recordCount(), 30000);
        QVERIFY(prompts.boxes.isEmpty());
    }

    // Convert > Report of experiment writes the run's values as text beside the recording.
    prompts.fileNames << recording;
    w.action(QStringLiteral("actionConvertReport"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 60000);
    const QString text = recording.chopped(4) + QStringLiteral(".txt");
    QVERIFY(QFileInfo(text).size() > 0);
    QCOMPARE(prompts.boxes.size(), 1);
    QCOMPARE(prompts.boxes.first().title, QStringLiteral("Information"));
}

// Run > Device information against a device that does not answer, one that closes the link
// on the command, and a port nobody listens on: the message tells what was tried and what happened.
void TstEndToEnd::failedLink_data()
{
    QTest::addColumn<QString>("fault");   // empty: nobody listens
    QTest::addColumn<QString>("cause");   // %1: the port
    // The device information's own time-out, 1000 ms.
    QTest::newRow("silent device") << "any:silence*always" << "No answer from 127.0.0.1 port %1 within 1000 ms";
    QTest::newRow("device closing the link") << "0x12:disconnect=0*always"
                                             << "The link to 127.0.0.1 port %1 was closed by the device";
    QTest::newRow("refused") << "" << "Cannot connect to 127.0.0.1 port %1: Connection refused";
}

void TstEndToEnd::failedLink()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    Desk d;
    QVERIFY(d.window);
    quint16 port = d.host->port();
    if (fault.isEmpty()) {
        port = kernelfixture::closedPort();
        kernelfixture::useTcp(*d.kernel(), port);
    } else {
        QString error;
        QVERIFY2(kernelfixture::addFault(*d.host, fault, &error), qPrintable(error));
    }
    d.window->show();
    QVERIFY(d.run("actionRunDevInfo"));
    QCOMPARE(d.prompts.texts(), QStringList{QStringLiteral("Cannot read device information!\n") + cause.arg(port)});
    QCOMPARE(d.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(d.window->tabs()->findTab(Tabs::DeviceInformation), -1);
}

// A run whose device stops sending says so in the status strip after three seconds, until the
// data comes back; a run whose link the device closes says that until it is stopped. The
// recording goes on as it was.
void TstEndToEnd::deviceFallsSilentDuringARun()
{
    Desk d;
    QVERIFY(d.window);
    MainWindow &w = *d.window;
    TestDeviceHost *host = d.host;
    FakePrompts &prompts = d.prompts;
    w.kernel()->settings()->setU8(ParamOffset::outputDataFormat, 13);
    w.show();
    w.action(QStringLiteral("actionRunVistrel"))->trigger();
    auto *tab = qobject_cast<RunVistrelTab *>(w.tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    Ui_RunVistrelTab *form = tab->form();
    QLabel *status = w.statusPanel()->statusLabel();
    const QString silent = QStringLiteral("No data from the device since ");

    form->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->actionStop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(showsLiveValues(tab), 5000);
    // The rule's own threshold, not one a test put in.
    QCOMPARE(w.kernel()->runWatch()->threshold(), 3000);

    // Five seconds of silence at 100 Hz, then data again.
    QElapsedTimer quiet;
    quiet.start();
    const QTime before = QTime::currentTime();
    host->addFault(TestDeviceFault::make(TestDeviceFault::Selector::Data, TestDeviceFault::Action::Silence, 500));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(silent), 20000);
    // Not before three seconds after the last package, which may have come a little before the
    // device was silenced on a loaded machine.
    QVERIFY2(quiet.elapsed() >= 2500, qPrintable(QString::number(quiet.elapsed())));
    const QTime since = QTime::fromString(status->text().mid(silent.size()), QStringLiteral("hh:mm:ss"));
    QVERIFY2(since.isValid(), qPrintable(status->text()));
    QVERIFY2(qAbs(since.secsTo(before)) <= 2 || qAbs(since.secsTo(before)) >= 86398, qPrintable(status->text()));
    QVERIFY(w.kernel()->data()->viewCopy().current.runFlag);
    QTRY_VERIFY_WITH_TIMEOUT(!status->text().startsWith(silent), 30000);
    QVERIFY(prompts.boxes.isEmpty());

    // The device closes the link: told until Stop, which then says why it could not stop.
    host->dropClient();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Link to the device lost"), 10000);
    form->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->actionStart->isEnabled(), 10000);
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("Cannot stop TELV!\nThe link to 127.0.0.1 port %1 was closed by the device")
                             .arg(host->port())});
    QCOMPARE(status->text(), QString());
}

// TELV Pro loads its parameters without reading the device; a fresh program's record has an
// all-zero serial number, which would erase the device's. The device is read and the operator
// asked first: Cancel leaves the device's block as it was.
void TstEndToEnd::telvProLoadOfAFreshRecord_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("cancel") << "Cancel" << false;
    QTest::newRow("continue anyway") << "Continue Anyway" << true;
}

void TstEndToEnd::telvProLoadOfAFreshRecord()
{
    QFETCH(QString, answer);
    QFETCH(bool, loaded);
    Desk d;
    QVERIFY(d.window);
    TestDeviceHost *host = d.host;
    FakePrompts &prompts = d.prompts;
    prompts.answer = answer;
    d.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    QCOMPARE(d.kernel()->settings()->bytes(ParamOffset::IDN, 8), QByteArray(8, '\0'));
    // The operator changed the output rate in the settings.
    d.kernel()->settings()->setU16(ParamOffset::f_out, 50);
    const QByteArray before = host->block();
    d.window->show();
    QVERIFY(d.run("actionParamLoad"));
    QVERIFY(!prompts.boxes.isEmpty());
    QCOMPARE(prompts.boxes.first().text,
             QStringLiteral("Problem with parameters loading!\nDevice s/n does not match.\nDev: \"TESTDEV1\" Prm: \"\"\n"
                            "Continuing replaces the device's serial number and parameter block."));
    QCOMPARE(host->count(0x0B), 1);
    if (loaded) {
        QCOMPARE(prompts.texts().last(), QStringLiteral("Parameters were successfully loaded!"));
        QCOMPARE(host->block().mid(ParamOffset::IDN, 8), QByteArray(8, '\0'));
    } else {
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(host->count(0x0E), 0);
        QCOMPARE(host->block(), before);
    }
}

QTEST_MAIN(TstEndToEnd)
#include "tst_endtoend.moc"
