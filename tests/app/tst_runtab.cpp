// The run tab and the ADC data tab as the operator uses them: layout and view switching,
// thinning and point limits, actions, the alignment countdown, the position plot, key
// failures, recording failures, and runs against the test device; the File menu's Save as,
// Emulate and Open.

#include "app/firesinput.h"
#include "app/gnssextendeddata.h"
#include "app/mainwindow.h"
#include "app/runadcdatatab.h"
#include "app/runadcdatatabform.h"
#include "app/runvistrelfailures.h"
#include "app/runvistrelwarnings.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "fieldtests/paidingdataimitator.h"
#include "fieldtests/windows/aidingdataimitator.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "link/tcpcommunicationdevice.h"
#include "params/p_begset.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "plot/vistrelplotlegend.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"
#include "tests/common/testmounts.h"
#include "tests/kernel/kernelfixture.h"
#include "panels/panelrecordingcanvas.h"
#include "views/runvistreldata.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStateMachine>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unistd.h>

using namespace appfixture;
using Transport = TestDeviceHost::Transport;

namespace {

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

// A main window of an edition with its run tab open, and a test device when asked for.
struct Rig
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = nullptr;
    std::unique_ptr<MainWindow> window;

    explicit Rig(int edition = 117, int format = 13, bool device = false, Transport transport = Transport::Tcp)
    {
        if (device) {
            host = hosts.start(transport);
            host->configure([](TestDeviceEngine &e) { e.setOutputRate(100); });
        }
        window = std::make_unique<MainWindow>(edition);
        PParam *s = kernel()->settings();
        s->setU8(ParamOffset::outputDataFormat, quint8(format));
        if (host)
            kernelfixture::useDevice(*kernel(), *host);
    }
    ~Rig()
    {
        window.reset();
        hosts.release();
    }
    PKernel *kernel() const { return window->kernel(); }
    RunVistrelTab *runTab()
    {
        window->tabs()->openRunVistrelTab();
        return qobject_cast<RunVistrelTab *>(window->tabs()->pageOf(Tabs::RunVistrel));
    }
    RunAdcDataTab *adcTab()
    {
        window->tabs()->openAdcDataTab();
        return qobject_cast<RunAdcDataTab *>(window->tabs()->pageOf(Tabs::AdcData));
    }
    QString status() const { return window->statusPanel()->statusLabel()->text(); }
    QString info() const { return window->statusPanel()->infoLabel()->text(); }
};

bool invoke(QObject *o, const char *slot)
{
    return QMetaObject::invokeMethod(o, slot, Qt::DirectConnection);
}

// A record that passes the slow-data gate, at a packet count.
P_Data record(quint32 packetCount, quint8 mask = 127)
{
    P_Data d{};
    d.packetCount = packetCount;
    d.slowSlotMask = mask;
    d.heading = 10;
    return d;
}

// The host's bytes from an offset of its whole input on (the snapshot keeps its last 64 KiB).
QByteArray inputSince(const TestDeviceSnapshot &s, qint64 from)
{
    const qint64 first = s.bytesReceived - s.lastInput.size();
    return s.lastInput.mid(int(qMax<qint64>(0, from - first)));
}

// The head of an aiding-data package, as the imitator writes it.
const QByteArray kAidingPackage("\xAA\x55\x01\x62", 4);

// The offset of the host's whole input just past the last stop command it took from an offset
// on; -1 while it took none.
qint64 afterLastStop(const TestDeviceSnapshot &s, qint64 from)
{
    static const QByteArray stop("\xAA\x55\x00\x00\x07\x00\xFE", 7);
    const QByteArray in = inputSince(s, from);
    const qsizetype at = in.lastIndexOf(stop);
    return at < 0 ? -1 : s.bytesReceived - in.size() + at + stop.size();
}

// The tab's own close button, as the operator presses it.
void pressTabClose(Tabs *tabs, int kind)
{
    const int index = tabs->findTab(kind);
    QWidget *button = tabs->tabBar()->tabButton(index, QTabBar::RightSide);
    if (!button)
        button = tabs->tabBar()->tabButton(index, QTabBar::LeftSide);
    QVERIFY(qobject_cast<QAbstractButton *>(button));
    static_cast<QAbstractButton *>(button)->click();
}

// The kernel's TCP link made to refuse every write while it stays connected: its socket goes
// on a copy of its own descriptor, opened for reading only.
bool refuseWrites(PKernel *kernel)
{
    auto *tcp = qobject_cast<TcpCommunicationDevice *>(kernel->device());
    if (!tcp || !tcp->isConnected())
        return false;
    const int copy = ::dup(int(tcp->socket()->socketDescriptor()));
    if (copy < 0)
        return false;
    return tcp->socket()->setSocketDescriptor(copy, QAbstractSocket::ConnectedState, QIODevice::ReadOnly)
        && tcp->isConnected();
}

int points(const VistrelPlot *plot, int line = 0)
{
    return line < plot->lineCount() ? plot->lines().at(line).points.size() : -1;
}

QStringList lineNames(const VistrelPlot *plot)
{
    QStringList names;
    for (const VistrelPlotLine &l : plot->lines())
        names << l.name;
    return names;
}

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

// An ADC recording of the records with its parameter file (100 Hz), as base + ".dat".
bool writeAdcRecording(const QString &base, const QByteArray &records)
{
    PParam p;
    p.setU16(ParamOffset::f_out, 100);
    p.setU16(ParamOffset::averageData, 1);
    p.setU8(ParamOffset::outputDataFormat, 13);
    QFile f(base + QStringLiteral(".dat"));
    return p.save(base + QStringLiteral(".prm")) && f.open(QIODevice::WriteOnly) && f.write(records) == records.size();
}

// The legend's figures (its numbers, not its names), as shown.
QStringList legendFigures(const VistrelPlot *plot)
{
    QStringList names;
    for (const VistrelPlotLine &l : plot->lines())
        names << l.name;
    QStringList figures;
    for (const VistrelPlotLegend::Text &t : plot->legend()->texts())
        if (!t.bold && !names.contains(t.text))
            figures << t.text;
    return figures;
}

} // namespace

// The recorded-file viewer's place in the tab set, keeping the file it was asked to open.
class ViewerStandIn : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QString opened;
    Q_INVOKABLE void openFile(const QString &fileName) { opened = fileName; }
};

class TstRunTab : public QObject
{
    Q_OBJECT

private slots:
    void layoutOf900();
    void tileClickMakesLarge();
    void switchEndsAtTheCurrentSize_data();
    void switchEndsAtTheCurrentSize();
    void hiddenViewCannotBeChosen();
    void imuInitialView_data();
    void imuInitialView();
    void thinnedRecordsReachThePlot_data();
    void thinnedRecordsReachThePlot();
    void timeAxis();
    void visibleActions_data();
    void visibleActions();
    void enabledActions_data();
    void enabledActions();
    void alignmentEnd_data();
    void alignmentEnd();
    void alignmentCountdown();
    void positionPlot_data();
    void positionPlot();
    void keyFailureOncePerRun_data();
    void keyFailureOncePerRun();
    void recordingFailureOnce();
    void dataRateWithoutRun();

    void runAgainstDevice();
    void balloonsApartAndClosedByStop();
    void writeWithRecordingOff_data();
    void writeWithRecordingOff();
    void recordingStoppedByAFullDisk_data();
    void recordingStoppedByAFullDisk();
    void startDuringRun();
    void closedDuringStart_data();
    void closedDuringStart();
    void closedInsideStart_data();
    void closedInsideStart();
    void closedAsItsStopEnds();
    void failedStartSaysWhy_data();
    void failedStartSaysWhy();
    void startInsideACommand_data();
    void startInsideACommand();
    void getBitInsideACommand_data();
    void getBitInsideACommand();
    void getBitInsideTheRunStart();
    void stopThatCannotBeWritten_data();
    void stopThatCannotBeWritten();
    void noReportSaysWhy_data();
    void noReportSaysWhy();
    void deviceHangsUp();
    void usbFailureFromDevice();
    void autoStart();
    void snapshotAndImitator();
    void othersTiesToTheKernelStay_data();
    void othersTiesToTheKernelStay();
    void getBitDuringStopFollowsIt();
    void pppSeedDuringStopFollowsIt_data();
    void pppSeedDuringStopFollowsIt();
    void pppSeedWithoutRun();
    void pppSeedUnopenableLink();
    void pppSeedTabClosedInsideItsOpen();
    void pppSeedInsideACommand();

    void adcRun();
    void adcPointLimitAndGate();
    void adcFailedStop();
    void adcDeviceGoes_data();
    void adcDeviceGoes();

    void saveAs_data();
    void saveAs();
    void emulateRejects_data();
    void emulateRejects();
    void emulateDatOpensAdcTab_data();
    void emulateDatOpensAdcTab();
    void emulateFailedPreparation();
    void adcLegendFollowsTheRun_data();
    void adcLegendFollowsTheRun();
    void emulateStoppedEarlySaysWhy_data();
    void emulateStoppedEarlySaysWhy();
    void fileCommandsMakeDataFolder();
};

// --- layout ---------------------------------------------------------------------------------------

void TstRunTab::layoutOf900()
{
    // Worked by hand: large right edge ceil(900 x 5.3 / 9) - 1 = 529, bottom ceil(900 x 7.3 / 9) - 1
    // = 729; panel a = floor(900 x 3.533 / 9) = 353; strip c = floor(900 x 1.3 / 9) = 130;
    // GNSS g = floor(900 x 0.4 / 9) = 40, width floor(900 x 5.45 / 9) = 545.
    const QSize s(900, 900);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(RunVistrelTab::tileGeometry(i), QRect(85 * i, 0, 80, 80));
    QCOMPARE(RunVistrelTab::largeGeometry(s), QRect(0, 80, 530, 650));
    QCOMPARE(RunVistrelTab::dataPanelGeometry(s), QRect(547, 0, 353, 770));
    QCOMPARE(RunVistrelTab::chartStripGeometry(s), QRect(0, 770, 900, 130));
    QCOMPARE(RunVistrelTab::gnssViewGeometry(s, 770), QRect(0, 730, 545, 40));

    // The same on the widgets, when the central widget takes that size.
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    tab->centralWidget()->resize(900, 900);
    QCOMPARE(tab->view(RunVistrelTab::Model3D)->geometry(), QRect(0, 80, 530, 650));
    for (int i = 1; i < 5; ++i)
        QCOMPARE(tab->view(i)->geometry(), QRect(85 * i, 0, 80, 80));
    QCOMPARE(tab->dataPanel()->geometry(), QRect(547, 0, 353, 770));
}

