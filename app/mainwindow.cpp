#include "app/mainwindow.h"

#include "app/appresources.h"
#include "plot/fontscaler.h"
#include "app/mainwindowform.h"
#include "widgets/prompts.h"
#include "widgets/screenfit.h"
#include "app/soundcues.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "params/plinksettings.h"
#include "params/pwmmcalculator.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "support/appfolder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTime>

#include <climits>
#include <cstdio>

MainWindow::MainWindow(int programType, QWidget *parent) : QMainWindow(parent), m_ui(new Ui_MainWindow)
{
    initAppResources();
    m_appFolder = applicationFolder() + QLatin1Char('/');
    m_dataFolder = m_appFolder + QStringLiteral("data/");
    m_settingsFile = m_appFolder + QStringLiteral("configs/default.prm");
    m_wmmFile = m_appFolder + QStringLiteral("configs/WMM.COF");

    m_kernel = new PKernel(this);
    m_kernelTies = new QObject(this);
    PParam *settings = m_kernel->settings();
    // A missing file, or one that cannot be used, leaves the record as the kernel made it; one
    // that cannot be used is said below, once the window can carry the box.
    QString settingsRefusal;
    const bool settingsUnusable = !settings->load(m_settingsFile, false, &settingsRefusal)
                                  && (QFileInfo::exists(m_settingsFile) || QFileInfo(m_settingsFile).isSymLink());
    settings->setProgramType(programType);
    m_kernel->data()->defParamChanged();
    m_kernel->setDebugLog(settings->u8(ParamOffset::enableDebugLog) != 0);
    // The model in force today replaces the built-in one; a damaged file leaves the built-in set.
    QString cofError;
    if (QFile::exists(m_wmmFile) && !PWmmCalculator::instance()->loadCoeffs(m_wmmFile, &cofError))
        qWarning("%s is not used: %s", qPrintable(QDir::toNativeSeparators(m_wmmFile)), qPrintable(cofError));
    m_fontScaler = FontScaler::instance(this, m_kernel);
    m_writingStatusHidden = false;

    m_ui->setupUi(this);
    // Every action runs its row of the command table.
    for (QAction *a : m_ui->actions()) {
        if (a->objectName() == QLatin1String("actionFileExit") || a->objectName() == QLatin1String("actionPluginsFixwatch"))
            continue;
        connect(a, &QAction::triggered, this, [this, a] { triggerAction(a->objectName()); });
    }
    initActions();

    m_tabs = new Tabs(this);
    setCentralWidget(m_tabs);
    m_statusPanel = new StatusPanel(this);
    statusBar()->addPermanentWidget(m_statusPanel, 1);

    restoreWindowState();
    playInitSound();
    if (settingsUnusable)
        keepUnusableSettings(settingsRefusal);

    if (settings->u8(ParamOffset::allowAutoStart) != 0) {
        // Held until the detection ends: the run tab that takes a found output over asks for
        // its run's state before the hold goes.
        holdActions();
        if (settings->u8(ParamOffset::useTcp) != 0) {
            connect(m_kernel, &PKernel::completeAutoStart, m_kernelTies, [this](bool ok) { completeAutoStart(ok); });
            m_kernel->autoStart();
        } else {
            connect(m_kernel, &PKernel::completeAutoStartBaudRateCheck, m_kernelTies,
                    [this](bool ok) { completeAutoStartBaudRateCheck(ok); });
            connect(m_kernel, &PKernel::autoStartBaudRateTry, m_kernelTies,
                    [this](int attempt, int attempts) { showAutoStartTry(attempt, attempts); });
            m_kernel->runCheckAutoStartBaudRate();
        }
    }
}

