#include "app/runvistreltab.h"

#include "app/afterstop.h"
#include "app/appresources.h"
#include "app/firesinput.h"
#include "app/gnssextendeddata.h"
#include "app/mainwindow.h"
#include "widgets/prompts.h"
#include "app/runvistrel3dmodel.h"
#include "app/runvistrelcockpit.h"
#include "app/runvistrelfailures.h"
#include "app/runvistreltabform.h"
#include "app/runvistrelwarnings.h"
#include "app/soundcues.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "fieldtests/windows/aidingdataimitator.h"
#include "export/precordingreader.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "plot/vistrelplot.h"
#include "support/pcommandtimeouts.h"
#include "views/runtelvdata.h"
#include "views/runvistreldata.h"

#include <QAction>
#include <QEasingCurve>
#include <QEventTransition>
#include <QFileInfo>
#include <QIcon>
#include <QMutexLocker>
#include <QPointer>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QState>
#include <QStateMachine>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The key failures of the unit status word, the first bit set naming the failure.
struct KeyFailure
{
    ushort bit;
    const char *text;
};
const KeyFailure kKeyFailures[] = {
    {0x04, QT_TRANSLATE_NOOP("RunVistrelTab", "Gyroscopes failure")},
    {0x08, QT_TRANSLATE_NOOP("RunVistrelTab", "Accelerometers failure")},
    {0x40, QT_TRANSLATE_NOOP("RunVistrelTab", "GNSS receiver failure")},
};

} // namespace

// --- layout and plot rules -------------------------------------------------------------------

QRect RunVistrelTab::tileGeometry(int view)
{
    return QRect(85 * view, 0, 80, 80);
}

QRect RunVistrelTab::largeGeometry(const QSize &central)
{
    const int right = int(std::ceil(central.width() * 5.3 / 9)) - 1;
    const int bottom = int(std::ceil(central.height() * 7.3 / 9)) - 1;
    return QRect(QPoint(0, 80), QPoint(right, bottom));
}

QRect RunVistrelTab::dataPanelGeometry(const QSize &central)
{
    const int a = int(std::floor(central.width() * 3.533 / 9));
    return QRect(central.width() - a, 0, a, int(std::floor(central.height() * 7.7 / 9)));
}

QRect RunVistrelTab::chartStripGeometry(const QSize &central)
{
    const int c = int(std::floor(central.height() * 1.3 / 9));
    return QRect(0, central.height() - c, central.width(), c);
}

QRect RunVistrelTab::gnssViewGeometry(const QSize &central, int chartStripTop)
{
    const int g = int(std::floor(central.height() * 0.4 / 9));
    return QRect(0, chartStripTop - g, int(std::floor(central.width() * 5.45 / 9)), g);
}

QList<QRect> RunVistrelTab::balloonPlaces(const QRect &area, const QList<QSize> &sizes)
{
    constexpr int kGap = 6;
    QList<QRect> out;
    int x = area.left() + kGap;
    int rowBottom = area.bottom();
    int rowHeight = 0;
    for (const QSize &size : sizes) {
        if (x > area.left() + kGap && x + size.width() > area.right() - kGap) {
            rowBottom -= rowHeight + kGap;
            x = area.left() + kGap;
            rowHeight = 0;
        }
        out.append(QRect(QPoint(x, rowBottom - size.height() + 1), size));
        x += size.width() + kGap;
        rowHeight = qMax(rowHeight, size.height());
    }
    return out;
}

QString RunVistrelTab::keyFailureText(ushort flags)
{
    for (const KeyFailure &k : kKeyFailures)
        if (flags & k.bit)
            return tr(k.text);
    return tr("Some failure");
}

// --- construction ------------------------------------------------------------------------------