void TstRunTab::tileClickMakesLarge()
{
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    tab->centralWidget()->resize(900, 900);
    QTRY_VERIFY_WITH_TIMEOUT(tab->viewStateMachine()->isRunning(), 5000);
    QWidget *time = tab->view(RunVistrelTab::TimePlot);
    QTest::mouseClick(time, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(tab->currentView(), int(RunVistrelTab::TimePlot), 5000);
    // The animation takes 700 ms; on a loaded machine it may take longer, never forever.
    QTRY_COMPARE_WITH_TIMEOUT(time->geometry(), QRect(0, 80, 530, 650), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(tab->view(RunVistrelTab::Model3D)->geometry(), QRect(0, 0, 80, 80), 10000);
    // The large view clicked again: the same state, the same layout.
    QTest::mouseClick(time, Qt::LeftButton);
    // Whatever the click queued for the view machine runs before the check.
    QCoreApplication::processEvents();
    QCOMPARE(tab->currentView(), int(RunVistrelTab::TimePlot));
    QTRY_COMPARE_WITH_TIMEOUT(time->geometry(), QRect(0, 80, 530, 650), 10000);
}

void TstRunTab::switchEndsAtTheCurrentSize_data()
{
    QTest::addColumn<bool>("enteredUnsized");
    QTest::addColumn<bool>("resizedDuringSwitch");
    // The machine's first entry once animated toward the places of whatever size the tab had
    // then, and the end of a switch wrote the places of the size it began with.
    QTest::newRow("first entry before the tab is sized") << true << false;
    QTest::newRow("window resized during a switch") << false << true;
}

void TstRunTab::switchEndsAtTheCurrentSize()
{
    QFETCH(bool, enteredUnsized);
    QFETCH(bool, resizedDuringSwitch);
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    QStateMachine *machine = tab->viewStateMachine();
    const auto switching = [tab] { return runtabscene::switching(tab); };
    if (enteredUnsized) {
        QTRY_VERIFY_WITH_TIMEOUT(machine->isRunning(), 10000);
        QVERIFY(!switching());
    }
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    int large = RunVistrelTab::Model3D;
    if (resizedDuringSwitch) {
        tab->centralWidget()->resize(600, 600);
        QTRY_VERIFY_WITH_TIMEOUT(runtabscene::settled(tab), 10000);
        // Slowed down, so that the resize below falls inside the switch.
        for (QAbstractAnimation *a : machine->defaultAnimations())
            qobject_cast<QPropertyAnimation *>(a)->setDuration(2000);
        large = RunVistrelTab::TimePlot;
        QTest::mouseClick(tab->view(large), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(switching(), 10000);
    }
    tab->centralWidget()->resize(900, 900);
    // The case is about a resize inside the switch: one that came after it proves nothing.
    if (resizedDuringSwitch)
        QVERIFY(switching());
    QTRY_VERIFY_WITH_TIMEOUT(!switching(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tab->view(large)->geometry(), QRect(0, 80, 530, 650), 10000);
    for (int i = 0; i < RunVistrelTab::ViewCount; ++i)
        if (i != large)
            QCOMPARE(tab->view(i)->geometry(), RunVistrelTab::tileGeometry(i));
    QCOMPARE(tab->currentView(), large);
}

void TstRunTab::hiddenViewCannotBeChosen()
{
    // Program type 222 hides the position plot: its tile place is empty, so a click there
    // reaches no view.
    Rig rig(222);
    RunVistrelTab *tab = rig.runTab();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    tab->centralWidget()->resize(900, 900);
    QVERIFY(!tab->positionPlot()->isVisible());
    const QPoint place = RunVistrelTab::tileGeometry(RunVistrelTab::PositionPlot).center();
    QVERIFY(tab->centralWidget()->childAt(place) != tab->positionPlot());
    QVERIFY(tab->timePlot()->isVisible());
}

void TstRunTab::imuInitialView_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("modelShown");
    QTest::newRow("format 26: time plot") << 26 << int(RunVistrelTab::TimePlot) << false;
    QTest::newRow("format 44: 3D model") << 44 << int(RunVistrelTab::Model3D) << true;
    QTest::newRow("format 39: 3D model") << 39 << int(RunVistrelTab::Model3D) << true;
}

void TstRunTab::imuInitialView()
{
    QFETCH(int, format);
    QFETCH(int, view);
    QFETCH(bool, modelShown);
    Rig rig(60, format);
    RunVistrelTab *tab = rig.runTab();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    tab->centralWidget()->resize(900, 900);
    QCOMPARE(tab->currentView(), view);
    QCOMPARE(tab->view(view)->geometry(), QRect(0, 80, 530, 650));
    QCOMPARE(tab->view(RunVistrelTab::Model3D)->isVisible(), modelShown);
    QCOMPARE(tab->view(RunVistrelTab::Cockpit)->isVisible(), modelShown);
    QCOMPARE(tab->view(RunVistrelTab::SnapshotsPlot)->isVisible(), modelShown);
    QCOMPARE(tab->form()->actionFire->isVisible(), modelShown);
    // The machine is restarted after the IMU layout is set, and still switches views.
    QTRY_VERIFY_WITH_TIMEOUT(tab->viewStateMachine()->isRunning(), 5000);
    const int other = view == int(RunVistrelTab::TimePlot) ? int(RunVistrelTab::SnapshotsPlot) + 1 : int(RunVistrelTab::TimePlot);
    QTest::mouseClick(tab->view(other), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(tab->currentView(), other, 5000);
}

// --- thinning and point limits ---------------------------------------------------------------------
// The rules themselves are tested with their home (tests/panels/tst_runrecordfeed); these cases
// check that the tab hands them its data parameters' rate and request mode and its records.

void TstRunTab::thinnedRecordsReachThePlot_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("requestMode");
    QTest::addColumn<int>("plotted");
    QTest::newRow("400 Hz: every second") << 400 << 0 << 20;
    QTest::newRow("400 Hz request mode: all") << 400 << 1 << 40;
    QTest::newRow("1000 Hz: every fourth") << 1000 << 0 << 10;
}

void TstRunTab::thinnedRecordsReachThePlot()
{
    QFETCH(int, rate);
    QFETCH(int, requestMode);
    QFETCH(int, plotted);
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    PParam *d = rig.kernel()->dataParams();
    d->setU16(ParamOffset::f_out, quint16(rate));
    d->setU8(ParamOffset::outputMode, quint8(requestMode));
    d->setU8(ParamOffset::outputDataFormat, 13);
    QVERIFY(invoke(tab, "definePlotsDataThinningSettings"));
    for (quint32 i = 1; i <= 40; ++i)
        QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, record(i))));
    QCOMPARE(points(tab->timePlot()), plotted);
    // A record without its whole slow-data set counts for the thinning but adds no point.
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, record(41, 63))));
    for (quint32 i = 42; i <= 80; ++i)
        QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, record(i))));
    QCOMPARE(points(tab->timePlot()), 2 * plotted - (requestMode || rate < 250 ? 1 : 0));
}

void TstRunTab::timeAxis()
{
    // f_out 0 in the data parameters: the points go against the packet count, finite.
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.kernel()->dataParams()->setU16(ParamOffset::f_out, 0);
    rig.kernel()->dataParams()->setU8(ParamOffset::outputDataFormat, 13);
    QVERIFY(invoke(tab, "definePlotsDataThinningSettings"));
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, record(7))));
    QCOMPARE(points(tab->timePlot()), 1);
    QCOMPARE(tab->timePlot()->lines().first().points.first().x(), 7.0);
}

// --- actions -------------------------------------------------------------------------------------

void TstRunTab::visibleActions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("requestMode");
    // Request, Fire, GNSS, VG3D, Odometer, Aiding, PPP seed, MagAutoClb.
    QTest::addColumn<QString>("shown");
    QTest::newRow("117") << 117 << 13 << 0 << "-FGVOAPM";
    QTest::newRow("117 request mode") << 117 << 13 << 1 << "RFGVOAPM";
    QTest::newRow("96") << 96 << 13 << 0 << "-FGVO-PM";
    QTest::newRow("98") << 98 << 13 << 0 << "-FGV---M";
    QTest::newRow("173") << 173 << 13 << 0 << "-F-V----";
    QTest::newRow("222") << 222 << 13 << 0 << "-F-V----";
    QTest::newRow("226") << 226 << 13 << 0 << "-F-----M";
    QTest::newRow("60 format 26") << 60 << 26 << 0 << "--------";
    QTest::newRow("60 format 44") << 60 << 44 << 0 << "-F------";
}

void TstRunTab::visibleActions()
{
    QFETCH(int, type);
    QFETCH(int, format);
    QFETCH(int, requestMode);
    QFETCH(QString, shown);
    Rig rig(type, format);
    rig.kernel()->settings()->setU8(ParamOffset::outputMode, quint8(requestMode));
    RunVistrelTab *tab = rig.runTab();
    Ui_RunVistrelTab *f = tab->form();
    const QList<QAction *> order = {f->actionRequest, f->actionFire, f->actionGNSSSwitchOn, f->actionVG3DClb,
                                    f->actionOdomClb, f->actionAidingDataImitation, f->actionPPPSEED_STORE,
                                    f->actionStopMagAutoClb};
    QString got;
    for (int i = 0; i < order.size(); ++i)
        got += order.at(i)->isVisible() ? shown.at(i) == QLatin1Char('-') ? QLatin1Char('?') : shown.at(i) : QLatin1Char('-');
    QCOMPARE(got, shown);
    QCOMPARE(f->actionPPPSEED_CLEAR->isVisible(), f->actionPPPSEED_STORE->isVisible());
    QVERIFY(f->actionStart->isVisible() && f->actionStop->isVisible() && f->actionWrite->isVisible());
}

void TstRunTab::enabledActions_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("linkHeld"); // an exchange holds the kernel's link
    // Start, Stop, run commands, Write, PPP seed, main window.
    QTest::addColumn<QString>("enabled");
    QTest::newRow("idle") << true << false << false << "S--WPM";
    QTest::newRow("busy, idle") << false << false << false << "----P-";
    QTest::newRow("running") << true << true << false << "-SCWP-";
    QTest::newRow("busy, running") << false << true << false << "----P-";
    // Another window's command holds the link: Start, Write and the seed commands grey, as the
    // menus are.
    QTest::newRow("idle, another command on the link") << true << false << true << "-----M";
    // The run's own link: Write stays its switch, and the seed commands go out on it.
    QTest::newRow("running on its link") << true << true << true << "-SCWP-";
}

void TstRunTab::enabledActions()
{
    QFETCH(bool, enable);
    QFETCH(bool, running);
    QFETCH(bool, linkHeld);
    QFETCH(QString, enabled);
    Rig rig;
    QTcpServer device;
    QVERIFY(device.listen(QHostAddress::LocalHost));
    kernelfixture::useTcp(*rig.kernel(), device.serverPort());
    RunVistrelTab *tab = rig.runTab();
    if (linkHeld)
        QVERIFY(rig.kernel()->openDevice());
    rig.kernel()->data()->currentData.runFlag = running ? 1 : 0;
    QVERIFY(QMetaObject::invokeMethod(tab, "enableActions", Q_ARG(bool, enable)));
    Ui_RunVistrelTab *f = tab->form();
    QString got;
    got += f->actionStart->isEnabled() ? "S" : "-";
    got += f->actionStop->isEnabled() ? "S" : "-";
    // A hidden action (Request, without the request mode) is never enabled.
    const bool commands = f->actionFire->isEnabled();
    for (QAction *a : {f->actionGNSSSwitchOn, f->actionVG3DClb, f->actionOdomClb, f->actionAidingDataImitation,
                       f->actionStopMagAutoClb})
        QCOMPARE(a->isEnabled(), commands);
    got += commands ? "C" : "-";
    got += f->actionWrite->isEnabled() ? "W" : "-";
    got += f->actionPPPSEED_STORE->isEnabled() && f->actionPPPSEED_CLEAR->isEnabled() ? "P" : "-";
    got += rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled() ? "M" : "-";
    QCOMPARE(got, enabled);
    rig.kernel()->data()->currentData.runFlag = 0;
    if (linkHeld) {
        // The hold's end lights them again.
        rig.kernel()->closeDevice();
        QCOMPARE(f->actionStart->isEnabled(), enable);
        QCOMPARE(f->actionWrite->isEnabled(), enable);
        QVERIFY(f->actionPPPSEED_STORE->isEnabled());
    }
}

// --- initial alignment ------------------------------------------------------------------------------

void TstRunTab::alignmentEnd_data()
{
    QTest::addColumn<int>("tia");
    QTest::addColumn<int>("estimator");
    QTest::addColumn<float>("tEst");
    QTest::addColumn<QString>("end");
    QTest::newRow("t_ia 300") << 300 << 0 << 2.7f << "00:05:00";
    QTest::newRow("estimator adds T_est, truncated") << 300 << 1 << 2.7f << "00:05:02";
    QTest::newRow("T_est NaN adds nothing") << 300 << 1 << std::nanf("") << "00:05:00";
    QTest::newRow("T_est infinite adds nothing") << 300 << 1 << INFINITY << "00:05:00";
}

