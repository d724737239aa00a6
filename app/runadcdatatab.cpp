#include "app/runadcdatatab.h"

#include "app/mainwindow.h"
#include "app/runadcdatatabform.h"
#include "app/statuspanel.h"
#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "panels/runrecordfeed.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"

#include <QAction>
#include <QFileInfo>
#include <QTimer>

RunAdcDataTab::RunAdcDataTab(QWidget *mainWindow)
    : QMainWindow(mainWindow), m_mainWindow(qobject_cast<MainWindow *>(mainWindow))
{
    m_kernel = m_mainWindow->kernel();
    m_writingStatusTimer = new QTimer(this);
    m_runTies = new QObject(this);
    m_ui = new Ui_RunAdcDataTab;
    m_ui->setupUi(this);

    const PParam *s = m_kernel->settings();
    m_plot = new VistrelPlot(this);
    m_plot->setBackgroundColor(QColor(s->u8(ParamOffset::interfaceColour), s->u8(ParamOffset::interfaceColour + 1),
                                      s->u8(ParamOffset::interfaceColour + 2)));
    m_plot->setUpdateMode(VistrelPlot::UpdateOnTimer);
    m_plot->setXTitle(tr("Time (s)"));
    m_plot->setYTitle(QString());
    m_plot->setLegendVisible(true);
    m_plot->setLegendWidth(100);
    m_plot->createAdcLines(quint8(s->programType()));
    setCentralWidget(m_plot);
    m_ui->centralwidget = m_plot;

    QMetaObject::connectSlotsByName(this);
    enableActions(true);
    connect(m_kernel->emulator(), &PEmulator::startedEmulation, this, &RunAdcDataTab::startReplay);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &RunAdcDataTab::enableDeviceActions);
    connect(m_writingStatusTimer, &QTimer::timeout, m_mainWindow, &MainWindow::displayWritingStatus);
}

RunAdcDataTab::~RunAdcDataTab()
{
    dropKernelConnections();
    disconnect(m_recordingFailedConnection);
    delete m_ui;
}

bool RunAdcDataTab::writingStatusActive() const
{
    return m_writingStatusTimer->isActive();
}

bool RunAdcDataTab::runFlag() const
{
    return m_kernel->data()->viewCopy().current.runFlag != 0;
}

void RunAdcDataTab::dropKernelConnections()
{
    QObject::disconnect(m_kernel, nullptr, m_runTies, nullptr);
}

void RunAdcDataTab::enableActions(bool enable)
{
    const bool r = runFlag();
    m_actionsEnabled = enable;
    enableDeviceActions();
    m_ui->actionStop->setEnabled(enable && r);
    m_mainWindow->enableActions(enable && !r);
}

void RunAdcDataTab::enableDeviceActions()
{
    const bool r = runFlag();
    // A Start inside another command's serial open would open the link again under its feet.
    const bool busy = m_kernel->isDeviceBusy();
    m_ui->actionStart->setEnabled(m_actionsEnabled && !r && !busy);
    m_ui->actionWrite->setEnabled(m_actionsEnabled && !m_kernel->emulator()->isReplaying() && (r || !busy));
}

void RunAdcDataTab::on_actionStart_triggered()
{
    if (runFlag()) {
        m_mainWindow->showInfo(false, tr("TELV is already started!"));
        return;
    }
    // Start is grey while another command holds the link; asked all the same, it is refused
    // before anything of the tab's changes.
    const QString refusal = m_kernel->openRefusal();
    if (!refusal.isEmpty()) {
        m_mainWindow->showInfo(false, tr("Cannot start adc data!") + QLatin1Char('\n') + refusal);
        return;
    }
    // On its way from here, as on the run tab: a closer meanwhile gives it up.
    m_kernel->beginRunStart();
    m_replayRun = false;
    initStart();
    switch (m_kernel->openRunStartLink()) {
    case PKernel::StartLink::GivenUp:
        giveUpStart();
        break;
    case PKernel::StartLink::Open:
        m_kernel->runAdcData();
        break;
    case PKernel::StartLink::PortFailed:
        completeRunAdcData(false);
        break;
    case PKernel::StartLink::Taken:
        // Another command took the link meanwhile: it is not this tab's to close.
        dropKernelConnections();
        m_mainWindow->showInfo(false, m_kernel->withOpenFailure(tr("Cannot start adc data!")));
        enableActions(true);
        break;
    }
}

void RunAdcDataTab::giveUpStart()
{
    // Whoever gave the start up (the main window as it closes) has stopped the device: the tab
    // goes back to idle, with nothing to tell.
    dropKernelConnections();
    m_kernel->closeDevice();
    enableActions(true);
}

void RunAdcDataTab::startReplay()
{
    // Record files of the data output replay through the run tab.
    if (PRecordingReader::kindOf(m_kernel->emulator()->fileName()) != PRecordingReader::Kind::Adc)
        return;
    m_replayRun = true;
    initStart();
    // A file the replay cannot prepare is answered by completeRunStop alone: a failed start.
    connect(m_kernel, &PKernel::completeRunStop, m_runTies, [this] { completeRunAdcData(false); });
}