MainWindow::~MainWindow()
{
    // A command still running when the window goes must not call back into it: its tie goes
    // with the window's others.
    delete m_kernelTies;
    m_kernelTies = nullptr;
    // The settings written below keep the operator's port rate, not the one a search was
    // trying.
    m_kernel->endAutoStartBaudRateSearch();
    // A conversion thread uses the kernel, which goes below.
    stopConversion();
    delete m_tabs;
    m_tabs = nullptr;
    delete m_statusPanel;
    m_statusPanel = nullptr;
    storeWindowState();
    QString error;
    if (m_settingsFileNotOurs) {
        std::fprintf(stderr, "telvdesk: the settings are not written: %s could not be kept aside\n",
                     qPrintable(m_settingsFile));
    } else if (!m_kernel->settings()->save(m_settingsFile, &error)) {
        // The operator's settings of this session are lost; at least say where and why.
        std::fprintf(stderr, "telvdesk: cannot write the settings file %s: %s\n", qPrintable(m_settingsFile),
                     qPrintable(error));
    }
    delete m_ui;
    m_ui = nullptr;
    delete m_kernel;
    m_kernel = nullptr;
}

void MainWindow::keepUnusableSettings(const QString &why)
{
    // The window writes its settings when it closes: the file it could not use would be gone,
    // with whatever the operator had in it. It goes aside now, under a name no earlier copy has.
    QString kept;
    QString failure;
    for (int n = 1; kept.isEmpty() && failure.isEmpty(); ++n) {
        const QString name = m_settingsFile + (n == 1 ? QStringLiteral(".kept") : QStringLiteral(".kept%1").arg(n));
        const QFileInfo taken(name);
        if (taken.exists() || taken.isSymLink())
            continue;
        QFile file(m_settingsFile);
        // Refused when the name has come to be taken meanwhile: the next one is tried.
        if (file.rename(name))
            kept = name;
        else if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            failure = file.errorString();
    }
    QString text = tr("The settings cannot be loaded.") + QLatin1Char('\n') + why + QLatin1Char('\n')
                   + tr("The program runs on its built-in settings.") + QLatin1Char('\n');
    if (!kept.isEmpty()) {
        text += tr("The file is kept as %1.").arg(QDir::toNativeSeparators(kept));
    } else {
        m_settingsFileNotOurs = true;
        text += tr("The file cannot be kept aside (%1): it stays as it is, and the settings of this session are not "
                   "written to it.")
                    .arg(failure);
    }
    showInfo(false, text);
}

QString MainWindow::titleWithVersion(const QString &formTitle)
{
    return QStringLiteral("%1 v.%2.%3.%4.%5").arg(formTitle).arg(2).arg(0).arg(52).arg(429);
}

QAction *MainWindow::action(const QString &name) const
{
    return m_ui ? m_ui->action(name) : nullptr;
}

void MainWindow::restoreWindowState()
{
    const PParam *s = m_kernel->settings();
    if (s->u8(ParamOffset::windowMaximized) != 0) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // Held to the screen as it is taken: a window larger than any screen could not be seen or
    // used, and the close would write its size back for every later start.
    const QRect geometry = storedGeometryOnScreen(
        this, QPoint(s->i16(ParamOffset::windowX), s->i16(ParamOffset::windowY)),
        QSize(s->i16(ParamOffset::windowWidth), s->i16(ParamOffset::windowHeight)));
    resize(geometry.size());
    move(geometry.topLeft());
}

void MainWindow::storeWindowState()
{
    PParam *s = m_kernel->settings();
    if (windowState() == Qt::WindowMaximized) {
        s->setU8(ParamOffset::windowMaximized, 1);
        return;
    }
    s->setU8(ParamOffset::windowMaximized, 0);
    s->setI16(ParamOffset::windowWidth, qint16(width()));
    s->setI16(ParamOffset::windowHeight, qint16(height()));
    s->setI16(ParamOffset::windowX, qint16(frameGeometry().x()));
    s->setI16(ParamOffset::windowY, qint16(frameGeometry().y()));
}

void MainWindow::initActions()
{
    const int type = m_kernel->settings()->programType();
    QHash<QString, bool> present;
    for (const ActionDef &def : mainWindowActions()) {
        if (!def.name || !def.menu)
            continue;
        bool shown = isShownFor(def.show, type);
        if (shown && def.plugin) {
            const QString plugin = QString::fromLatin1(def.plugin);
            if (!present.contains(plugin))
                present.insert(plugin, QFileInfo::exists(m_appFolder + QStringLiteral("plugins/") + pluginFileName(def.plugin)));
            shown = present.value(plugin);
        }
        m_ui->action(QString::fromLatin1(def.name))->setVisible(shown);
    }
    m_ui->menuPlugins->menuAction()->setVisible(type != ptIMU);
}