void TstRunTab::alignmentEnd()
{
    QFETCH(int, tia);
    QFETCH(int, estimator);
    QFETCH(float, tEst);
    QFETCH(QString, end);
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    PParam *d = rig.kernel()->dataParams();
    d->setU16(ParamOffset::t_ia, quint16(tia));
    d->setU8(ParamOffset::Estimator, quint8(estimator));
    d->setF32(ParamOffset::T_est, tEst);
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(bool, true)));
    QVERIFY(invoke(tab, "displayInitialAlignmentStatus"));
    QVERIFY2(rig.status().endsWith(QLatin1Char(' ') + end), qPrintable(rig.status()));
    QVERIFY(rig.prompts.boxes.isEmpty());
}

void TstRunTab::alignmentCountdown()
{
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.kernel()->dataParams()->setU16(ParamOffset::t_ia, 300);
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(bool, true)));
    const QRegularExpression oneSecond(QStringLiteral("^Initial alignment time: \\(00:00:0[1-9]\\.\\d{3}\\) 00:05:00$"));
    QTRY_VERIFY_WITH_TIMEOUT(oneSecond.match(rig.status()).hasMatch(), 10000);
    QVERIFY(tab->runTimersActive());
    // The report ends the countdown at the next tick.
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Begset, P_Begset{})));
    QTRY_VERIFY_WITH_TIMEOUT(rig.status().isEmpty(), 5000);
    QVERIFY(rig.window->statusPanel()->progressBar()->isHidden());
}

// --- position plot ---------------------------------------------------------------------------------

void TstRunTab::positionPlot_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("uddIds");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<QPointF>>("firsts");
    const QPointF system(3, 4), gnss(-1, 2);
    QTest::newRow("13: system and GNSS") << 13 << QList<int>{} << QStringList() << QList<QPointF>{system, gnss};
    QTest::newRow("14: system") << 14 << QList<int>{} << QStringList() << QList<QPointF>{system};
    QTest::newRow("64: GNSS") << 64 << QList<int>{} << QStringList() << QList<QPointF>{gnss};
    QTest::newRow("46 GNSS only") << 46 << QList<int>{48} << QStringList{"GNSS pos. (m)"} << QList<QPointF>{gnss};
    QTest::newRow("46 both") << 46 << QList<int>{17, 49} << QStringList{"Position Rel. (m)", "GNSS pos. (m)"}
                             << QList<QPointF>{system, gnss};
}

void TstRunTab::positionPlot()
{
    QFETCH(int, format);
    QFETCH(QList<int>, uddIds);
    QFETCH(QStringList, lines);
    QFETCH(QList<QPointF>, firsts);
    Rig rig(117, format);
    RunVistrelTab *tab = rig.runTab();
    PData *data = rig.kernel()->data();
    data->outputData.eastOffset = 3;
    data->outputData.northOffset = 4;
    data->outputData.gnssEastOffset = -1;
    data->outputData.gnssNorthOffset = 2;
    for (int id : uddIds)
        data->uddContentFlags.setFromId(quint8(id));
    // Nothing before a record arrived.
    QVERIFY(invoke(tab, "addReletivePositionOnGraph"));
    for (int i = 0; i < tab->positionPlot()->lineCount(); ++i)
        QCOMPARE(points(tab->positionPlot(), i), 0);
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, record(1))));
    QVERIFY(invoke(tab, "addReletivePositionOnGraph"));
    if (!lines.isEmpty())
        QCOMPARE(lineNames(tab->positionPlot()), lines);
    for (int i = 0; i < firsts.size(); ++i) {
        QCOMPARE(points(tab->positionPlot(), i), 1);
        QCOMPARE(tab->positionPlot()->lines().at(i).points.first(), firsts.at(i));
    }
    if (!lines.isEmpty()) {
        const QColor last = tab->positionPlot()->lines().last().color;
        QCOMPARE(last, QColor(Qt::cyan));
    }
}

// --- failures ----------------------------------------------------------------------------------------

void TstRunTab::keyFailureOncePerRun_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::newRow("gyros") << 0x04 << "Gyroscopes failure";
    QTest::newRow("gyros and accels: lowest wins") << 0x0C << "Gyroscopes failure";
    QTest::newRow("accels") << 0x08 << "Accelerometers failure";
    QTest::newRow("GNSS") << 0x40 << "GNSS receiver failure";
    QTest::newRow("other") << 0x01 << "Some failure";
}

void TstRunTab::keyFailureOncePerRun()
{
    QFETCH(int, flags);
    QFETCH(QString, text);
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.kernel()->data()->currentData.runFlag = 1;
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(bool, true)));
    for (int i = 0; i < 3; ++i)
        emit tab->failuresOverlay()->keyFailureIsDetected(ushort(flags));
    QCOMPARE(rig.prompts.texts(), QStringList{text + QStringLiteral(" was detected!\nDevice has been stopped.")});
    QCOMPARE(rig.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(rig.kernel()->data()->currentData.runFlag, quint8(0));
    // The next run reports again, once.
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(bool, true)));
    emit tab->failuresOverlay()->keyFailureIsDetected(ushort(flags));
    emit tab->failuresOverlay()->keyFailureIsDetected(ushort(flags));
    QCOMPARE(rig.prompts.boxes.size(), 2);
}

void TstRunTab::recordingFailureOnce()
{
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(bool, true)));
    emit rig.kernel()->data()->recordingFailed(QStringLiteral("Cannot write data: No space left on device"));
    // Told from the event loop, not inside the decoding that failed.
    QVERIFY(rig.prompts.boxes.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.texts(), QStringList{"Cannot write data: No space left on device"}, 5000);
    QVERIFY(tab->runTimersActive());
}

void TstRunTab::dataRateWithoutRun()
{
    Rig rig;
    RunVistrelTab *tab = rig.runTab();
    rig.window->statusPanel()->setInfo(QStringLiteral("100 Hz"));
    QVERIFY(invoke(tab, "dataRateMeasurerTimerTimeout"));
    QCOMPARE(rig.info(), QStringLiteral("0 Hz"));
}

// --- against the test device --------------------------------------------------------------------------

void TstRunTab::runAgainstDevice()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QVERIFY(rig.kernel()->data()->viewCopy().current.runFlag);
    QVERIFY(!rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(panelTexts(tab).contains(QStringLiteral("123.45")), 10000);
    QVERIFY(panelTexts(tab).contains(QStringLiteral("-1.25")));
    QVERIFY(panelTexts(tab).contains(QStringLiteral("2.50")));
    QTRY_VERIFY_WITH_TIMEOUT(points(tab->timePlot()) > 0, 10000);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(rig.host->count(0xFE) >= 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(!tab->runTimersActive());
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
    QVERIFY(rig.prompts.boxes.isEmpty());
}

// The test device's status word has a failure (INS solution invalid) and a warning (low
// input voltage): both balloons show, side by side, neither on the other, at the bottom of the
// tab over the chart strip, clear of the large view and the GNSS strip; Stop closes them.
void TstRunTab::balloonsApartAndClosedByStop()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    rig.window->resize(1280, 860);
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    RunVistrelFailures *failures = tab->failuresOverlay();
    RunVistrelWarnings *warnings = tab->warningsOverlay();
    failures->setPollBound(20);
    warnings->setPollBound(20);
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(failures->isVisible() && warnings->isVisible(), 10000);
    QCOMPARE(failures->texts(), QStringList{"INS SOLUTION IS INVALID!"});
    QCOMPARE(warnings->texts(), QStringList{"Low input voltage!"});

    const QRect f = failures->geometry(), w = warnings->geometry();
    QVERIFY2(!f.intersects(w), qPrintable(QStringLiteral("%1,%2 %3x%4 meets %5,%6 %7x%8")
                                              .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                                              .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    const QRect central = tab->centralWidget()->geometry();
    const QPoint origin = central.topLeft();
    for (const QRect &b : {f, w}) {
        QVERIFY(central.contains(b));
        QCOMPARE(b.bottom(), central.bottom());
        // In the tab's coordinates, the views' in the central widget's.
        const QRect large = tab->view(tab->currentView())->geometry().translated(origin);
        const QRect gnss = tab->gnssView()->geometry().translated(origin);
        QVERIFY(!b.intersects(large));
        QVERIFY(!b.intersects(gnss));
    }

    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(!failures->isVisible());
    QVERIFY(!warnings->isVisible());
    // They stay closed over the polls that follow.
    QSignalSpy polls(failures, &RunVistrelFailures::enableFailuresIcon);
    QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 3, 5000);
    QVERIFY(!failures->isVisible());
    QVERIFY(!warnings->isVisible());
}

void TstRunTab::writeWithRecordingOff_data()
{
    QTest::addColumn<bool>("adc");
    QTest::newRow("run tab") << false;
    QTest::newRow("ADC data tab") << true;
}

// "Allow data saving" off, as in a fresh settings file: Write says at once that nothing will be
// recorded and where to switch recording on, says so through the run, and nothing is written.
void TstRunTab::writeWithRecordingOff()
{
    QFETCH(bool, adc);
    Rig rig(117, 13, true);
    QCOMPARE(rig.kernel()->settings()->u8(ParamOffset::allowDataSaving), quint8(0));
    const QString notice = QStringLiteral("Not recorded: \"Allow data saving\" is off in Options > Test options");
    QAction *write = adc ? rig.adcTab()->form()->actionWrite : rig.runTab()->form()->actionWrite;
    QAction *start = adc ? rig.adcTab()->form()->actionStart : rig.runTab()->form()->actionStart;
    QAction *stop = adc ? rig.adcTab()->form()->actionStop : rig.runTab()->form()->actionStop;
    write->trigger();
    QCOMPARE(rig.status(), notice);
    start->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.kernel()->data()->viewCopy().current.packetCount > 20, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), notice, 5000);
    stop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 5000);
    QCOMPARE(rig.status(), QString());
    QCOMPARE(QDir(rig.window->dataFolder()).entryList(QDir::Files), QStringList());
    QVERIFY(rig.prompts.boxes.isEmpty());

    // Switched off again before a run, the notice goes.
    write->trigger();
    QCOMPARE(rig.status(), notice);
    write->trigger();
    QCOMPARE(rig.status(), QString());
}

void TstRunTab::recordingStoppedByAFullDisk_data()
{
    QTest::addColumn<bool>("adc");
    QTest::newRow("run tab") << false;
    QTest::newRow("ADC data tab") << true;
}