RunVistrelTab::RunVistrelTab(QWidget *mainWindow)
    : QMainWindow(mainWindow), m_mainWindow(qobject_cast<MainWindow *>(mainWindow))
{
    m_kernel = m_mainWindow->kernel();
    m_writingStatusTimer = new QTimer(this);
    m_uswTimer = new QTimer(this);
    m_positionTimer = new QTimer(this);
    m_dataRateTimer = new QTimer(this);
    m_alignmentTimer = new QTimer(this);
    m_runTies = new QObject(this);
    m_ui = new Ui_RunVistrelTab;
    m_ui->setupUi(this);

    QWidget *central = m_ui->centralwidget;
    m_model3d = new RunVistrel3DModel(m_kernel, central);
    m_cockpit = new RunVistrelCockpit(m_kernel, central);
    m_snapshotsPlot = new VistrelPlot(central);
    m_timePlot = new VistrelPlot(central);
    m_positionPlot = new VistrelPlot(central);
    m_dataPanel = new RunVistrelData(m_kernel, central);
    m_chartStrip = new RunTelvData(m_kernel, central);
    m_gnssView = new GNSSExtendedData(m_kernel, central);
    m_warnings = new RunVistrelWarnings(m_kernel, this);
    m_failures = new RunVistrelFailures(m_kernel, this);
    // Each balloon is as large as its lines: the two are placed anew when one shows, hides or
    // changes its size, so that they never lie on each other.
    for (RunVistrelBalloon *b : {static_cast<RunVistrelBalloon *>(m_failures), static_cast<RunVistrelBalloon *>(m_warnings)}) {
        b->installEventFilter(this);
        connect(b, &RunVistrelBalloon::sizeChanged, this, &RunVistrelTab::placeBalloons);
    }
    m_views = {m_model3d, m_cockpit, m_snapshotsPlot, m_timePlot, m_positionPlot};

    const PParam *s = m_kernel->settings();
    const QColor colour(s->u8(ParamOffset::interfaceColour), s->u8(ParamOffset::interfaceColour + 1),
                        s->u8(ParamOffset::interfaceColour + 2));
    central->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                               .arg(colour.red())
                               .arg(colour.green())
                               .arg(colour.blue()));

    m_snapshotsPlot->setBackgroundColor(colour);
    m_snapshotsPlot->setDrawingMode(VistrelPlot::DrawSegmentsAndPoints);
    m_snapshotsPlot->setXTitle(tr("Snapshots (No.)"));
    m_snapshotsPlot->setYTitle(tr("Heading error (deg)"));
    m_snapshotsPlot->setPlaceholderText(tr("Snapshots"));
    m_snapshotsPlot->addLine(tr("Heading error (deg)"), Qt::red, true, 4);

    m_timePlot->setBackgroundColor(colour);
    m_timePlot->setUpdateMode(VistrelPlot::UpdateOnTimer);
    m_timePlot->setXTitle(tr("Time (s)"));
    m_timePlot->setYTitle(tr("Data"));
    m_timePlot->setPlaceholderText(tr("Plots"));
    m_timePlot->setIntermediateXLabelsVisible(true);
    m_timePlot->setLegendVisible(true);
    m_timePlot->setLegendWidth(150);

    m_positionPlot->setBackgroundColor(colour);
    m_positionPlot->setDrawingMode(VistrelPlot::DrawPoints);
    m_positionPlot->setXTitle(tr("Metres East"));
    m_positionPlot->setYTitle(tr("Metres North"));
    m_positionPlot->setPlaceholderText(tr("Position"));
    m_positionPlot->setIntermediateXLabelsVisible(true);
    m_positionPlot->setXLabelsPrecision(2);
    m_positionPlot->setLegendVisible(true);
    m_positionPlot->setLegendWidth(150);

    createViewStateMachine();
    setAvailabilities();
    setVisibilities();
    enableActions(true);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &RunVistrelTab::enableDeviceActions);

    m_firesInput = new FiresInput(m_kernel, m_mainWindow);

    connect(m_kernel->emulator(), &PEmulator::startedEmulation, this, &RunVistrelTab::startReplay);
    connect(m_kernel->settings(), &PParam::changed, this, &RunVistrelTab::setVisibilities);
    connect(m_kernel->settings(), &PParam::changed, this, &RunVistrelTab::clearVistrelLinesVisibilities);
    connect(m_writingStatusTimer, &QTimer::timeout, m_mainWindow, &MainWindow::displayWritingStatus);
    StatusPanel *panel = m_mainWindow->statusPanel();
    connect(panel, &StatusPanel::showWarnings, m_warnings, &QWidget::show);
    connect(m_warnings, &RunVistrelWarnings::enableWarningsIcon, panel, &StatusPanel::enableWarningsIcon);
    connect(panel, &StatusPanel::showFailures, m_failures, &QWidget::show);
    connect(m_failures, &RunVistrelFailures::enableFailuresIcon, panel, &StatusPanel::enableFailuresIcon);
    connect(m_mainWindow->tabs(), &Tabs::tabRunVistrelActive, panel, &StatusPanel::showWarningsIcon);
    connect(m_mainWindow->tabs(), &Tabs::tabRunVistrelActive, panel, &StatusPanel::showFailuresIcon);
    connect(this, &RunVistrelTab::initialProcessProgressBarIsShowing, m_mainWindow,
            &MainWindow::setWritingStatusShowingBehavior);
    connect(m_alignmentTimer, &QTimer::timeout, this, &RunVistrelTab::displayInitialAlignmentStatus);
    connect(m_uswTimer, &QTimer::timeout, this, &RunVistrelTab::playUswErrors);
    connect(m_positionTimer, &QTimer::timeout, this, &RunVistrelTab::addReletivePositionOnGraph);
    connect(m_dataRateTimer, &QTimer::timeout, this, &RunVistrelTab::dataRateMeasurerTimerTimeout);
    m_ui->centralwidget->installEventFilter(this);
    QMetaObject::connectSlotsByName(this);

    m_uswTimer->start(1000);

    // A device already sending when the program started: the tab opens into the running run.
    if (m_kernel->data()->viewCopy().current.autoStartFlag) {
        initStart();
        completeRunVistrel(true);
    }
}

RunVistrelTab::~RunVistrelTab()
{
    dropKernelConnections();
    disconnect(m_keyFailureConnection);
    disconnect(m_recordingFailedConnection);
    // The machine watches the views for clicks and animates them: it goes before they do.
    disconnect(m_machine, nullptr, this, nullptr);
    delete m_machine;
    m_machine = nullptr;
    delete m_firesInput;
    // A balloon going away must not have the other one placed.
    m_failures->removeEventFilter(this);
    m_warnings->removeEventFilter(this);
    delete m_failures;
    delete m_warnings;
    delete m_dataPanel;
    delete m_chartStrip;
    delete m_gnssView;
    delete m_model3d;
    delete m_cockpit;
    delete m_snapshotsPlot;
    delete m_timePlot;
    delete m_positionPlot;
    delete m_imitator;
    delete m_ui;
}