void MainWindow::enableActions(bool enable)
{
    m_actionsWanted = enable;
    applyActionsState();
}

void MainWindow::holdActions()
{
    ++m_actionHolds;
    applyActionsState();
}

void MainWindow::releaseActions()
{
    if (m_actionHolds > 0)
        --m_actionHolds;
    applyActionsState();
}

void MainWindow::applyActionsState()
{
    // Whoever else asks (a tab whose start or stop ended), an activity of the window's own
    // still on its way keeps the menus grey until its end.
    const bool enable = m_actionsWanted && m_actionHolds == 0;
    auto setAll = [enable](QMenu *menu) {
        for (QAction *a : menu->actions())
            a->setEnabled(enable);
    };
    setAll(m_ui->menuFile);
    setAll(m_ui->menuRun);
    m_ui->action(QStringLiteral("actionRunGetBit"))
        ->setEnabled(enable || m_kernel->settings()->u8(ParamOffset::outputMode) == 1);
    setAll(m_ui->menuParam);
    setAll(m_ui->menuPlugins);
    setAll(m_ui->menuConvert);
    setAll(m_ui->menuOptions);
    QCoreApplication::processEvents();
}

void MainWindow::showInfo(bool ok, const QString &text)
{
    playCompleteSound(ok);
    if (text.isEmpty())
        return;
    QMessageBox box(this);
    box.setIconPixmap(resourcePixmap(ok ? QStringLiteral(":/message-icons/message-icons/01-info.png")
                                 : QStringLiteral(":/message-icons/message-icons/02-error.png")));
    box.setWindowTitle(ok ? tr("Information") : tr("Error"));
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    Prompts::instance()->execMessageBox(&box);
}

void MainWindow::displayWritingStatus()
{
    const P_Data current = m_kernel->data()->viewCopy().current;
    // A live run whose device fell silent, or whose link closed, says so in place of the
    // writing time, which would only stand still.
    const QString watch = m_kernel->runWatch()->statusText();
    if (!watch.isEmpty()) {
        if (!m_writingStatusHidden) {
            m_statusPanel->setStatus(watch);
            m_runWatchShown = true;
        }
        return;
    }
    // Data again (or the run over): the line goes, whether or not a writing time follows it.
    if (m_runWatchShown) {
        m_runWatchShown = false;
        m_statusPanel->setStatus(QString());
    }
    // Write pressed with recording off (the fresh default) would otherwise record nothing and
    // say nothing. A replay switches Write on itself and never records.
    const PParam *settings = m_kernel->settings();
    if (!current.replayFlag && settings->u8(ParamOffset::writeData) != 0
        && settings->u8(ParamOffset::allowDataSaving) == 0) {
        if (!m_writingStatusHidden) {
            m_statusPanel->setStatus(PData::recordingOffNotice());
            m_statusPanel->setProgress(0, 0);
        }
        return;
    }
    // A recording the recorder stopped (a full disk) has no writing time going on: none shows
    // until Write records again.
    if (!current.runFlag || (!current.replayFlag && m_kernel->data()->hasRecordingFailed())) {
        if (!m_writingStatusHidden) {
            m_statusPanel->setStatus(QString());
            m_statusPanel->setProgress(0, 0);
        }
        return;
    }
    const PParam *data = m_kernel->dataParams();
    const quint64 rate = data->u16(ParamOffset::f_out);
    const qint64 duration = data->i32(ParamOffset::runDuration);
    const quint64 records = current.recordsWritten;
    // Without a data rate no time can be told; the last one shown stays.
    if (records == 0 || rate == 0)
        return;
    const qint64 total = qint64(rate) * duration;
    const quint64 elapsedMs = records * 1000 / rate;
    // The time of day wraps at 24 hours, as the display always did.
    const QString elapsed = QTime(0, 0).addMSecs(int(elapsedMs % 86400000ULL)).toString(QStringLiteral("hh:mm:ss.zzz"));
    QString time = elapsed;
    if (total != 0) {
        const QString whole = QTime(0, 0).addMSecs(int((duration * 1000) % 86400000LL)).toString(QStringLiteral("hh:mm:ss"));
        time += QStringLiteral(" (") + whole + QLatin1Char(')');
    }
    if (m_writingStatusHidden)
        return;
    m_statusPanel->setStatus((current.replayFlag ? tr(" Emulation time: ") : tr(" Writing time: ")) + time);
    m_statusPanel->setProgress(int(qMin<quint64>(records, INT_MAX)), int(qBound(qint64(0), total, qint64(INT_MAX))));
}