// The data folder's disk fills during a recording: the box says why, and the tab shows the
// recording stopped while the run goes on: Write up, the write switch off, the live panel's
// line gone, no writing time. Write pressed again once room is freed records again, in files
// of their own, and shows it: its writing time counts from its own first record, never from the
// stopped recording's.
void TstRunTab::recordingStoppedByAFullDisk()
{
    QFETCH(bool, adc);
    Rig rig(117, 13, true);
    const QString data = rig.window->dataFolder();
    QVERIFY(QDir().mkpath(data));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(data, 1024 * 1024))
        QSKIP(qPrintable(mount.error()));
    rig.kernel()->setRecordingAllowed(true);
    RunVistrelTab *tab = adc ? nullptr : rig.runTab();
    Ui_RunAdcDataTab *adcForm = adc ? rig.adcTab()->form() : nullptr;
    QAction *write = adc ? adcForm->actionWrite : tab->form()->actionWrite;
    QAction *start = adc ? adcForm->actionStart : tab->form()->actionStart;
    QAction *stop = adc ? adcForm->actionStop : tab->form()->actionStop;
    const QString writing = QStringLiteral("Data are writing in file!");
    const QString suffix = adc ? QStringLiteral("*.dat") : QStringLiteral("*.bin");
    auto recordings = [&data, &suffix] { return QDir(data).entryList({suffix}, QDir::Files, QDir::Name); };
    auto switchOn = [&rig] {
        return rig.kernel()->settings()->u8(ParamOffset::writeData) != 0
               || rig.kernel()->dataParams()->u8(ParamOffset::writeData) != 0;
    };
    auto records = [&rig] { return rig.kernel()->data()->viewCopy().current.recordsWritten; };

    start->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    write->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(rig.status().startsWith(QStringLiteral(" Writing time: ")), 15000);
    if (tab)
        QTRY_VERIFY_WITH_TIMEOUT(panelTexts(tab).contains(writing), 5000);
    QCOMPARE(recordings().size(), 1);
    const QString stopped = recordings().first();

    const QString filler = data + QStringLiteral("filler");
    QVERIFY(testmounts::fillUp(filler));
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.boxes.size(), 1, 15000);
    const QString box = rig.prompts.texts().first();
    QVERIFY2(box.startsWith(QStringLiteral("Recording stopped: ")) && box.contains(QStringLiteral(" cannot be written: ")),
             qPrintable(box));
    QVERIFY(!write->isChecked());
    QVERIFY(!switchOn());
    QVERIFY(stop->isEnabled());
    QVERIFY(rig.kernel()->data()->viewCopy().current.runFlag);
    // Records keep coming, and the strip shows no writing time for them, nor the panel a recording.
    const quint32 stoppedAt = records();
    const quint32 packets = rig.kernel()->data()->viewCopy().current.packetCount;
    QTRY_VERIFY_WITH_TIMEOUT(rig.kernel()->data()->viewCopy().current.packetCount > packets + 30, 10000);
    QVERIFY2(!rig.status().contains(QStringLiteral("Writing time")), qPrintable(rig.status()));
    QVERIFY(!rig.window->statusPanel()->progressBar()->isVisible());
    if (tab)
        QVERIFY(!panelTexts(tab).contains(writing));
    QCOMPARE(records(), stoppedAt);

    // Room again: Write records anew, in a file of its own, and says so.
    QVERIFY(QFile::remove(filler));
    write->trigger();
    QVERIFY(write->isChecked());
    QVERIFY(switchOn());
    QTRY_COMPARE_WITH_TIMEOUT(recordings().size(), 2, 10000);
    const int header = adc ? 0 : 50;
    const int size = adc ? 22 : 92;
    QString fresh = recordings().constFirst() == stopped ? recordings().constLast() : recordings().constFirst();
    auto freshRecords = [&] { return qMax<qint64>(0, QFileInfo(data + fresh).size() - header) / size; };
    QTRY_VERIFY_WITH_TIMEOUT(freshRecords() > 30, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.status().startsWith(QStringLiteral(" Writing time: ")), 5000);
    if (tab)
        QTRY_VERIFY_WITH_TIMEOUT(panelTexts(tab).contains(writing), 5000);
    // The strip shows what the new file holds at most (it follows the file, 40 ms behind).
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^ Writing time: (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d\\d\\d)"))
            .match(rig.status());
    QVERIFY2(shown.hasMatch(), qPrintable(rig.status()));
    const qint64 shownMs = ((shown.captured(1).toLongLong() * 60 + shown.captured(2).toLongLong()) * 60
                            + shown.captured(3).toLongLong()) * 1000 + shown.captured(4).toLongLong();
    const qint64 rate = rig.kernel()->dataParams()->u16(ParamOffset::f_out);
    QVERIFY(rate > 0);
    const qint64 freshMs = freshRecords() * 1000 / rate;
    QVERIFY2(shownMs <= freshMs, qPrintable(QStringLiteral("%1 shown, the new recording %2 ms long")
                                                .arg(rig.status()).arg(freshMs)));
    stop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 5000);
    QCOMPARE(rig.prompts.boxes.size(), 1);
    // Both files hold whole records only.
    const QStringList files = recordings();
    for (const QString &f : files) {
        const qint64 bytes = QFileInfo(data + f).size();
        QVERIFY2(bytes > header && (bytes - header) % size == 0, qPrintable(f + ": " + QString::number(bytes)));
    }
}

void TstRunTab::startDuringRun()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    const int starts = rig.host->count(0x13);
    QVERIFY(invoke(tab, "on_actionStart_triggered"));
    QCOMPARE(rig.prompts.texts(), QStringList{"TELV is already started!"});
    QVERIFY(rig.kernel()->data()->viewCopy().current.runFlag);
    QCOMPARE(rig.host->count(0x13), starts);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
}

void TstRunTab::closedDuringStart_data()
{
    QTest::addColumn<bool>("adc");
    QTest::newRow("run tab") << false;
    QTest::newRow("ADC tab") << true;
}

// The main window closed while a start awaits the device's answer: the start ends there, the
// device stopped and the link closed, rather than started after the window has gone.
void TstRunTab::closedDuringStart()
{
    QFETCH(bool, adc);
    Rig rig(117, 13, true);
    const int startCode = adc ? 0x06 : rig.kernel()->startCommand(P_OutputDataFormat(13));
    QString error;
    QVERIFY2(kernelfixture::addFault(*rig.host,
                                     QStringLiteral("0x%1:delay=600").arg(startCode, 2, 16, QLatin1Char('0')),
                                     &error),
             qPrintable(error));
    (adc ? rig.adcTab()->form()->actionStart : rig.runTab()->form()->actionStart)->trigger();
    QVERIFY(rig.host->waitForCommand(startCode, 15000));
    QVERIFY(rig.kernel()->isRunStarting());
    // Whether the run ever came up: a start that went on is stopped later by other means, so
    // the device's state at the end alone cannot tell.
    bool everRunning = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this,
            [&] { everRunning = everRunning || rig.kernel()->data()->viewCopy().current.runFlag != 0; });
    watch.start(5);
    rig.window->close();
    // The device takes its commands in order: the delayed start, then the stop after it. The
    // link may stay open, idle, the stop the last the device heard.
    QVERIFY(rig.host->waitFor(
        [](const TestDeviceSnapshot &s) {
            return s.output == TestDeviceOutput::Off && !s.commands.isEmpty() && s.commands.last() == 0xFE;
        },
        15000));
    QVERIFY(!rig.kernel()->isRunStarting());
    QVERIFY(!everRunning);
    QCOMPARE(int(rig.kernel()->data()->viewCopy().current.runFlag), 0);
}

void TstRunTab::closedInsideStart_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<bool>("byTab");     // the tab's close button, else the main window's close
    QTest::addColumn<QString>("during"); // "read": the parameter read, answered late; "start":
                                         // the start command, answered late; "open": the serial
                                         // port's opening, whose settle waits turn the event loop
    QTest::newRow("run tab's close, parameter read") << false << true << "read";
    QTest::newRow("run tab's close, start command") << false << true << "start";
    QTest::newRow("run tab's close, serial open") << false << true << "open";
    QTest::newRow("ADC tab's close, parameter read") << true << true << "read";
    QTest::newRow("ADC tab's close, start command") << true << true << "start";
    QTest::newRow("ADC tab's close, serial open") << true << true << "open";
    QTest::newRow("window's close, run tab's serial open") << false << false << "open";
    QTest::newRow("window's close, ADC tab's serial open") << true << false << "open";
}

// A tab closed while its start is on its way stays, as it does during a run: the start comes to
// its end there, the tab can stop the device, and the main window gets its commands back. The
// main window closed while the start opens its serial link gives the start up before any
// command of it goes out.
void TstRunTab::closedInsideStart()
{
    QFETCH(bool, adc);
    QFETCH(bool, byTab);
    QFETCH(QString, during);
    Rig rig(117, 13, true, during == QLatin1String("open") ? Transport::Pty : Transport::Tcp);
    const int kind = adc ? Tabs::AdcData : Tabs::RunVistrel;
    const int startCode = adc ? 0x06 : rig.kernel()->startCommand(P_OutputDataFormat(13));
    QAction *start = adc ? rig.adcTab()->form()->actionStart : rig.runTab()->form()->actionStart;
    QAction *stop = adc ? rig.adcTab()->form()->actionStop : rig.runTab()->form()->actionStop;
    Tabs *tabs = rig.window->tabs();
    bool everRunning = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this,
            [&] { everRunning = everRunning || rig.kernel()->data()->viewCopy().current.runFlag != 0; });
    watch.start(5);
    auto close = [&] {
        if (byTab)
            pressTabClose(tabs, kind);
        else
            rig.window->close();
    };

    int commandsAtClose = -1;
    if (during == QLatin1String("open")) {
        // Closed once the start has made its link and waits for the port to settle.
        const CommunicationDevice *before = rig.kernel()->device();
        QTimer inOpen;
        connect(&inOpen, &QTimer::timeout, this, [&] {
            if (rig.kernel()->device() == before || commandsAtClose >= 0)
                return;
            commandsAtClose = int(rig.host->snapshot().commands.size());
            close();
        });
        inOpen.start(5);
        start->trigger();
        QVERIFY(commandsAtClose >= 0);
        QCOMPARE(commandsAtClose, 0);
    } else {
        const int code = during == QLatin1String("read") ? 0x0B : startCode;
        QString error;
        QVERIFY2(kernelfixture::addFault(*rig.host, QStringLiteral("0x%1:delay=600").arg(code, 2, 16, QLatin1Char('0')),
                                         &error),
                 qPrintable(error));
        start->trigger();
        QVERIFY(rig.host->waitForCommand(code, 15000));
        QVERIFY(rig.kernel()->isRunStarting());
        close();
    }

    if (!byTab) {
        // Given up: the tab is idle again and no start command went out.
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
        QVERIFY(!rig.kernel()->isRunStarting());
        QVERIFY(!everRunning);
        QCOMPARE(rig.host->count(startCode), 0);
        QCOMPARE(rig.host->snapshot().output, TestDeviceOutput::Off);
        return;
    }
    QVERIFY(tabs->findTab(kind) >= 0);
    // The start ends there: the run comes up, or, when the late answer misses its second on a
    // busy machine or the device's report went before it, the start or the run ends and says
    // why. Either way the tab takes it.
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled() || start->isEnabled(), 15000);
    if (stop->isEnabled()) {
        QVERIFY(!rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
        stop->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
    }
    QVERIFY(!rig.kernel()->isRunUnderWay());
    pressTabClose(tabs, kind);
    QCOMPARE(tabs->findTab(kind), -1);
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
    QVERIFY(rig.window->action(QStringLiteral("actionRunVistrel"))->isEnabled());
}

// The tab's close pressed as the stop's result comes (taken by the event loop the main
// window's repaint turns): the tab, idle by then, goes, and gives the commands back.
void TstRunTab::closedAsItsStopEnds()
{
    Rig rig(117, 13, true);
    Tabs *tabs = rig.window->tabs();
    QObject before; // heard ahead of the tab's own tie, made at its start
    connect(rig.kernel(), &PKernel::completeRunStop, &before,
            [&] { QTimer::singleShot(0, tabs, [&] { pressTabClose(tabs, Tabs::RunVistrel); }); });
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    tab->form()->actionStop->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(tabs->findTab(Tabs::RunVistrel), -1, 5000);
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
    QVERIFY(rig.host->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
}

void TstRunTab::failedStartSaysWhy_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<QStringList>("faults"); // "start": the start command of format 13
    // The cause after the text: no answer; else the acknowledgement's other word, 0x1234.
    QTest::addColumn<bool>("noAnswer");
    const QString silentInformation = QStringLiteral("0x12:silence*always");
    QTest::newRow("silent device") << false << QStringList{"any:silence*always"} << true;
    // The device information before the parameter read goes unanswered and the start goes on:
    // the start command is then acknowledged with another word, or is itself unanswered.
    QTest::newRow("start refused") << false << QStringList{silentInformation, "start:wrongword=0x1234"} << false;
    QTest::newRow("start unanswered") << false << QStringList{silentInformation, "start:silence"} << true;
    QTest::newRow("ADC: silent device") << true << QStringList{"any:silence*always"} << true;
    QTest::newRow("ADC: start refused") << true << QStringList{silentInformation, "0x06:wrongword=0x1234"} << false;
}