bool RunVistrelTab::runTimersActive() const
{
    return m_writingStatusTimer->isActive() || m_positionTimer->isActive() || m_dataRateTimer->isActive()
        || m_alignmentTimer->isActive();
}

bool RunVistrelTab::runFlag() const
{
    return m_kernel->data()->viewCopy().current.runFlag != 0;
}

bool RunVistrelTab::isReplaying() const
{
    return m_kernel->emulator()->isReplaying();
}

int RunVistrelTab::programType() const
{
    return m_kernel->settings()->programType();
}

int RunVistrelTab::settingsFormat() const
{
    return m_kernel->settings()->u8(ParamOffset::outputDataFormat);
}

void RunVistrelTab::dropKernelConnections()
{
    QObject::disconnect(m_kernel, nullptr, m_runTies, nullptr);
}

// --- view layout -----------------------------------------------------------------------------

void RunVistrelTab::setCurrentView(int view)
{
    m_currentView = view;
    if (QWidget *w = m_views.value(view))
        w->raise();
    // A plot as an 80-pixel tile showed nothing but its 150-pixel legend: a legend shows on the
    // large view only.
    m_timePlot->setLegendVisible(view == TimePlot);
    m_positionPlot->setLegendVisible(view == PositionPlot);
}

void RunVistrelTab::createViewStateMachine()
{
    const int format = settingsFormat();
    buildViewStateMachine(programType() == ptIMU && format != odfIMUPlatformStabData && format != odfIMUOrientationData
                              ? TimePlot
                              : Model3D);
}

void RunVistrelTab::buildViewStateMachine(int initial)
{
    for (int i = 0; i < ViewCount; ++i)
        m_views.at(i)->setGeometry(tileGeometry(i));
    m_machine = new QStateMachine(this);
    for (int i = 0; i < ViewCount; ++i)
        m_states << new QState(m_machine);
    for (QState *state : std::as_const(m_states)) {
        for (int k = 0; k < ViewCount; ++k) {
            auto *t = new QEventTransition(m_views.at(k), QEvent::MouseButtonRelease);
            t->setTargetState(m_states.at(k));
            state->addTransition(t);
        }
    }
    QList<QPropertyAnimation *> animations;
    for (QWidget *view : std::as_const(m_views)) {
        auto *animation = new QPropertyAnimation(view, "geometry", m_machine);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        animation->setDuration(700);
        animations << animation;
        // The machine writes, at an animation's end, the geometry its state held when the
        // switch began; queued, this comes after that write.
        connect(animation, &QAbstractAnimation::finished, this, &RunVistrelTab::settleViews, Qt::QueuedConnection);
    }
    // The first entry places the views at once: the machine may enter before the tab has its
    // size, and the tab opens with its views in place. Only the operator's switches are animated.
    QStateMachine *machine = m_machine;
    connect(
        m_machine, &QStateMachine::started, m_machine,
        [machine, animations] {
            for (QPropertyAnimation *animation : animations)
                machine->addDefaultAnimation(animation);
        },
        Qt::SingleShotConnection);
    if (programType() == ptIMU)
        connect(m_machine, &QStateMachine::started, this, &RunVistrelTab::processStateMachineStarted);
    m_currentView = initial;
    updateViewStates();
    m_machine->setInitialState(m_states.at(initial));
    m_machine->start();
}

void RunVistrelTab::updateViewStates()
{
    const QSize size = m_ui->centralwidget->size();
    const QRect large = largeGeometry(size);
    for (int i = 0; i < m_states.size(); ++i) {
        for (int j = 0; j < ViewCount; ++j)
            m_states.at(i)->assignProperty(m_views.at(j), "geometry", j == i ? large : tileGeometry(j));
        m_states.at(i)->assignProperty(this, "currentView", i);
    }
    // A switch under way when the size changes heads for the places of the new size.
    if (m_machine) {
        for (QAbstractAnimation *a : m_machine->defaultAnimations()) {
            auto *animation = qobject_cast<QPropertyAnimation *>(a);
            const int j = animation ? int(m_views.indexOf(qobject_cast<QWidget *>(animation->targetObject()))) : -1;
            if (j >= 0 && animation->state() == QAbstractAnimation::Running)
                animation->setEndValue(j == m_currentView ? large : tileGeometry(j));
        }
    }
    if (QWidget *current = m_views.value(m_currentView))
        current->setGeometry(large);
}

void RunVistrelTab::settleViews()
{
    if (!m_machine)
        return;
    for (QAbstractAnimation *a : m_machine->defaultAnimations())
        if (a->state() == QAbstractAnimation::Running)
            return;
    // Every view where the current state puts it at the present size, not at the size the
    // switch began with.
    const QRect large = largeGeometry(m_ui->centralwidget->size());
    for (int j = 0; j < m_views.size(); ++j)
        m_views.at(j)->setGeometry(j == m_currentView ? large : tileGeometry(j));
}