void RunAdcDataTab::initStart()
{
    enableActions(false);
    m_plot->clearPlot();
    m_kernel->data()->resetData();
    m_kernel->stampRecordFileName();
    // A start ties the tab to the kernel afresh.
    dropKernelConnections();
    connect(m_kernel, qOverload<bool>(&PKernel::completeRunAdcData), m_runTies,
            [this](bool ok) { completeRunAdcData(ok); });
}

void RunAdcDataTab::completeRunAdcData(bool ok)
{
    dropKernelConnections();
    if (!ok) {
        if (!m_replayRun)
            m_kernel->closeDevice();
        const QString text = m_replayRun ? tr("Cannot start adc data!") : m_kernel->withLinkFailure(tr("Cannot start adc data!"));
        m_replayRun = false;
        m_mainWindow->showInfo(false, text);
        enableActions(true);
        return;
    }
    connect(m_kernel, qOverload<P_Data>(&PKernel::completeRunAdcData), m_runTies,
            [this](const P_Data &d) { completeRunAdcData(d); });
    connect(m_kernel, &PKernel::completeRunStop, m_runTies, [this](bool ok) { completeRunStop(ok); });
    disconnect(m_recordingFailedConnection);
    m_recordingFailedConnection = connect(m_kernel->data(), &PData::recordingFailed, this,
                                          &RunAdcDataTab::showRecordingFailure, Qt::QueuedConnection);
    m_writingStatusTimer->start(40);
    const PParam *d = m_kernel->dataParams();
    m_plot->setMaxPointCount(RunRecordFeed::maxPointCount(d->u16(ParamOffset::f_out), 1, d->u16(ParamOffset::averageData)));
    // The start sends the device a stop first, which clears the recording switch: a Write
    // checked before Start would show as on while nothing is recorded.
    if (m_ui->actionWrite->isChecked() && !m_replayRun)
        m_kernel->setWriteData(true);
    m_mainWindow->showInfo(true, QString());
    enableActions(true);
}

void RunAdcDataTab::completeRunAdcData(const P_Data &d)
{
    if (!d.isComplete())
        return;
    const int rate = m_kernel->dataParams()->u16(ParamOffset::f_out);
    m_plot->addAdcData(RunRecordFeed::timeOf(d.packetCount, rate), d, m_kernel->settings()->programType());
}

void RunAdcDataTab::on_actionStop_triggered()
{
    enableActions(false);
    if (m_kernel->emulator()->isReplaying())
        m_kernel->emulator()->stopEmulation();
    else
        m_kernel->runStop();
}

void RunAdcDataTab::completeRunStop(bool ok)
{
    dropKernelConnections();
    disconnect(m_recordingFailedConnection);
    m_kernel->closeDevice();
    const bool replay = m_replayRun;
    m_replayRun = false;
    {
        const QSignalBlocker block(m_ui->actionWrite);
        m_ui->actionWrite->setChecked(false);
    }
    m_writingStatusTimer->stop();
    m_mainWindow->displayWritingStatus();
    m_kernel->resetRecordFileName();
    if (ok) {
        m_mainWindow->showInfo(true, QString());
        if (replay)
            sayEarlyReplayEnd();
        enableActions(true);
        return;
    }
    // The run is over on this side whether or not its stop command went out. The failure is
    // said once the tab is idle: its box turns the event loop, and the tab may be closed
    // meanwhile.
    const QString failure =
        replay ? tr("Cannot properly stop adc data!") : m_kernel->withLinkFailure(tr("Cannot properly stop adc data!"));
    if (replay)
        sayEarlyReplayEnd();
    MainWindow *window = m_mainWindow;
    enableActions(true);
    window->showInfo(false, failure);
}

void RunAdcDataTab::sayEarlyReplayEnd()
{
    // A replay that stopped before the end of its file (one that holds no record) says why in
    // the status strip, as the run tab's does; a whole one says nothing.
    const PEmulator *emulator = m_kernel->emulator();
    const QString why = emulator->errorString();
    if (!why.isEmpty())
        m_mainWindow->statusPanel()->setStatus(
            tr("Replay of %1 stopped early: %2").arg(QFileInfo(emulator->fileName()).fileName(), why));
}

void RunAdcDataTab::on_actionWrite_triggered(bool on)
{
    // Pressed again after the recorder stopped a recording (room freed on the disk): a new one.
    if (on)
        m_kernel->data()->restartFailedRecording();
    m_kernel->setWriteData(on);
    m_mainWindow->displayWritingStatus();
}

void RunAdcDataTab::showRecordingFailure(const QString &message)
{
    // Shown as stopped before the box opens, as on the run tab.
    if (m_kernel->data()->hasRecordingFailed()) {
        const QSignalBlocker block(m_ui->actionWrite);
        m_ui->actionWrite->setChecked(false);
        m_kernel->setWriteData(false);
        m_mainWindow->displayWritingStatus();
    }
    m_mainWindow->showInfo(false, message);
}