void TstRunTab::failedStartSaysWhy()
{
    QFETCH(bool, adc);
    QFETCH(QStringList, faults);
    QFETCH(bool, noAnswer);
    Rig rig(117, 13, true);
    rig.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs);
    for (QString fault : std::as_const(faults)) {
        if (fault.startsWith(QLatin1String("start:")))
            fault.replace(0, 5, QStringLiteral("0x%1").arg(rig.kernel()->startCommand(P_OutputDataFormat(13)), 2, 16,
                                                            QLatin1Char('0')));
        QString error;
        QVERIFY2(kernelfixture::addFault(*rig.host, fault, &error), qPrintable(error));
    }
    RunVistrelTab *tab = adc ? nullptr : rig.runTab();
    RunAdcDataTab *adcTab = adc ? rig.adcTab() : nullptr;
    (adc ? adcTab->form()->actionStart : tab->form()->actionStart)->trigger();
    // The start's own text, then what the link tried and what happened: only when that was the
    // start's own failure.
    QString text = adc ? QStringLiteral("Cannot start adc data!") : QStringLiteral("Cannot start TELV!");
    const int startWord = 7 + (adc ? 0x06 : rig.kernel()->startCommand(P_OutputDataFormat(13)));
    if (noAnswer)
        text += QStringLiteral("\nNo answer from 127.0.0.1 port %1 within %2 ms")
                    .arg(rig.host->port())
                    .arg(kernelfixture::kShortReplyWaitMs);
    else
        text += QStringLiteral("\nAcknowledgement from 127.0.0.1 port %1 carries the word 0x1234, 0x%2 expected")
                    .arg(rig.host->port())
                    .arg(QString::number(startWord, 16).toUpper(), 4, QLatin1Char('0'));
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.texts(), QStringList{text}, 30000);
    QVERIFY(!rig.kernel()->isDeviceConnected());
    if (adc) {
        QVERIFY(adcTab->form()->actionStart->isEnabled());
        QVERIFY(!adcTab->form()->actionStop->isEnabled());
        QVERIFY(!adcTab->writingStatusActive());
    } else {
        QVERIFY(tab->form()->actionStart->isEnabled());
        QVERIFY(!tab->form()->actionStop->isEnabled());
        QVERIFY(!tab->runTimersActive());
    }
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

void TstRunTab::startInsideACommand_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("command"); // the command's own, which the device must take once
    QTest::addColumn<QString>("text"); // the command's box; empty: its tab
    QTest::newRow("Device information") << "actionRunDevInfo" << 0x12 << "";
    QTest::newRow("Load parameters") << "actionParamLoad" << 0x0E << "Parameters were successfully loaded!";
}

// Start clicked while a menu command opens the serial link, whose open waits with the event
// loop turning: the link is not opened again under the command's feet, the command ends whole,
// and the run starts once it is over.
void TstRunTab::startInsideACommand()
{
    QFETCH(QString, action);
    QFETCH(int, command);
    QFETCH(QString, text);
    Rig rig(117, 13, true, Transport::Pty);
    // The record names the device's own serial number and COM1 rate: a load asks nothing.
    rig.host->configure([](TestDeviceEngine &e) {
        for (int i = 0; i < 8; ++i)
            e.setBlockByte(2040 + i, quint8("TESTDEV1"[i]));
    });
    rig.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    rig.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    RunVistrelTab *tab = rig.runTab();
    QAction *start = tab->form()->actionStart;
    QWidget *startButton = tab->form()->toolBar->widgetForAction(start);
    QVERIFY(startButton);
    const int startCode = rig.kernel()->startCommand(P_OutputDataFormat(13));
    bool greyInside = false;
    QObject inside;
    const auto clicked = kernelfixture::insideNextOpen(*rig.kernel(), &inside, [&] {
        greyInside = !start->isEnabled();
        QTest::mouseClick(startButton, Qt::LeftButton);
    });
    rig.window->action(action)->trigger();
    QVERIFY(*clicked);
    QVERIFY(greyInside);
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled(), 30000);
    if (text.isEmpty())
        QVERIFY(rig.window->tabs()->pageOf(Tabs::DeviceInformation));
    QCOMPARE(rig.prompts.texts(), text.isEmpty() ? QStringList() : QStringList{text});
    QCOMPARE(rig.host->count(command), 1);
    QCOMPARE(rig.host->count(startCode), 0);
    QVERIFY(!rig.kernel()->data()->viewCopy().current.runFlag);
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(!rig.kernel()->isDeviceBusy());
    // Start is lit again, and starts a run of its own.
    QVERIFY(start->isEnabled());
    QTest::mouseClick(startButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QCOMPARE(rig.host->count(startCode), 1);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 5000);
    QVERIFY(!rig.kernel()->isDeviceBusy());
}

void TstRunTab::getBitInsideACommand_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("serial"); // inside the serial open, else inside the TCP exchange
    QTest::addColumn<int>("command"); // the command's own, which the device must take once
    QTest::addColumn<int>("tab");     // the command's tab; 0: its box
    QTest::addColumn<QString>("text"); // the command's box
    for (bool serial : {false, true}) {
        const char *where = serial ? "serial open" : "TCP";
        QTest::addRow("Device information, %s", where) << "actionRunDevInfo" << serial << 0x12
                                                       << int(Tabs::DeviceInformation) << QString();
        QTest::addRow("Read parameters, %s", where) << "actionParamRead" << serial << 0x0B << int(Tabs::Parameters)
                                                    << QString();
        QTest::addRow("Load parameters, %s", where) << "actionParamLoad" << serial << 0x0E << 0
                                                    << "Parameters were successfully loaded!";
    }
}

// Get BIT stays lit in request mode while another command holds the link: clicked then, it is
// refused with its box alone, and the command that holds the link runs to its own end (its
// tab or box, its link closed, the menus and Start lit again).
void TstRunTab::getBitInsideACommand()
{
    QFETCH(QString, action);
    QFETCH(bool, serial);
    QFETCH(int, command);
    QFETCH(int, tab);
    QFETCH(QString, text);
    Rig rig(117, 12, true, serial ? Transport::Pty : Transport::Tcp);
    rig.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    // The record names the device's own serial number and COM1 rate: a load asks nothing.
    rig.host->configure([](TestDeviceEngine &e) {
        for (int i = 0; i < 8; ++i)
            e.setBlockByte(2040 + i, quint8("TESTDEV1"[i]));
    });
    PParam *s = rig.kernel()->settings();
    s->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    s->setU8(ParamOffset::COM1_bps_TELV, 7);
    s->setU8(ParamOffset::outputMode, 1);
    RunVistrelTab *runTab = rig.runTab();
    QAction *getBit = rig.window->action(QStringLiteral("actionRunGetBit"));
    QString refusal;
    bool litInside = false;
    QObject inside;
    const auto clicked = kernelfixture::insideNextOpen(*rig.kernel(), &inside, [&] {
        refusal = rig.kernel()->openRefusal();
        litInside = getBit->isEnabled();
        getBit->trigger();
    });
    rig.window->action(action)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*clicked, 15000);
    QVERIFY(litInside);
    QVERIFY(!refusal.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled(), 30000);
    QStringList expected{QStringLiteral("Cannot read get bit!\n") + refusal};
    if (!text.isEmpty())
        expected << text;
    QCOMPARE(rig.prompts.texts(), expected);
    if (tab)
        QVERIFY(rig.window->tabs()->pageOf(tab));
    QCOMPARE(rig.host->count(command), 1);
    QCOMPARE(rig.host->count(0x1A), 0);
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(!rig.kernel()->isDeviceBusy());
    QVERIFY(runTab->form()->actionStart->isEnabled());
    // The link is free: Get BIT asked now runs.
    getBit->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->tabs()->findTab(Tabs::GetBitResults) >= 0, 15000);
    QCOMPARE(rig.host->count(0x1A), 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled(), 15000);
    QVERIFY(!rig.kernel()->isDeviceBusy());
}

// Get BIT clicked while the run tab's start is on its way: refused, it leaves the menus grey
// as the start has them until the start's end; the start completes and Stop ends the run.
void TstRunTab::getBitInsideTheRunStart()
{
    Rig rig(117, 12, true);
    rig.kernel()->settings()->setU8(ParamOffset::outputMode, 1);
    RunVistrelTab *tab = rig.runTab();
    QAction *getBit = rig.window->action(QStringLiteral("actionRunGetBit"));
    const QList<QAction *> menus{rig.window->action(QStringLiteral("actionOptionsTest")),
                                 rig.window->action(QStringLiteral("actionOptionsUserDefinedData")),
                                 rig.window->action(QStringLiteral("actionFileEmulate")),
                                 rig.window->action(QStringLiteral("actionRunDevInfo"))};
    const auto anyLit = [&] { return std::any_of(menus.begin(), menus.end(), [](QAction *a) { return a->isEnabled(); }); };
    QString refusal;
    bool litAfterRefusal = true;
    QObject inside;
    const auto clicked = kernelfixture::insideNextOpen(*rig.kernel(), &inside, [&] {
        refusal = rig.kernel()->openRefusal();
        getBit->trigger();
        litAfterRefusal = anyLit();
    });
    // Whether a menu came back before the run was on.
    bool litDuringStart = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!tab->form()->actionStop->isEnabled() && rig.kernel()->isRunUnderWay())
            litDuringStart = litDuringStart || anyLit();
    });
    watch.start(5);
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(*clicked, 15000);
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(rig.prompts.texts(), QStringList{QStringLiteral("Cannot read get bit!\n") + refusal});
    QVERIFY(!litAfterRefusal);
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    watch.stop();
    QVERIFY(!litDuringStart);
    QVERIFY(!anyLit());
    QVERIFY(rig.kernel()->data()->viewCopy().current.runFlag);
    QCOMPARE(rig.host->count(0x1A), 0);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 15000);
    QVERIFY(rig.host->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QVERIFY(menus.first()->isEnabled());
    QVERIFY(!rig.kernel()->isDeviceBusy());
    QCOMPARE(rig.prompts.texts().size(), 1);
}

void TstRunTab::stopThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("adc");
    QTest::newRow("run tab") << false;
    QTest::newRow("ADC tab") << true;
}

// A stop command the port refuses, the link still open: the kernel has ended the run all the
// same, so the tab closes the link, goes idle with Start lit and says why the device may not
// have heard the stop.
void TstRunTab::stopThatCannotBeWritten()
{
    QFETCH(bool, adc);
    Rig rig(117, 13, true);
    RunVistrelTab *tab = adc ? nullptr : rig.runTab();
    RunAdcDataTab *adcTab = adc ? rig.adcTab() : nullptr;
    QAction *start = adc ? adcTab->form()->actionStart : tab->form()->actionStart;
    QAction *stop = adc ? adcTab->form()->actionStop : tab->form()->actionStop;
    start->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 15000);
    QVERIFY(refuseWrites(rig.kernel()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ReadOnly device")));
    stop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 5000);
    QVERIFY(!stop->isEnabled());
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(!rig.kernel()->isDeviceBusy());
    QVERIFY(!rig.kernel()->data()->viewCopy().current.runFlag);
    QVERIFY(adc ? !adcTab->writingStatusActive() : !tab->runTimersActive());
    const QString text = adc ? QStringLiteral("Cannot properly stop adc data!") : QStringLiteral("Cannot stop TELV!");
    QCOMPARE(rig.prompts.texts(),
             QStringList{text + QStringLiteral("\nThe stop command could not be written to 127.0.0.1 port %1").arg(rig.host->port())});
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

// A run the kernel ends itself, its initial-alignment report never come, says so and goes idle.
void TstRunTab::noReportSaysWhy_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("requestMode");
    // A continuous device's packages count against the report; a request-mode device sends
    // nothing before it, so its initial alignment bounds the wait.
    QTest::newRow("continuous format 13") << 13 << false;
    QTest::newRow("request mode, polled format 12") << 12 << true;
}