void RunVistrelTab::processStateMachineStopped()
{
    // Qt's machine, stopped while its geometry animations run and started again, trips over
    // the animations of the run before: the restart is a new machine in the wanted state.
    int initial = m_currentView;
    const int format = settingsFormat();
    if (programType() == ptIMU && format != odfIMUPlatformStabData && format != odfIMUOrientationData)
        initial = TimePlot;
    disconnect(m_machine, nullptr, this, nullptr);
    delete m_machine;
    m_machine = nullptr;
    m_states.clear();
    buildViewStateMachine(initial);
}

void RunVistrelTab::processStateMachineStarted()
{
    update();
}

void RunVistrelTab::layoutViews()
{
    updateViewStates();
    const QSize size = m_ui->centralwidget->size();
    m_dataPanel->setGeometry(dataPanelGeometry(size));
    m_chartStrip->setGeometry(chartStripGeometry(size));
    m_gnssView->setGeometry(gnssViewGeometry(size, m_chartStrip->geometry().top()));
    placeBalloons();
}

void RunVistrelTab::placeBalloons()
{
    QList<RunVistrelBalloon *> shown;
    QList<QSize> sizes;
    for (RunVistrelBalloon *b : {static_cast<RunVistrelBalloon *>(m_failures), static_cast<RunVistrelBalloon *>(m_warnings)})
        if (!b->isHidden()) {
            shown << b;
            sizes << b->size();
        }
    const QList<QRect> places = balloonPlaces(m_ui->centralwidget->geometry(), sizes);
    for (int i = 0; i < shown.size(); ++i)
        shown.at(i)->move(places.at(i).topLeft());
}

void RunVistrelTab::closeBalloons()
{
    // What they reported belonged to the run; hiding them keeps its set, so they come back
    // only when a new run's conditions differ, or from the status panel's icons.
    m_failures->hide();
    m_warnings->hide();
}

void RunVistrelTab::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutViews();
}

