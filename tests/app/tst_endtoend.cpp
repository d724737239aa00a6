// The program as an operator drives it, step by step as the README's "Running it" walks a
// newcomer through it: the main window against the test device over TCP, from the device's
// information to a recorded run, an ADC run, their replays, the viewer and a conversion.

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

} // namespace

class TstEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void walk();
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
    {
        PParam p;
        for (const auto &field : host->linkSettings())
            p.setBytes(field.first, field.second);
        QVERIFY(p.save(folder.settingsFile()));
    }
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
             QStringLiteral("Integrated device s/n: SN000042 firmware version: 1.2.3"));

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

QTEST_MAIN(TstEndToEnd)
#include "tst_endtoend.moc"