void TstRunTab::noReportSaysWhy()
{
    QFETCH(int, format);
    QFETCH(bool, requestMode);
    Rig rig(117, format, true);
    QString error;
    QVERIFY2(kernelfixture::addFault(*rig.host, QStringLiteral("report:noreport"), &error), qPrintable(error));
    rig.kernel()->settings()->setU8(ParamOffset::outputMode, requestMode ? 1 : 0);
    RunVistrelTab *tab = rig.runTab();
    QElapsedTimer clock;
    qint64 startedMs = -1;
    QObject::connect(rig.kernel(), qOverload<bool>(&PKernel::completeRunVistrel), rig.window.get(),
                     [&](bool ok) {
                         if (ok)
                             startedMs = clock.elapsed();
                     });
    clock.start();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(startedMs >= 0, 15000);
    const qint64 allowedMs = PKernel::initialAlignmentMs(*rig.kernel()->dataParams()) + PKernel::kReportMarginMs;
    // The run is told ended within what its initial alignment allows, with room for a loaded machine.
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.texts(),
                              QStringList{QStringLiteral("Run stopped: the device sent no initial-alignment report.")},
                              int(allowedMs) + 20000);
    QVERIFY2(clock.elapsed() - startedMs < allowedMs + 15000, qPrintable(QString::number(clock.elapsed() - startedMs)));
    if (requestMode)
        QVERIFY2(clock.elapsed() - startedMs >= allowedMs - 100, qPrintable(QString::number(clock.elapsed() - startedMs)));
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(tab->form()->actionStart->isEnabled());
    QVERIFY(!tab->form()->actionStop->isEnabled());
    QVERIFY(!tab->runTimersActive());
}

void TstRunTab::deviceHangsUp()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    // Ticks of 50 ms: the meter's second is the end-to-end walk's, which waits for its rate.
    tab->setRateTickBound(50);
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(points(tab->timePlot()) > 0, 10000);
    rig.host->dropClient();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->isDeviceConnected(), 10000);
    // Ten rates of nothing: the mean is 0 Hz.
    QTRY_COMPARE_WITH_TIMEOUT(rig.info(), QStringLiteral("0 Hz"), 40000);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(!tab->runTimersActive());
    QVERIFY(!tab->form()->actionStop->isEnabled());
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

void TstRunTab::usbFailureFromDevice()
{
    Rig rig(117, 13, true);
    rig.host->configure([](TestDeviceEngine &e) {
        TestDeviceValues v;
        v.usw = 0x0004;
        e.setValues(v);
    });
    // The TELV edition stops on a key failure only when its settings say so.
    rig.kernel()->settings()->setU8(ParamOffset::Stop_on_failure, 1);
    rig.kernel()->dataParams()->setU16(ParamOffset::t_ia, 0);
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    const QString message = QStringLiteral("Gyroscopes failure was detected!\nDevice has been stopped.");
    QTRY_VERIFY_WITH_TIMEOUT(rig.prompts.texts().contains(message), 20000);
    QVERIFY(!rig.kernel()->data()->viewCopy().current.runFlag);
    // The next package finds the run ended and the kernel stops the device: the tab is idle.
    QVERIFY(rig.host->waitForCommand(0xFE, 5000));
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    // The balloon saw the bit in every package until then; no second message followed.
    QCOMPARE(rig.prompts.texts().count(message), 1);
    QVERIFY(!tab->runTimersActive());
}

void TstRunTab::autoStart()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(Transport::Tcp);
    host->configure([](TestDeviceEngine &e) {
        e.setOutputRate(100);
        e.setAutoStart(13);
    });
    {
        PParam p;
        for (const auto &field : host->linkSettings())
            p.setBytes(field.first, field.second);
        p.setU8(ParamOffset::allowAutoStart, 1);
        p.setU8(ParamOffset::outputDataFormat, 13);
        QVERIFY(p.save(folder.settingsFile()));
    }
    MainWindow w(117);
    QTRY_VERIFY_WITH_TIMEOUT(w.tabs()->findTab(Tabs::RunVistrel) >= 0, 30000);
    auto *tab = qobject_cast<RunVistrelTab *>(w.tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    QVERIFY(w.kernel()->data()->viewCopy().current.runFlag);
    QVERIFY(tab->form()->actionStop->isEnabled());
    // No countdown for a device that was already sending.
    QVERIFY(w.statusPanel()->statusLabel()->text().isEmpty() ||
            !w.statusPanel()->statusLabel()->text().startsWith(QStringLiteral("Initial alignment")));
    QTRY_VERIFY_WITH_TIMEOUT(points(tab->timePlot()) > 0, 10000);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(prompts.boxes.isEmpty());
    hosts.release();
}

// The imitator's window, opened in the first of three runs, ends the imitation at every run's
// end (a Stop, a run the decoder ends), in every run, and greys Imitate until the next run is
// on: nothing of it reaches the next start's exchange or a device command after the runs.
void TstRunTab::snapshotAndImitator()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    const int startCode = rig.kernel()->startCommand(P_OutputDataFormat(13));
    QPushButton *imitate = nullptr;
    qint64 endOfLastRun = -1; // where the last run's stop command ends in the host's input
    for (int run = 1; run <= 3; ++run) {
        tab->form()->actionStart->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionFire->isEnabled(), 15000);
        if (run == 1) {
            rig.prompts.onDialog = [](QDialog *d) { QMetaObject::invokeMethod(d, "on_buttonBox_accepted"); };
            // The snapshot's measuring second is tst_snapshots' to time.
            tab->firesInput()->setMeasureBound(20);
            tab->form()->actionFire->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(rig.window->tabs()->findTab(Tabs::Snapshots) >= 0, 15000);
            QCOMPARE(points(tab->snapshotsPlot()), 1);
            QCOMPARE(tab->snapshotsPlot()->lines().first().points.first().x(), 1.0);
            tab->form()->actionAidingDataImitation->trigger();
            QVERIFY(tab->imitator()->isVisible());
            imitate = tab->imitator()->findChild<QPushButton *>(QStringLiteral("imitate_PB"));
            QVERIFY(imitate);
            tab->imitator()->findChild<QSpinBox *>(QStringLiteral("interval_SB"))->setValue(50);
        } else {
            QVERIFY2(!inputSince(rig.host->snapshot(), endOfLastRun).contains(kAidingPackage), qPrintable(QString::number(run)));
        }
        // The last run asks the device for its output at every tick as well.
        if (run == 3)
            tab->imitator()->findChild<QCheckBox *>(QStringLiteral("request_ChB"))->setChecked(true);
        QVERIFY(imitate->isEnabled());
        const qint64 clicked = rig.host->snapshot().bytesReceived;
        imitate->click();
        QVERIFY(tab->imitator()->imitator()->isRunning());
        QVERIFY(rig.host->waitFor([&](const TestDeviceSnapshot &s) { return inputSince(s, clicked).contains(kAidingPackage); },
                                  10000));
        if (run == 2) {
            // The decoder ends the run: the next package stops it.
            QMutexLocker lock(&rig.kernel()->data()->viewLock());
            rig.kernel()->data()->terminate();
        } else {
            tab->form()->actionStop->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 15000);
        QVERIFY2(!imitate->isChecked(), qPrintable(QString::number(run)));
        QVERIFY(!imitate->isEnabled());
        QVERIFY(!tab->imitator()->imitator()->isRunning());
        // What the imitator wrote before the stop may reach the device after the tab is idle:
        // only what follows the stop command counts.
        QVERIFY(rig.host->waitFor([&](const TestDeviceSnapshot &s) { return (endOfLastRun = afterLastStop(s, clicked)) >= 0; },
                                  10000));
    }
    // A device command after the runs takes nothing of the imitator.
    const int startsBefore = rig.host->count(startCode);
    rig.window->triggerAction(QStringLiteral("actionRunDevInfo"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->tabs()->findTab(Tabs::DeviceInformation) >= 0, 15000);
    QVERIFY(!inputSince(rig.host->snapshot(), endOfLastRun).contains(kAidingPackage));
    QCOMPARE(rig.host->count(startCode), startsBefore);
    tab->imitator()->hide();
}

void TstRunTab::othersTiesToTheKernelStay_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("device command") << "command";
    QTest::newRow("run tab's run") << "run";
    QTest::newRow("ADC tab's run") << "adc";
}

// A window drops only the ties to the kernel it made: one made elsewhere (a tool window's)
// still hears the kernel after a device command of the main window and after each tab's run.
void TstRunTab::othersTiesToTheKernelStay()
{
    QFETCH(QString, what);
    Rig rig(117, 13, true);
    QObject elsewhere;
    int stopsHeard = 0;
    connect(rig.kernel(), &PKernel::runStopping, &elsewhere, [&] { ++stopsHeard; });
    RunVistrelTab *tab = rig.runTab();
    if (what == QLatin1String("command")) {
        rig.window->triggerAction(QStringLiteral("actionRunDevInfo"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.window->tabs()->findTab(Tabs::DeviceInformation) >= 0, 15000);
    } else {
        Ui_RunAdcDataTab *adc = what == QLatin1String("adc") ? rig.adcTab()->form() : nullptr;
        (adc ? adc->actionStart : tab->form()->actionStart)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT((adc ? adc->actionStop : tab->form()->actionStop)->isEnabled(), 15000);
        (adc ? adc->actionStop : tab->form()->actionStop)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT((adc ? adc->actionStart : tab->form()->actionStart)->isEnabled(), 15000);
    }
    const int before = stopsHeard;
    rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 15000);
    QCOMPARE(stopsHeard, before + 1);
}

// Get BIT stays enabled in request mode, so it can be asked while the stop takes the last
// frames: nothing but the stop goes out then, and the test runs once the stop is over.
void TstRunTab::getBitDuringStopFollowsIt()
{
    Rig rig(117, 12, true);
    rig.kernel()->settings()->setU8(ParamOffset::outputMode, 1);
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QAction *getBit = rig.window->action(QStringLiteral("actionRunGetBit"));
    bool askedWhileStopping = false;
    // Queued as the stop begins, run by the first turn of its nested wait.
    QObject::connect(rig.kernel(), &PKernel::runStopping, rig.window.get(), [&] {
        QTimer::singleShot(0, rig.window.get(), [&] {
            askedWhileStopping = rig.kernel()->isStopping() && getBit->isEnabled();
            getBit->trigger();
        });
    });
    const qsizetype before = rig.host->snapshot().commands.size();
    tab->form()->actionStop->trigger();
    QVERIFY(askedWhileStopping);
    QVERIFY(rig.host->snapshot().commands.indexOf(quint8(0x1A), before) < 0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->tabs()->findTab(Tabs::GetBitResults) >= 0, 15000);
    // The run's stop, then the test's own chain on a link of its own: its stop, then 0x1A.
    const QList<quint8> commands = rig.host->snapshot().commands.mid(before);
    const qsizetype stop = commands.indexOf(quint8(0xFE));
    QVERIFY(stop >= 0);
    const qsizetype bit = commands.indexOf(quint8(0x1A), stop);
    QVERIFY2(bit > stop + 1, qPrintable(QString::number(bit)));
    for (qsizetype i = stop; i < bit; ++i)
        QCOMPARE(commands.at(i), quint8(0xFE));
    QVERIFY(tab->form()->actionStart->isEnabled());
}

void TstRunTab::pppSeedDuringStopFollowsIt_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::newRow("store") << "actionPPPSEED_STORE" << 0xB6;
    QTest::newRow("restore") << "actionPPPSEED_RESTORE" << 0xB7;
    QTest::newRow("clear") << "actionPPPSEED_CLEAR" << 0xB8;
}

// The seed actions stay enabled while the stop takes its last frames, when the link sends
// nothing but the stop: the command follows the stop rather than being lost without a word.
void TstRunTab::pppSeedDuringStopFollowsIt()
{
    QFETCH(QString, action);
    QFETCH(int, code);
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QAction *seed = tab->findChild<QAction *>(action);
    QVERIFY(seed);
    bool askedWhileStopping = false;
    // Queued as the stop begins, run by the first turn of its nested wait.
    QObject::connect(rig.kernel(), &PKernel::runStopping, tab, [&] {
        QTimer::singleShot(0, tab, [&] {
            askedWhileStopping = rig.kernel()->isStopping() && seed->isEnabled();
            seed->trigger();
        });
    });
    const int runConnections = rig.host->snapshot().connections;
    tab->form()->actionStop->trigger();
    QVERIFY(askedWhileStopping);
    QVERIFY(rig.host->waitForCommand(code, 15000));
    // It went once the stop was over, on a link of its own: the stop had closed the run's.
    QVERIFY(rig.host->snapshot().connections > runConnections);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->isDeviceConnected(), 5000);
    QVERIFY(tab->form()->actionStart->isEnabled());
    QVERIFY(rig.prompts.boxes.isEmpty());
}