bool RunVistrelTab::eventFilter(QObject *watched, QEvent *event)
{
    // The central widget's size is what the layout follows; it settles after the tab's own.
    if (watched == m_ui->centralwidget && event->type() == QEvent::Resize)
        layoutViews();
    else if ((watched == m_failures || watched == m_warnings)
             && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        placeBalloons();
    return QMainWindow::eventFilter(watched, event);
}

// --- actions and visibilities -------------------------------------------------------------------

void RunVistrelTab::enableActions(bool enable)
{
    const bool r = runFlag();
    const bool p = isReplaying();
    m_actionsEnabled = enable;
    enableDeviceActions();
    m_ui->actionStop->setEnabled(enable && r);
    const bool runCommands = enable && r && !p;
    for (QAction *a : {m_ui->actionRequest, m_ui->actionFire, m_ui->actionGNSSSwitchOn, m_ui->actionVG3DClb,
                       m_ui->actionOdomClb, m_ui->actionAidingDataImitation, m_ui->actionStopMagAutoClb})
        a->setEnabled(runCommands);
    // The imitation feeds the tab's live run and no other exchange: it ends with the run, and
    // the window cannot start it again until the next run is on.
    if (m_imitator)
        m_imitator->setRunOn(runCommands);
    m_mainWindow->enableActions(enable && !r);
}

void RunVistrelTab::enableDeviceActions()
{
    const bool r = runFlag();
    const bool p = isReplaying();
    // A Start inside another command's serial open would open the link again under its feet.
    const bool busy = m_kernel->isDeviceBusy();
    m_ui->actionStart->setEnabled(m_actionsEnabled && !r && !busy);
    m_ui->actionWrite->setEnabled(m_actionsEnabled && !p && (r || !busy));
    // The seed commands go out on the run's link (through its stop too, which they follow)
    // or on a link of their own: never into another command's exchange.
    for (QAction *a : {m_ui->actionPPPSEED_STORE, m_ui->actionPPPSEED_RESTORE, m_ui->actionPPPSEED_CLEAR})
        a->setEnabled(!p && (r || !busy));
}

void RunVistrelTab::setVisibilities()
{
    const PParam *s = m_kernel->settings();
    const int t = programType();
    const int f = settingsFormat();
    auto among = [t](std::initializer_list<int> types) { return std::find(types.begin(), types.end(), t) != types.end(); };
    m_ui->actionStart->setVisible(true);
    m_ui->actionStop->setVisible(true);
    m_ui->actionWrite->setVisible(true);
    m_ui->actionRequest->setVisible(s->u8(ParamOffset::outputMode) == 1);
    m_ui->actionFire->setVisible(t != ptIMU || f == odfIMUPlatformStabData || f == odfIMUOrientationData);
    m_ui->actionGNSSSwitchOn->setVisible(among({ptINS, ptBrevant, ptTELV}));
    m_ui->actionVG3DClb->setVisible(among({ptINS, ptBrevant, ptTELV, ptSolvane, ptTessary}));
    m_ui->actionOdomClb->setVisible(among({ptINS, ptTELV}));
    m_ui->actionAidingDataImitation->setVisible(t == ptTELV);
    for (QAction *a : {m_ui->actionPPPSEED_STORE, m_ui->actionPPPSEED_RESTORE, m_ui->actionPPPSEED_CLEAR})
        a->setVisible(among({ptINS, ptTELV}));
    m_ui->actionStopMagAutoClb->setVisible(among({ptINS, ptBrevant, ptTELV, ptOndrel}));

    m_timePlot->removeLines();
    m_timePlot->createLines(m_kernel->data(), *m_kernel->dataParams(), quint8(t), quint8(f));
    m_positionPlot->removeLines();
    m_positionPlot->createPositionLines(quint8(t), quint8(f));
    if (t == ptIMU) {
        const bool shown = f == odfIMUPlatformStabData || f == odfIMUOrientationData;
        m_model3d->setVisible(shown);
        m_cockpit->setVisible(shown);
        m_snapshotsPlot->setVisible(shown);
        // The machine starts again in the layout of the format.
        processStateMachineStopped();
    }
}

void RunVistrelTab::clearVistrelLinesVisibilities()
{
    m_timePlot->clearSavedLinesVisibilities();
}

void RunVistrelTab::applySavedVistrelLinesVisibilities()
{
    if (m_kernel->dataParams()->isDeviceTypeChanged())
        m_timePlot->clearSavedLinesVisibilities();
    m_timePlot->applySavedLinesVisibilities();
}

void RunVistrelTab::setAvailabilities()
{
    const int t = programType();
    m_positionless = t == ptTessary || t == ptSolvane || t == ptIMU || t == ptMRU || t == ptWS;
    if (m_positionless)
        m_positionPlot->hide();
}

void RunVistrelTab::playUswErrors()
{
    const P_Data current = m_kernel->data()->viewCopy().current;
    if (current.runFlag)
        playUswErrorSound(current.usw);
}

// --- plot thinning -------------------------------------------------------------------------------

void RunVistrelTab::definePlotsDataThinningSettings(qulonglong rate)
{
    m_feed.setRate(rate);
}

void RunVistrelTab::definePlotsDataThinningSettings()
{
    m_feed.setRate(m_kernel->dataParams()->u16(ParamOffset::f_out), m_kernel->dataParams()->u8(ParamOffset::outputMode) == 1);
}

void RunVistrelTab::defineAutostartPlotsDataThinningSettings()
{
    definePlotsDataThinningSettings(m_kernel->data()->viewCopy().current.packetCount);
    maxTimePlotPoints();
}

void RunVistrelTab::maxTimePlotPoints()
{
    m_timePlot->setMaxPointCount(m_feed.timePlotPoints(m_kernel->dataParams()->u16(ParamOffset::f_out),
                                                       m_kernel->dataParams()->u16(ParamOffset::averageData)));
}

// --- start and stop -------------------------------------------------------------------------------

void RunVistrelTab::on_actionStart_triggered()
{
    if (runFlag()) {
        m_mainWindow->showInfo(false, tr("TELV is already started!"));
        return;
    }
    // Start is grey while another command holds the link; asked all the same, it is refused
    // before anything of the tab's changes.
    const QString refusal = m_kernel->openRefusal();
    if (!refusal.isEmpty()) {
        m_mainWindow->showInfo(false, tr("Cannot start TELV!") + QLatin1Char('\n') + refusal);
        return;
    }
    // The start is on its way from here: its first steps turn the event loop (the actions'
    // repaint, a serial port's settle waits), and a closer meanwhile gives it up as it would
    // the kernel's chain, which then never begins.
    m_kernel->beginRunStart();
    m_kernel->data()->currentData.replayFlag = 0;
    m_replayRun = false;
    m_mainWindow->tabs()->closeSnapshotsTab();
    initStart();
    switch (m_kernel->openRunStartLink()) {
    case PKernel::StartLink::GivenUp:
        giveUpStart();
        break;
    case PKernel::StartLink::Open:
        m_kernel->runVistrel();
        break;
    case PKernel::StartLink::PortFailed:
        completeRunVistrel(false);
        break;
    case PKernel::StartLink::Taken:
        // Another command took the link meanwhile: it is not this tab's to close.
        dropKernelConnections();
        m_mainWindow->showInfo(false, m_kernel->withOpenFailure(tr("Cannot start TELV!")));
        enableActions(true);
        break;
    }
}

void RunVistrelTab::giveUpStart()
{
    // Whoever gave the start up (the main window as it closes) has stopped the device: the tab
    // goes back to idle, with nothing to tell.
    dropKernelConnections();
    m_kernel->closeDevice();
    enableActions(true);
}

void RunVistrelTab::startReplay()
{
    // An ADC record file replays through the ADC data tab; both tabs hear every replay start.
    if (PRecordingReader::kindOf(m_kernel->emulator()->fileName()) == PRecordingReader::Kind::Adc)
        return;
    m_replayRun = true;
    initStart();
    // A replay whose file cannot be prepared says so with completeRunStop alone, before any
    // start result: that is a failed start, and the tab must not wait for one.
    connect(m_kernel, &PKernel::completeRunStop, m_runTies, [this] { completeRunVistrel(false); });
}

void RunVistrelTab::initStart()
{
    enableActions(false);
    m_snapshotsPlot->clearPlot();
    m_timePlot->clearPlot();
    m_positionPlot->clearPlot();
    m_feed.start();
    const P_Data current = m_kernel->data()->viewCopy().current;
    if (!current.autoStartFlag && !current.replayFlag && !isReplaying())
        m_kernel->data()->resetData();
    m_kernel->stampRecordFileName();
    // A start ties the tab to the kernel afresh.
    dropKernelConnections();
    connect(m_kernel, qOverload<bool>(&PKernel::completeRunVistrel), m_runTies,
            [this](bool ok) { completeRunVistrel(ok); });
}

void RunVistrelTab::completeRunVistrel(bool ok)
{
    dropKernelConnections();
    if (!ok) {
        if (!m_replayRun)
            m_kernel->closeDevice();
        const QString text = m_replayRun ? tr("Cannot start TELV!") : m_kernel->withLinkFailure(tr("Cannot start TELV!"));
        m_replayRun = false;
        m_mainWindow->showInfo(false, text);
        enableActions(true);
        return;
    }
    connect(m_kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), m_runTies,
            [this](const P_Data &d) { completeRunVistrel(d); });
    connect(m_kernel, qOverload<P_Begset>(&PKernel::completeRunVistrel), m_runTies,
            [this](const P_Begset &b) { completeRunVistrel(b); });
    connect(m_kernel, &PKernel::completeRunVistrelFire, m_runTies, [this](bool ok) { completeRunVistrelFire(ok); });
    connect(m_kernel, &PKernel::completeRunStop, m_runTies, [this](bool ok) { completeRunStop(ok); });
    // One key-failure message a run: the handler lets the balloon's reports go, the next start
    // takes them up again.
    disconnect(m_keyFailureConnection);
    m_keyFailureConnection = connect(m_failures, &RunVistrelFailures::keyFailureIsDetected, this,
                                     &RunVistrelTab::processKeyFailureIsDetected);
    // A recording that fails is told once; the message waits for the event loop, so that no
    // box opens inside the decoding of a package.
    disconnect(m_recordingFailedConnection);
    m_recordingFailedConnection = connect(m_kernel->data(), &PData::recordingFailed, this,
                                          &RunVistrelTab::showRecordingFailure, Qt::QueuedConnection);

    m_writingStatusTimer->start(40);
    m_positionTimer->start(1000);
    if (m_kernel->data()->viewCopy().current.autoStartFlag) {
        m_kernel->data()->currentData.packetCount = 0;
        QTimer::singleShot(900, this, &RunVistrelTab::defineAutostartPlotsDataThinningSettings);
        QTimer::singleShot(5000, m_kernel, &PKernel::allowGettingSkips);
    } else {
        startInitialAlignment();
        m_alignmentTimer->start(50);
    }
    definePlotsDataThinningSettings();
    m_timePlot->saveLinesVisibilities();
    m_timePlot->removeLines();
    m_timePlot->createLines(m_kernel->data(), *m_kernel->dataParams(), quint8(programType()), quint8(settingsFormat()));
    applySavedVistrelLinesVisibilities();
    maxTimePlotPoints();
    if (m_ui->actionWrite->isChecked())
        m_kernel->setWriteData(true);
    m_mainWindow->showInfo(true, QString());
    enableActions(true);
}