void MainWindow::setWritingStatusShowingBehavior(bool hide)
{
    m_writingStatusHidden = hide;
}

void MainWindow::completeAutoStart(bool ok)
{
    dropKernelConnections();
    // The detection opened the link: found nothing, it leaves the port to whoever asks next
    // (a plug-in, the updater, another program).
    if (!ok)
        closeIdleLink();
    showAutoStartEnd(ok);
    // The run tab that takes the output over asks for its run's state as it opens; without
    // one in this version the operator gets the commands back instead of a window that waits
    // for ever.
    if (ok)
        m_tabs->openRunVistrelTab();
    releaseActions();
}

void MainWindow::completeAutoStartBaudRateCheck(bool ok)
{
    dropKernelConnections();
    if (ok) {
        connect(m_kernel, &PKernel::completeAutoStart, m_kernelTies, [this](bool found) { completeAutoStart(found); });
        m_kernel->autoStart();
        return;
    }
    closeIdleLink();
    showAutoStartEnd(false);
    releaseActions();
}

void MainWindow::showAutoStartTry(int attempt, int attempts)
{
    const PLinkSettings link = PLinkSettings::read(*m_kernel->settings());
    m_autoStartPort = link.portName;
    m_statusPanel->setStatus(tr("Looking for a device on %1: %2 baud, %3 of %4")
                                 .arg(m_autoStartPort)
                                 .arg(PParam::baudRate(link.baudCode))
                                 .arg(attempt)
                                 .arg(attempts));
}

void MainWindow::showAutoStartEnd(bool found)
{
    // Only the search's own line: a detection over TCP says nothing here.
    if (m_autoStartPort.isEmpty())
        return;
    m_statusPanel->setStatus(found ? QString() : tr("No device found on %1").arg(m_autoStartPort));
    m_autoStartPort.clear();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    stopConversion();
    // A search for the device goes no further: its tries would only change the port rate.
    m_kernel->endAutoStartBaudRateSearch();
    PEmulator *emulator = m_kernel->emulator();
    if (emulator->isReplaying() || emulator->isRunning())
        emulator->endEmulation();
    else if (m_kernel->isRunUnderWay())
        // A start still on its way would otherwise start the device after the window has gone,
        // with nothing left to stop it.
        m_kernel->runStop();
    QMainWindow::closeEvent(event);
}

void MainWindow::dropKernelConnections()
{
    // Only the window's own: the run tabs, the tool windows and the kernel itself keep theirs.
    if (m_kernelTies)
        QObject::disconnect(m_kernel, nullptr, m_kernelTies, nullptr);
}

bool MainWindow::isIdnMatching(const QByteArray &deviceIdn, const QByteArray &recordIdn)
{
    if (deviceIdn.size() != 8 || recordIdn.size() != 8)
        return false;
    if (recordIdn == QByteArray(8, '\0'))
        return false;
    if (deviceIdn == QByteArray(8, '\0') || deviceIdn == QByteArray(8, '\xFF'))
        return true;
    return deviceIdn == recordIdn;
}

bool MainWindow::isUpdaterProgramName(const QString &baseName) const
{
    const char *const context = "Device_fw_and_prm_update begin name";
    const QString device = tr("Device_fw_v", context);
    switch (m_kernel->settings()->programType()) {
    case ptBrevant:
        return baseName.startsWith(tr("Brevant_fw_v", context));
    case ptSolvane:
        return baseName.startsWith(tr("Solvane_fw_v", context));
    case ptTELV:
        return baseName.startsWith(device) || baseName.startsWith(tr("Solvane_fw_v", context));
    default:
        return baseName.startsWith(device);
    }
}