void TstRunTab::pppSeedWithoutRun()
{
    Rig rig(117, 13, true);
    RunVistrelTab *tab = rig.runTab();
    QVERIFY(tab->form()->actionPPPSEED_STORE->isEnabled());
    tab->form()->actionPPPSEED_STORE->trigger();
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(rig.host->waitFor([](const TestDeviceSnapshot &s) { return !s.commands.isEmpty(); }, 5000));
    QVERIFY(rig.prompts.boxes.isEmpty());
}

void TstRunTab::pppSeedUnopenableLink()
{
    Rig rig;
    kernelfixture::useTcp(*rig.kernel(), kernelfixture::closedPort());
    RunVistrelTab *tab = rig.runTab();
    tab->form()->actionPPPSEED_CLEAR->trigger();
    QCOMPARE(rig.prompts.boxes.size(), 1);
    QCOMPARE(rig.prompts.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(!rig.prompts.boxes.first().text.isEmpty());
    QCOMPARE(rig.prompts.boxes.first().text, rig.kernel()->deviceErrorString());
}

// The tab closed while the serial port opens for a seed command (no run): the open ends for
// nobody, nothing is sent, and the link is closed and free.
void TstRunTab::pppSeedTabClosedInsideItsOpen()
{
    Rig rig(117, 13, true, Transport::Pty);
    Tabs *tabs = rig.window->tabs();
    QPointer<RunVistrelTab> tab = rig.runTab();
    QObject inside;
    const auto closed = kernelfixture::insideNextOpen(*rig.kernel(), &inside,
                                                      [&] { pressTabClose(tabs, Tabs::RunVistrel); });
    tab->form()->actionPPPSEED_STORE->trigger();
    QVERIFY(*closed);
    QVERIFY(!tab);
    QCOMPARE(tabs->findTab(Tabs::RunVistrel), -1);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->isDeviceBusy(), 5000);
    QVERIFY(!rig.kernel()->isDeviceConnected());
    QVERIFY(rig.prompts.boxes.isEmpty());
    // The port is closed: nothing more can go out, and nothing of the seed went.
    QVERIFY(!rig.host->waitForCommand(0xB6, 1000));
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

// A seed command pressed while Device information waits for the device's answer: the seed
// actions are grey then, and a press that comes all the same is refused, nothing of it sent
// into that exchange, which ends as its own.
void TstRunTab::pppSeedInsideACommand()
{
    Rig rig(117, 13, true, Transport::Pty);
    rig.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs * 3);
    QString error;
    QVERIFY2(kernelfixture::addFault(*rig.host, QStringLiteral("0x12:silence"), &error), qPrintable(error));
    RunVistrelTab *tab = rig.runTab();
    QAction *seed = tab->form()->actionPPPSEED_STORE;
    QVERIFY(seed->isEnabled());
    bool pressed = false;
    bool greyInside = false;
    QString refusal;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (pressed || rig.host->count(0x12) == 0 || !rig.kernel()->isDeviceBusy())
            return;
        pressed = true;
        greyInside = !seed->isEnabled() && !tab->form()->actionPPPSEED_CLEAR->isEnabled();
        refusal = rig.kernel()->openRefusal();
        QVERIFY(invoke(tab, "on_actionPPPSEED_STORE_triggered"));
    });
    watch.start(5);
    rig.window->action(QStringLiteral("actionRunDevInfo"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled(), 30000);
    watch.stop();
    QVERIFY(pressed);
    QVERIFY(greyInside);
    QVERIFY(!refusal.isEmpty());
    QCOMPARE(rig.host->count(0xB6), 0);
    QCOMPARE(rig.prompts.texts().size(), 2);
    QCOMPARE(rig.prompts.texts().first(), refusal);
    QVERIFY2(rig.prompts.texts().last().startsWith(QStringLiteral("Cannot read device information!\n")),
             qPrintable(rig.prompts.texts().last()));
    QVERIFY(!rig.kernel()->isDeviceBusy());
    QVERIFY(seed->isEnabled());
}

// --- ADC data tab ----------------------------------------------------------------------------------

void TstRunTab::adcRun()
{
    Rig rig(117, 13, true, Transport::Pty);
    RunAdcDataTab *tab = rig.adcTab();
    QVERIFY(tab);
    QCOMPARE(tab->plot()->lineCount(), 20);
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QVERIFY(tab->writingStatusActive());
    // The records reach the tab. The device's multiplexed word walks the slow-data slots 0 to 6,
    // so the seventh record of the run is the first complete one and the first on the plot, at
    // 7 / f_out seconds (100 Hz).
    QTRY_VERIFY_WITH_TIMEOUT(points(tab->plot()) >= 10, 10000);
    QCOMPARE(qRound(tab->plot()->lines().first().points.first().x() * 100), 7);
    QVERIFY(invoke(tab, "on_actionStart_triggered"));
    QCOMPARE(rig.prompts.texts(), QStringList{"TELV is already started!"});
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(!tab->writingStatusActive());
    QVERIFY(!tab->form()->actionWrite->isChecked());
    QVERIFY(rig.host->count(0xFE) >= 1);
    QCOMPARE(rig.prompts.boxes.size(), 1);
}

void TstRunTab::adcPointLimitAndGate()
{
    Rig rig;
    RunAdcDataTab *tab = rig.adcTab();
    PParam *d = rig.kernel()->dataParams();
    d->setU16(ParamOffset::f_out, 200);
    d->setU16(ParamOffset::averageData, 2);
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunAdcData", Q_ARG(bool, true)));
    QCOMPARE(tab->plot()->model().maxPointCount, 1000);
    for (quint32 i = 1; i <= 1100; ++i)
        QVERIFY(QMetaObject::invokeMethod(tab, "completeRunAdcData", Q_ARG(P_Data, record(i))));
    QCOMPARE(points(tab->plot()), 1000);
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunAdcData", Q_ARG(P_Data, record(1101, 0))));
    QCOMPARE(tab->plot()->lines().first().points.last().x(), 1100.0 / 200);
}

void TstRunTab::adcFailedStop()
{
    Rig rig;
    RunAdcDataTab *tab = rig.adcTab();
    rig.kernel()->data()->currentData.runFlag = 1;
    QVERIFY(QMetaObject::invokeMethod(tab, "completeRunAdcData", Q_ARG(bool, true)));
    tab->form()->actionWrite->setChecked(true);
    rig.kernel()->data()->currentData.runFlag = 0;
    rig.kernel()->emitCompleteRunStop(false);
    QCOMPARE(rig.prompts.texts(), QStringList{"Cannot properly stop adc data!"});
    QVERIFY(tab->form()->actionStart->isEnabled());
    QVERIFY(!tab->writingStatusActive());
    QVERIFY(!tab->form()->actionWrite->isChecked());
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

// The ADC run changes none of the operator's settings, and a device that falls silent or ends
// the link is named while the run goes on, as on the run tab; Stop then ends the run, says why
// when it could not reach the device, and lights Start.
void TstRunTab::adcDeviceGoes_data()
{
    QTest::addColumn<QString>("fault");     // empty: the host drops the link
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("stopBox");
    QTest::newRow("device ended mid-run") << QString() << "Link to the device lost"
                                          << "Cannot properly stop adc data!\nThe link to ";
    QTest::newRow("data:disconnect=12") << "data:disconnect=12" << "Link to the device lost"
                                        << "Cannot properly stop adc data!\nThe link to ";
    QTest::newRow("data:silence") << "data:silence*always" << "No data from the device since " << QString();
}

void TstRunTab::adcDeviceGoes()
{
    QFETCH(QString, fault);
    QFETCH(QString, status);
    QFETCH(QString, stopBox);
    Rig rig(117, 13, true);
    PParam *s = rig.kernel()->settings();
    s->setRequestMode(1);
    const QByteArray before = s->bytes(0, kParamImageSize);
    RunAdcDataTab *tab = rig.adcTab();
    tab->form()->actionStart->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(points(tab->plot()) > 0, 10000);
    rig.kernel()->runWatch()->setThresholdOverride(500);
    if (fault.isEmpty()) {
        rig.host->dropClient();
    } else {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
        rig.host->addFault(f);
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.status().startsWith(status), 15000);
    QVERIFY(tab->form()->actionStop->isEnabled());
    tab->form()->actionStop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    QVERIFY(!rig.kernel()->data()->viewCopy().current.runFlag);
    QVERIFY(!tab->writingStatusActive());
    if (stopBox.isEmpty()) {
        QVERIFY2(rig.prompts.texts().isEmpty(), qPrintable(rig.prompts.texts().join('|')));
    } else {
        QCOMPARE(rig.prompts.texts().size(), 1);
        QVERIFY2(rig.prompts.texts().first().startsWith(stopBox)
                     && rig.prompts.texts().first().endsWith(QStringLiteral(" was closed by the device")),
                 qPrintable(rig.prompts.texts().first()));
    }
    // The run's end leaves the settings as the operator had them.
    QCOMPARE(s->bytes(0, kParamImageSize), before);
}

// --- File menu --------------------------------------------------------------------------------------

void TstRunTab::saveAs_data()
{
    QTest::addColumn<QByteArray>("idn");
    QTest::addColumn<QByteArray>("deviceName");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("IDN") << QByteArray("TESTDEV1") << QByteArray("NAV") << "TESTDEV1-";
    QTest::newRow("no IDN: device name") << QByteArray() << QByteArray("NAV") << "NAV-";
    QTest::newRow("neither") << QByteArray() << QByteArray() << "-";
}

void TstRunTab::saveAs()
{
    QFETCH(QByteArray, idn);
    QFETCH(QByteArray, deviceName);
    QFETCH(QString, prefix);
    Rig rig;
    PParam *s = rig.kernel()->settings();
    s->setBytes(ParamOffset::IDN, idn.leftJustified(8, '\0'));
    s->setBytes(ParamOffset::Device_Name, deviceName.leftJustified(8, '\0'));
    const QString chosen = rig.folder.file(QStringLiteral("elsewhere/test.bin"));
    rig.prompts.fileNames << chosen << rig.folder.file(QStringLiteral("elsewhere/test"));
    rig.window->action(QStringLiteral("actionFileSaveAs"))->trigger();
    QCOMPARE(rig.prompts.fileCaptions, QStringList{"Save file"});
    const QString proposed = rig.prompts.filePaths.first();
    const QString data = rig.window->dataFolder();
    QVERIFY2(proposed.startsWith(data + prefix), qPrintable(proposed));
    QVERIFY(QRegularExpression(QStringLiteral("-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$")).match(proposed).hasMatch());
    const QString base = QFileInfo(chosen).absolutePath() + QStringLiteral("/test");
    QCOMPARE(rig.kernel()->data()->recordBaseName, base);
    // Typed without an extension: the same base name.
    rig.kernel()->data()->recordBaseName.clear();
    rig.window->action(QStringLiteral("actionFileSaveAs"))->trigger();
    QCOMPARE(rig.kernel()->data()->recordBaseName, base);
    QVERIFY(!QFileInfo::exists(base + QStringLiteral(".bin")));
    QVERIFY(rig.window->action(QStringLiteral("actionFileSaveAs"))->isEnabled());
}

void TstRunTab::emulateRejects_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("prmSize");
    QTest::addColumn<QStringList>("texts");
    // %1 the recording, %2 its parameter file: the sentence of the text conversion follows.
    const QString refused =
        QStringLiteral("Cannot find parameters file!\n%1: the parameter file %2 is missing or not a parameter file.");
    QTest::newRow("no .prm") << "rec.bin" << -1 << QStringList{refused};
    QTest::newRow("100-byte .prm") << "rec.bin" << 100 << QStringList{refused};
    // What the replay needs beyond what every command checks, told before a tab opens.
    const QString deviceBlock = QStringLiteral("Cannot find parameters file!\n%1: the parameter file %2 holds the device "
                                               "block alone, which names no output data format and no data rate.");
    QTest::newRow("2048-byte .prm, record file") << "rec.bin" << 2048 << QStringList{deviceBlock};
    QTest::newRow("2048-byte .prm, ADC file") << "rec.dat" << 2048 << QStringList{deviceBlock};
    QTest::newRow(".prm of data rate 0")
        << "rec.bin" << 3072
        << QStringList{QStringLiteral("Cannot find parameters file!\n%1: the parameter file %2 names no data rate.")};
    // A suffix in capitals is a recording's: the replay's own checks come next.
    QTest::newRow("upper-case suffix")
        << "REC.BIN" << 3072
        << QStringList{QStringLiteral("Cannot find parameters file!\n%1: the parameter file %2 names no data rate.")};
    // Refused before its parameters are looked at, naming what is wanted.
    const QString noRecording = QStringLiteral("%1 is not a recording: a record file (.bin) or an ADC record file "
                                               "(.dat) is wanted, with its parameter file (.prm) beside it.");
    QTest::newRow("other suffix") << "rec.txt" << 3072 << QStringList{noRecording};
    QTest::newRow("the parameter file itself") << "rec.prm" << 3072 << QStringList{noRecording};
    QTest::newRow("cancelled") << "" << -1 << QStringList();
}