void RunVistrelTab::completeRunVistrel(const P_Begset &)
{
    m_alignmentDurationMs = 0;
}

void RunVistrelTab::completeRunVistrel(const P_Data &d)
{
    const RunRecordFeed::Arrival arrival = m_feed.record(d);
    if (arrival.plot) {
        const int rate = m_kernel->dataParams()->u16(ParamOffset::f_out);
        m_timePlot->addData(RunRecordFeed::timeOf(d.packetCount, rate), d, *m_kernel->dataParams(), quint8(programType()),
                            m_kernel->dataParams()->u8(ParamOffset::outputDataFormat), m_kernel);
    }
    if (arrival.firstRecord) {
        m_feed.startMeter(m_kernel->data()->viewCopy().current.packetCount);
        m_dataRateTimer->start(PCommandTimeouts::cut(1000, m_rateTickBound));
        m_rateStopwatch.start();
    }
}

void RunVistrelTab::on_actionStop_triggered()
{
    enableActions(false);
    // A live stop ends the run before it returns, and the tab, idle from then on, may be
    // closed from the event loop the stop's result turns (the main window's repaint).
    const QPointer<RunVistrelTab> self(this);
    if (isReplaying())
        m_kernel->emulator()->stopEmulation();
    else
        m_kernel->runStop();
    if (self)
        completeStartInitialAlignment();
}