void TstRunTab::emulateRejects()
{
    QFETCH(QString, file);
    QFETCH(int, prmSize);
    QFETCH(QStringList, texts);
    Rig rig;
    QString path;
    if (!file.isEmpty()) {
        path = rig.folder.file(file);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200, '\0'));
    }
    const QString prmPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + ".prm";
    if (prmSize >= 0) {
        QFile prm(prmPath);
        QVERIFY(prm.open(QIODevice::WriteOnly));
        prm.write(QByteArray(prmSize, '\0'));
    }
    for (QString &text : texts)
        text.replace(QLatin1String("%1"), path).replace(QLatin1String("%2"), prmPath);
    rig.prompts.fileNames << path;
    rig.window->action(QStringLiteral("actionFileEmulate"))->trigger();
    QCOMPARE(rig.prompts.texts(), texts);
    QCOMPARE(rig.window->tabs()->count(), 0);
    QVERIFY(!rig.kernel()->emulator()->isReplaying());
    QVERIFY(rig.window->action(QStringLiteral("actionFileEmulate"))->isEnabled());
}

void TstRunTab::emulateDatOpensAdcTab_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("dat") << ".dat";
    QTest::newRow("DAT") << ".DAT";
}

void TstRunTab::emulateDatOpensAdcTab()
{
    QFETCH(QString, suffix);
    Rig rig;
    const QString base = rig.folder.file(QStringLiteral("run"));
    {
        PParam p;
        p.setU16(ParamOffset::f_out, 50);
        p.setU8(ParamOffset::outputDataFormat, 13);
        QVERIFY(p.save(base + QStringLiteral(".prm")));
        QFile f(base + suffix);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(int(sizeof(P_RunAdcDataPl)) * 100, '\0'));
    }
    rig.prompts.fileNames << base + suffix;
    rig.window->action(QStringLiteral("actionFileEmulate"))->trigger();
    QCOMPARE(rig.window->tabs()->currentIndex(), rig.window->tabs()->findTab(Tabs::AdcData));
    QCOMPARE(rig.window->tabs()->findTab(Tabs::RunVistrel), -1);
    auto *tab = qobject_cast<RunAdcDataTab *>(rig.window->tabs()->pageOf(Tabs::AdcData));
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 10000);
    QVERIFY(!tab->form()->actionWrite->isEnabled());
    // Back to idle at the file's end.
    QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 20000);
    QVERIFY(!rig.kernel()->emulator()->isReplaying());
    QVERIFY(rig.prompts.boxes.isEmpty());
}

void TstRunTab::emulateFailedPreparation()
{
    // A parameter file the replay cannot use by the time it starts (no data rate): the emulator
    // answers with completeRunStop alone, keeping the reason, and the run tab goes back to idle,
    // saying so.
    Rig rig;
    const QString base = rig.folder.file(QStringLiteral("norate"));
    {
        PParam p;
        p.setU16(ParamOffset::f_out, 0);
        p.setU8(ParamOffset::outputDataFormat, 13);
        QVERIFY(p.save(base + QStringLiteral(".prm")));
        QFile f(base + QStringLiteral(".bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(400, '\0'));
    }
    QVERIFY(rig.window->tabs()->openRunVistrelTab());
    auto *tab = qobject_cast<RunVistrelTab *>(rig.window->tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    rig.kernel()->emulator()->startEmulation(base + QStringLiteral(".bin"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.prompts.texts(), QStringList{"Cannot start TELV!"}, 5000);
    QCOMPARE(rig.kernel()->emulator()->errorString(),
             QStringLiteral("%1.bin: the parameter file %1.prm names no data rate.").arg(base));
    QVERIFY(tab->form()->actionStart->isEnabled());
    QVERIFY(!tab->runTimersActive());
    QVERIFY(rig.window->action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

void TstRunTab::adcLegendFollowsTheRun_data()
{
    QTest::addColumn<int>("bytes"); // of the second file; -1: a live start whose device sends nothing
    QTest::addColumn<QString>("status");
    QTest::newRow("empty .dat") << 0 << "Replay of next.dat stopped early: the file holds no record.";
    QTest::newRow("5-byte .dat") << 5
                                 << "Replay of next.dat stopped early: the file holds no record: the data end 5 "
                                    "bytes into the first, short of the 22 bytes of a record.";
    QTest::newRow("live start, the device silent") << -1 << QString();
}

// The ADC tab's legend gives the figures of the points its plot holds: after a whole replay,
// the replay of a file that holds no record, or a live start whose device sends nothing, shows
// none of the replay before; the replay says the file held no record, as the run tab's says a
// file too short for its alignment record.
void TstRunTab::adcLegendFollowsTheRun()
{
    QFETCH(int, bytes);
    QFETCH(QString, status);
    Rig rig(117, 13, bytes < 0);
    // Gyro X alternates 200 and 284 from the seventh record on, the first complete one.
    QByteArray records;
    for (int i = 0; i < 30; ++i) {
        P_RunAdcDataPl r{};
        r.rawGyro[0] = qint16(i % 2 ? 284 : 200);
        r.multiplexedWord = qint16(i % 7);
        records.append(reinterpret_cast<const char *>(&r), sizeof r);
    }
    QVERIFY(writeAdcRecording(rig.folder.file(QStringLiteral("whole")), records));
    rig.prompts.fileNames << rig.folder.file(QStringLiteral("whole.dat"));
    rig.window->action(QStringLiteral("actionFileEmulate"))->trigger();
    auto *tab = qobject_cast<RunAdcDataTab *>(rig.window->tabs()->pageOf(Tabs::AdcData));
    QVERIFY(tab);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->emulator()->isReplaying() && tab->form()->actionStart->isEnabled(),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(legendFigures(tab->plot()).mid(0, 1) == QStringList{"242.0000"}, 5000);
    QVERIFY(legendFigures(tab->plot()).contains(QStringLiteral("42.0000")));
    QCOMPARE(rig.status(), QString());

    auto shown = [tab] { return legendFigures(tab->plot()).join(QString()); };
    if (bytes >= 0) {
        QVERIFY(writeAdcRecording(rig.folder.file(QStringLiteral("next")), QByteArray(bytes, '\x11')));
        rig.prompts.fileNames << rig.folder.file(QStringLiteral("next.dat"));
        rig.window->action(QStringLiteral("actionFileEmulate"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->emulator()->isReplaying() && tab->form()->actionStart->isEnabled(),
                                 20000);
        QCOMPARE(rig.status(), status);
    } else {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(QStringLiteral("data:silence*always"), &f, &error), qPrintable(error));
        rig.host->addFault(f);
        tab->form()->actionStart->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStop->isEnabled(), 15000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(shown().isEmpty(), 5000);
    QVERIFY(!legendFigures(tab->plot()).isEmpty());
    QCOMPARE(points(tab->plot()), 0);
    QVERIFY(rig.prompts.boxes.isEmpty());
    if (bytes < 0) {
        tab->form()->actionStop->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(tab->form()->actionStart->isEnabled(), 5000);
    }
}

// A replay ends with success however it ends; the status strip says why one stopped before
// the end of its recording, and at which record, and says nothing after a whole one.
void TstRunTab::emulateStoppedEarlySaysWhy_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("status");
    // One item 7 (the angles): 8 bytes a record.
    const QByteArray record = QByteArray::fromHex("0107") + QByteArray(6, '\0');
    QTest::newRow("whole recording") << record + record + record << QString();
    QTest::newRow("record 3 counts no items")
        << record + record + QByteArray(1, '\0') + record
        << "Replay of rec.bin stopped early: record 3: its user-defined-data header counts 0 items, not 1 to 127.";
}

void TstRunTab::emulateStoppedEarlySaysWhy()
{
    QFETCH(QByteArray, records);
    QFETCH(QString, status);
    Rig rig;
    const QString base = rig.folder.file(QStringLiteral("rec"));
    {
        PParam p;
        p.setU16(ParamOffset::f_out, 100);
        p.setU16(ParamOffset::t_ia, 0);
        p.setU8(ParamOffset::outputDataFormat, 46);
        QVERIFY(p.save(base + QStringLiteral(".prm")));
        QFile f(base + QStringLiteral(".bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        PBegset().write(&f);
        f.write(records);
    }
    rig.prompts.fileNames << base + QStringLiteral(".bin");
    rig.window->action(QStringLiteral("actionFileEmulate"))->trigger();
    auto *tab = qobject_cast<RunVistrelTab *>(rig.window->tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.kernel()->emulator()->isReplaying() && tab->form()->actionStart->isEnabled(),
                             30000);
    QCOMPARE(rig.window->statusPanel()->statusLabel()->text(), status);
    QVERIFY(rig.prompts.boxes.isEmpty());
}

void TstRunTab::fileCommandsMakeDataFolder()
{
    Rig rig;
    for (const char *action : {"actionFileSaveAs", "actionFileEmulate"}) {
        QDir(rig.window->dataFolder()).removeRecursively();
        rig.window->action(QString::fromLatin1(action))->trigger();
        QVERIFY2(QFileInfo(rig.window->dataFolder()).isDir(), action);
    }
    // Open waits for the viewer's page; with a stand-in it opens the chosen file there.
    Tabs::setPageFactory(Tabs::DataViewer, [](MainWindow *w) -> QWidget * { return new ViewerStandIn(w); });
    QDir(rig.window->dataFolder()).removeRecursively();
    rig.prompts.fileNames << QStringLiteral("/nowhere/x.bin");
    rig.window->action(QStringLiteral("actionFileOpen"))->trigger();
    Tabs::setPageFactory(Tabs::DataViewer, {});
    QVERIFY(QFileInfo(rig.window->dataFolder()).isDir());
    QCOMPARE(rig.prompts.fileCaptions.last(), QStringLiteral("Open file"));
    QCOMPARE(rig.window->tabs()->currentIndex(), rig.window->tabs()->findTab(Tabs::DataViewer));
    auto *viewer = qobject_cast<ViewerStandIn *>(rig.window->tabs()->pageOf(Tabs::DataViewer));
    QVERIFY(viewer);
    QCOMPARE(viewer->opened, QStringLiteral("/nowhere/x.bin"));
}

QTEST_MAIN(TstRunTab)
#include "tst_runtab.moc"