void RunVistrelTab::completeRunStop(bool ok)
{
    // The kernel has ended the run whether or not its stop command went out (a link that is
    // gone, a write the port refused): the run is over on this side, so the tab goes idle all
    // the same, its link closed, and says why the device may not have heard the stop.
    const QString stopFailure =
        ok ? QString() : m_replayRun ? tr("Cannot stop TELV!") : m_kernel->withLinkFailure(tr("Cannot stop TELV!"));
    dropKernelConnections();
    disconnect(m_keyFailureConnection);
    disconnect(m_recordingFailedConnection);
    // A replay ends with success however it ended; one that stopped before the end of its
    // recording says why and at which record.
    const QString replayStop = m_replayRun ? m_kernel->emulator()->errorString() : QString();
    // A run the kernel ended itself, with no Stop pressed, says why, or it would look stopped.
    const QString kernelEnd = m_replayRun ? QString() : m_kernel->runEndNote();
    if (!m_replayRun)
        m_kernel->closeDevice();
    m_replayRun = false;
    for (QAction *a : {m_ui->actionWrite, m_ui->actionGNSSSwitchOn, m_ui->actionVG3DClb, m_ui->actionOdomClb}) {
        const QSignalBlocker block(a);
        a->setChecked(false);
    }
    m_ui->actionGNSSSwitchOn->setIcon(resourceIcon(QStringLiteral(":/tabs-buttons/tabs-buttons/14-satelliteOn.png")));
    m_writingStatusTimer->stop();
    m_positionTimer->stop();
    m_dataRateTimer->stop();
    m_mainWindow->displayWritingStatus();
    m_mainWindow->statusPanel()->setInfo(QString());
    closeBalloons();
    m_kernel->dataParams()->saveDeviceType();
    completeStartInitialAlignment();
    if (ok && kernelEnd.isEmpty()) {
        m_mainWindow->showInfo(true, QString());
    } else if (ok) {
        // The kernel ends such a run from inside the routing of a package: the box opens from
        // the event loop, not in the middle of the decoding.
        QTimer::singleShot(0, this, [this, kernelEnd] { m_mainWindow->showInfo(false, kernelEnd); });
    }
    if (!replayStop.isEmpty())
        m_mainWindow->statusPanel()->setStatus(
            tr("Replay of %1 stopped early: %2").arg(QFileInfo(m_kernel->emulator()->fileName()).fileName(), replayStop));
    // A failure is said last, once the tab is idle: its box turns the event loop, and the tab
    // may be closed meanwhile.
    MainWindow *window = m_mainWindow;
    enableActions(true);
    if (!ok)
        window->showInfo(false, stopFailure);
}

// --- run commands ---------------------------------------------------------------------------------

void RunVistrelTab::on_actionRequest_triggered()
{
    m_kernel->runVistrelRequest();
}

void RunVistrelTab::on_actionWrite_triggered(bool on)
{
    // Pressed again after the recorder stopped a recording (room freed on the disk): a new one.
    if (on)
        m_kernel->data()->restartFailedRecording();
    m_kernel->setWriteData(on);
    m_mainWindow->displayWritingStatus();
}

void RunVistrelTab::on_actionFire_triggered()
{
    if (runFlag()) {
        m_firesInput->prepare();
        Prompts::instance()->execDialog(m_firesInput);
        return;
    }
    const double nan = std::nan("");
    m_kernel->setFireValues(nan, nan, nan);
    m_kernel->runVistrelFire(1000, nan, nan, nan);
}

void RunVistrelTab::completeRunVistrelFire(bool ok)
{
    if (!ok) {
        m_mainWindow->showInfo(false, tr("Snapshot completed unsuccessfully!"));
        return;
    }
    m_mainWindow->tabs()->openSnapshotsTab();
    const P_FireRecord snapshot = m_kernel->data()->viewCopy().snapshot;
    m_snapshotsPlot->addPoint(0, snapshot.number, snapshot.headingError);
}

void RunVistrelTab::on_actionGNSSSwitchOn_triggered(bool on)
{
    if (on) {
        m_kernel->switchGnssOff();
        m_ui->actionGNSSSwitchOn->setIcon(resourceIcon(QStringLiteral(":/tabs-buttons/tabs-buttons/15-satelliteOff.png")));
    } else {
        m_kernel->switchGnssOn();
        m_ui->actionGNSSSwitchOn->setIcon(resourceIcon(QStringLiteral(":/tabs-buttons/tabs-buttons/14-satelliteOn.png")));
    }
}

void RunVistrelTab::on_actionVG3DClb_triggered(bool on)
{
    if (on)
        m_kernel->startVG3DClb();
    else
        m_kernel->stopVG3DClb();
}

void RunVistrelTab::on_actionOdomClb_triggered(bool on)
{
    if (on)
        m_kernel->startOdometerClb();
    else
        m_kernel->stopOdometerClb();
}

void RunVistrelTab::on_actionAidingDataImitation_triggered()
{
    // A large form most runs never open: built the first time it is asked for, then kept with
    // its values until the tab closes.
    if (!m_imitator) {
        m_imitator = new AidingDataImitator(m_kernel, m_mainWindow);
        m_imitator->setRunOn(m_ui->actionAidingDataImitation->isEnabled());
    }
    if (!m_imitator->isVisible())
        m_imitator->show();
}

void RunVistrelTab::pppSeedCommand(const QAction *action, void (PKernel::*command)())
{
    // The seed actions stay enabled through a stop, whose link sends nothing but the stop
    // until its last frames are in: the command follows the stop, on a link of its own.
    if (followStop(m_kernel, this, action->objectName() + QStringLiteral("AfterStop"),
                   [this, action, command] { pppSeedCommand(action, command); }))
        return;
    if (runFlag() && m_kernel->isDeviceConnected()) {
        (m_kernel->*command)();
        return;
    }
    // No run: the command goes on a link opened for this tab alone. A serial open turns the
    // event loop, and the tab may be closed meanwhile: from the open on only what outlives
    // the tab is used, and a link opened for a tab that went is closed again unused.
    PKernel *kernel = m_kernel;
    switch (openDeviceFor(kernel, this)) {
    case OwnedOpen::OwnerGone:
        return;
    case OwnedOpen::PortFailed:
    case OwnedOpen::Refused:
        // A refused open leaves the link to the exchange that holds it.
        m_mainWindow->showInfo(false, kernel->deviceErrorString());
        return;
    case OwnedOpen::Open:
        break;
    }
    (kernel->*command)();
    kernel->closeDevice();
}

void RunVistrelTab::on_actionPPPSEED_STORE_triggered()
{
    pppSeedCommand(m_ui->actionPPPSEED_STORE, &PKernel::pppSeedStore);
}

void RunVistrelTab::on_actionPPPSEED_RESTORE_triggered()
{
    pppSeedCommand(m_ui->actionPPPSEED_RESTORE, &PKernel::pppSeedRestore);
}

void RunVistrelTab::on_actionPPPSEED_CLEAR_triggered()
{
    pppSeedCommand(m_ui->actionPPPSEED_CLEAR, &PKernel::pppSeedClear);
}

void RunVistrelTab::on_actionStopMagAutoClb_triggered()
{
    m_kernel->stopMagAutoClb();
}

// --- monitors -------------------------------------------------------------------------------------

void RunVistrelTab::processKeyFailureIsDetected(ushort flags)
{
    // The balloon reports the failure at every poll while the bit stays set: one message is enough.
    disconnect(m_keyFailureConnection);
    {
        QMutexLocker lock(&m_kernel->data()->viewLock());
        m_kernel->data()->terminate();
    }
    const QString message =
        QStringLiteral("%1 %2\n%3").arg(keyFailureText(flags), tr("was detected!"), tr("Device has been stopped."));
    m_mainWindow->showInfo(false, message);
}

void RunVistrelTab::showRecordingFailure(const QString &message)
{
    // A recording the recorder stopped shows as stopped before the box opens: Write up and the
    // write switch off, which the live panel's line and the writing time follow. A snapshot
    // line that was not written stops no recording.
    if (m_kernel->data()->hasRecordingFailed()) {
        const QSignalBlocker block(m_ui->actionWrite);
        m_ui->actionWrite->setChecked(false);
        m_kernel->setWriteData(false);
        m_mainWindow->displayWritingStatus();
    }
    m_mainWindow->showInfo(false, message);
}

void RunVistrelTab::addReletivePositionOnGraph()
{
    if (m_positionless || !m_feed.dataReceived())
        return;
    const RunRecordFeed::Positions p =
        m_feed.positions(m_kernel->data()->viewCopy(), settingsFormat(), m_positionPlot->lineCount() > 0);
    if (p.newLines) {
        m_positionPlot->removeLines();
        m_positionPlot->clearPlot();
        if (p.systemLine)
            m_positionPlot->addLine(tr("Position Rel. (m)"), Qt::red, true, 4);
        if (p.gnssLine)
            m_positionPlot->addLine(tr("GNSS pos. (m)"), Qt::cyan, true, 4);
    }
    for (const auto &point : p.points)
        m_positionPlot->addPoint(point.first, point.second);
}

void RunVistrelTab::dataRateMeasurerTimerTimeout()
{
    const P_Data current = m_kernel->data()->viewCopy().current;
    if (!m_feed.meterStarted() || !current.runFlag) {
        m_mainWindow->statusPanel()->setInfo(QStringLiteral("0 Hz"));
        return;
    }
    const int mean = m_feed.meterTick(current.packetCount, m_rateStopwatch.restart());
    if (mean >= 0)
        m_mainWindow->statusPanel()->setInfo(QStringLiteral("%1 Hz").arg(mean));
}

// --- initial alignment ------------------------------------------------------------------------------

void RunVistrelTab::startInitialAlignment()
{
    // The same time the kernel allows a request-mode device for its report.
    m_alignmentDurationMs = PKernel::initialAlignmentMs(*m_kernel->dataParams());
    m_alignmentEndMs = m_alignmentDurationMs % 86400000;
    m_alignmentShownMs = 0;
    m_alignmentElapsedMs = 0;
    m_alignmentTick.start();
    emit initialProcessProgressBarIsShowing(true);
}

void RunVistrelTab::displayInitialAlignmentStatus()
{
    const qint64 tick = m_alignmentTick.isValid() ? m_alignmentTick.restart() : 0;
    m_alignmentShownMs = std::min(m_alignmentShownMs + tick, m_alignmentEndMs);
    const QString shown = QTime::fromMSecsSinceStartOfDay(int(m_alignmentShownMs)).toString(QStringLiteral("hh:mm:ss.zzz"));
    const QString end = QTime::fromMSecsSinceStartOfDay(int(m_alignmentEndMs)).toString(QStringLiteral("hh:mm:ss"));
    StatusPanel *panel = m_mainWindow->statusPanel();
    panel->setStatus(tr("Initial alignment time:") + QStringLiteral(" (") + shown + QStringLiteral(") ") + end);
    m_alignmentElapsedMs += tick;
    panel->setProgress(int(std::min<qint64>(m_alignmentElapsedMs, INT_MAX)), int(m_alignmentDurationMs));
    if (m_alignmentElapsedMs >= m_alignmentDurationMs)
        completeStartInitialAlignment();
}

void RunVistrelTab::completeStartInitialAlignment()
{
    StatusPanel *panel = m_mainWindow->statusPanel();
    panel->setStatus(QString());
    panel->setProgress(0, 0);
    m_alignmentTimer->stop();
    m_alignmentElapsedMs = 0;
    emit initialProcessProgressBarIsShowing(false);
}
