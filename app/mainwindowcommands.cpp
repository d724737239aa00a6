#include "app/mainwindowcommands.h"

#include "app/afterstop.h"
#include "app/appresources.h"
#include "app/mainwindowform.h"
#include "widgets/prompts.h"
#include "app/tabs.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "dialogs/optionscorrection.h"
#include "dialogs/optionsdevices.h"
#include "dialogs/optionsmagclb.h"
#include "dialogs/optionsmagneticdisturbance.h"
#include "dialogs/optionsmultimodes.h"
#include "dialogs/optionsrollingcompensation.h"
#include "dialogs/optionssensors.h"
#include "dialogs/optionsshotshockdetection.h"
#include "dialogs/optionstest.h"
#include "dialogs/optionsuserdefineddata.h"
#include "dialogs/optionsvrsensor.h"
#include "dialogs/parampreset.h"
#include "export/precordingreader.h"
#include "fieldtests/windows/pluginsheavetest.h"
#include "fieldtests/windows/pluginsmagaxesalignment.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "support/waitprocessingevents.h"
#include "magnetics/windows/pluginscalibrationmagfield.h"
#include "magnetics/windows/pluginswmm.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "support/plainfile.h"
#include "widgets/infodialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// ms, the device's Ethernet chip restarting after a parameter load.
constexpr int kEthernetChipWaitMs = 4000;

QStringList blockSummary(PKernel *k)
{
    // The summary's layout follows the program type, which the data parameters take over
    // from the settings for it.
    k->dataParams()->setU8(ParamOffset::programType, k->settings()->u8(ParamOffset::programType));
    return k->dataParams()->paramBlockSummaryLines();
}

QString recordBaseNameOf(const QString &file)
{
    // Only the record file's own suffix is dropped: any other part after a dot belongs to the
    // name typed, and dropping it would name the files of another recording ("site.day2" would
    // write over site.bin and site.prm).
    const QFileInfo info(file);
    const QString name =
        info.suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0 ? info.completeBaseName() : info.fileName();
    return info.absolutePath() + QLatin1Char('/') + name;
}

bool replacingRecordFilesAgreed(QWidget *parent, const QString &file, const QString &base)
{
    // What a run writes under the base name: the record file with its parameter file, the ADC
    // record file, and the raw packet file of a format that writes one.
    QStringList suffixes{QStringLiteral("bin"), QStringLiteral("prm"), QStringLiteral("dat")};
    for (int i = 0; i < outputDataFormatCount(); ++i) {
        const char *raw = outputDataFormats()[i].rawExtension;
        if (raw && !suffixes.contains(QLatin1String(raw)))
            suffixes << QString::fromLatin1(raw);
    }
    // The dialog asked before the operator took a record file of that name that lay there; its
    // parameter file is the same recording's.
    const QFileInfo chosen(file);
    const bool recordFileAsked =
        chosen.exists() && chosen.absoluteFilePath() == QFileInfo(base + QStringLiteral(".bin")).absoluteFilePath();
    QStringList present;
    for (const QString &suffix : suffixes) {
        if (recordFileAsked && (suffix == QLatin1String("bin") || suffix == QLatin1String("prm")))
            continue;
        const QString name = base + QLatin1Char('.') + suffix;
        if (QFileInfo::exists(name))
            present << QDir::toNativeSeparators(name);
    }
    if (present.isEmpty())
        return true;
    QMessageBox question(parent);
    question.setIconPixmap(resourcePixmap(QStringLiteral(":/message-icons/message-icons/01-info.png")));
    question.setWindowTitle(MainWindow::tr("Save file"));
    question.setText(MainWindow::tr("A run would replace these files:") + QLatin1Char('\n')
                     + present.join(QLatin1Char('\n')) + QLatin1Char('\n') + MainWindow::tr("Do you want to replace them?"));
    question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Return answers the default button: it must keep the files.
    question.setDefaultButton(QMessageBox::No);
    return Prompts::instance()->execMessageBox(&question) == question.button(QMessageBox::Yes);
}

} // namespace

CommandRow MainWindowCommands::message(const char *action, void (PKernel::*start)(), void (PKernel::*done)(bool), const char *success,
                   const char *failure)
{
    CommandRow r{action};
    r.run = &MainWindow::runDeviceCommand;
    r.start = start;
    r.done = done;
    r.success = success;
    r.failure = failure;
    return r;
}

CommandRow MainWindowCommands::textTab(const char *action, void (PKernel::*start)(), void (PKernel::*done)(bool),
                   void (Tabs::*tab)(const QStringList &), QStringList (*lines)(PKernel *), const char *failure)
{
    CommandRow r = message(action, start, done, nullptr, failure);
    r.tab = tab;
    r.lines = lines;
    return r;
}

CommandRow MainWindowCommands::special(const char *action, void (MainWindow::*run)(const CommandRow &), bool needsWindow,
                                       InfoDialog *(*window)(MainWindow *), void (*before)(MainWindow *))
{
    CommandRow r{action};
    r.run = run;
    r.needsWindow = needsWindow;
    r.window = window;
    r.beforeWindow = before;
    return r;
}

CommandRow MainWindowCommands::dialog(const char *action, void (MainWindow::*run)(const CommandRow &),
                                      InfoDialog *(*window)(MainWindow *), void (*before)(MainWindow *))
{
    return special(action, run, true, window, before);
}

CommandRow MainWindowCommands::page(const char *action, int kind)
{
    CommandRow r{action};
    r.run = &MainWindow::runOpenTab;
    r.tabKind = kind;
    return r;
}

CommandRow MainWindowCommands::later(const char *action)
{
    return CommandRow{action};
}


// The menu commands, one row an action. To add a command, give its action's row a run
// function (or, for a window of another subsystem, fill the window column of its row with a
// function that builds the dialog with the main window as parent); an action whose row has
// no run function, or needs a window it has none of, tells the operator it is not available.
const QList<CommandRow> &MainWindowCommands::rows()
{
    using M = MainWindow;
    static const QList<CommandRow> table = {
        // File menu and replay. Open shows the file in the viewer, once the viewer's page is in.
        [] {
            CommandRow r = special("actionFileOpen", &M::runFileOpen);
            r.tabKind = Tabs::DataViewer;
            return r;
        }(),
        special("actionFileEmulate", &M::runFileEmulate),
        special("actionFileSaveAs", &M::runFileSaveAs),

        page("actionRunVistrel", Tabs::RunVistrel),
        page("actionRunAdcData", Tabs::AdcData),
        message("actionRunStop", &PKernel::runStop, &PKernel::completeRunStop,
                QT_TRANSLATE_NOOP("MainWindow", "Device was successfully stopped!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot stop device!")),
        textTab("actionRunFirmware", &PKernel::runFirmware, &PKernel::completeRunFirmware, &Tabs::openFirmwareVersionTab,
                [](PKernel *k) { return k->dataParams()->firmwareVersionLines(); },
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read firmware version!")),
        textTab("actionRunDevInfo", &PKernel::runDevInfo, &PKernel::completeRunDevInfo, &Tabs::openDeviceInformationTab,
                [](PKernel *k) { return k->dataParams()->deviceInfoLines(); },
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read device information!")),
        textTab("actionRunDeviceSelfTest", &PKernel::runDeviceSelfTest, &PKernel::completeRunDeviceSelfTest,
                &Tabs::openDeviceSelfTestTab, [](PKernel *k) { return k->data()->getDeviceSelfTestStrings(); },
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read device self test information!")),
        [] {
            CommandRow r = textTab("actionRunGetBit", &PKernel::runGetBit, &PKernel::completeRunGetBit,
                                   &Tabs::openGetBitResultsTab, [](PKernel *k) { return k->data()->getGetBitStrings(); },
                                   QT_TRANSLATE_NOOP("MainWindow", "Cannot read get bit!"));
            r.run = &M::runGetBit;
            return r;
        }(),
        message("actionRunLowPowerOn", &PKernel::runLowPowerOn, &PKernel::completeRunLowPowerOn,
                QT_TRANSLATE_NOOP("MainWindow", "Low power switched on!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot switch on low power!")),
        message("actionRunLowPowerOff", &PKernel::runLowPowerOff, &PKernel::completeRunLowPowerOff,
                QT_TRANSLATE_NOOP("MainWindow", "Low power switched off!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot switch off low power!")),

        special("actionParamLoad", &M::runParamLoad),
        textTab("actionParamRead", &PKernel::paramRead, &PKernel::completeParamRead, &Tabs::openParametersTab,
                [](PKernel *k) { return k->dataParams()->testReportLines(); },
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read parameters!")),
        textTab("actionParamReadFull", &PKernel::paramRead, &PKernel::completeParamRead, &Tabs::openFullParametersTab,
                [](PKernel *k) { return k->dataParams()->addressDumpLines(); },
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read full parameters!")),
        message("actionParamUpdate", &PKernel::paramUpdate, &PKernel::completeParamUpdate,
                QT_TRANSLATE_NOOP("MainWindow", "Parameters were successfully updated!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot update parameters!")),
        message("actionVistrelParamUpdate", &PKernel::vistrelParamUpdate, &PKernel::completeVistrelParamUpdate,
                QT_TRANSLATE_NOOP("MainWindow", "TELV parameters were successfully updated!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot update TELV parameters!")),
        message("actionCopyMagParameters", &PKernel::copyMagParameters, &PKernel::completeCopyMagParameters,
                QT_TRANSLATE_NOOP("MainWindow", "Magnetometers parameters were successfully copied!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot copy magnetometers parameters!")),
        message("actionCopyClbParameters", &PKernel::copyClbParameters, &PKernel::completeCopyClbParameters,
                QT_TRANSLATE_NOOP("MainWindow", "Calibration parameters were successfully copied!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot copy calibration parameters!")),
        message("actionParamLoadBlock", &PKernel::paramLoadBlock, &PKernel::completeParamLoadBlock,
                QT_TRANSLATE_NOOP("MainWindow", "Block of parameters was successfully loaded!"),
                QT_TRANSLATE_NOOP("MainWindow", "Cannot load block parameters!")),
        textTab("actionParamReadBlock", &PKernel::paramReadBlock, &PKernel::completeParamReadBlock,
                &Tabs::openBlockParametersTab, &blockSummary,
                QT_TRANSLATE_NOOP("MainWindow", "Cannot read block of parameters!")),
        special("actionParamRestore", &M::runParamRestore),
        special("actionParamSave", &M::runParamSave),
        dialog("actionParamPreset", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new ParamPreset(w->kernel(), w); }),

        // Plug-ins of the program's own and their dialogs.
        special("actionPluginsReadoutpane", &M::runPlugin),
        special("actionPluginsEmbedded", &M::runPlugin),
        special("actionPluginsCalibrationOnOpticalDividingHead", &M::runPlugin),
        special("actionPluginsCalibrationOnRotateTable", &M::runPlugin),
        special("actionPluginsCalibrationOnTestingArea", &M::runPlugin),
        special("actionPluginsCalibrationInHelmholtsCoils", &M::runPlugin),
        dialog("actionPluginsCalibrationMagField", &M::runModalDialog,
               [](MainWindow *w) -> InfoDialog * { return new PluginsCalibrationMagField(w->kernel(), w); }),
        special("actionPluginsCalibrationAccField", &M::runPlugin),
        special("actionPluginsAccuracyAngles", &M::runPlugin),
        special("actionPluginsAccuracyTimer", &M::runPlugin),
        dialog("actionPluginsHeaveTest", &M::runModalDialog,
               [](MainWindow *w) -> InfoDialog * { return new PluginsHeaveTest(w->kernel(), w); }),
        dialog("actionPluginMagAxesAlignment", &M::runModalDialog,
               [](MainWindow *w) -> InfoDialog * { return new PluginsMagAxesAlignment(w->kernel(), w); }),
        dialog("actionPluginWMM", &M::runModalDialog,
               [](MainWindow *w) -> InfoDialog * { return new PluginsWMM(w->kernel(), w); }),
        special("actionFirmwareAndParametersUpdate", &M::runFirmwareUpdate),

        special("actionConvertReport", &M::runConversion),
        special("actionConvertADCToClbReport", &M::runConversion),
        special("actionConvertToRawIMUData", &M::runConversion),
        special("actionConvertToIMRData", &M::runConversion),
        special("actionConvertToDMRData", &M::runConversion),
        special("actionConvertLogDataToBinFile", &M::runConvertLogData),
        special("actionCombineRAWIMUB_And_GPS_Data", &M::runCombineRawImuAndGps),
        special("actionConvertParamAmdToPrm", &M::runFileConversion),
        special("actionConvertParamPrmToAmd", &M::runFileConversion),
        special("actionConvertParamPrmToHdr", &M::runFileConversion),
        special("actionConvertRecorderCdxToTxt", &M::runFileConversion),
        special("actionConvertRecorderCpxToTxt", &M::runFileConversion),

        dialog("actionOptionsTest", &M::runTestOptions,
               [](MainWindow *w) -> InfoDialog * { return new OptionsTest(w->kernel(), w); }),
        dialog("actionOptionsDevices", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsDevices(w->kernel(), w); },
               [](MainWindow *w) { w->kernel()->settings()->saveDeviceBaudRate(); }),
        dialog("actionOptionsCorrection", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsCorrection(w->kernel()->settings(), w); }),
        dialog("actionOptionsSensors", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsSensors(w->kernel()->settings(), w); }),
        dialog("actionOptionsMultimodes", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsMultimodes(w->kernel()->settings(), w); }),
        dialog("actionOptionsShotShockDetection", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsShotShockDetection(w->kernel()->settings(), w); }),
        dialog("actionOptionsMagneticDisturbance", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsMagneticDisturbance(w->kernel()->settings(), w); }),
        dialog("actionOptionsRollingCompensation", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsRollingCompensation(w->kernel()->settings(), w); }),
        dialog("actionOptionsMagCalibration", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsMagClb(w->kernel()->settings(), w); }),
        dialog("actionOptionsVrSensor", &M::runUpdateThenDialog,
               [](MainWindow *w) -> InfoDialog * { return new OptionsVrSensor(w->kernel()->settings(), w); }),
        dialog("actionOptionsUserDefinedData", &M::runUserDefinedData,
               [](MainWindow *w) -> InfoDialog * { return new OptionsUserDefinedData(w->kernel(), w); }),
    };
    return table;
}

const CommandRow *MainWindowCommands::find(const QString &action)
{
    for (const CommandRow &row : rows())
        if (action == QLatin1String(row.action))
            return &row;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace {
QHash<QString, MainWindow::WindowFactory> &windowOverrides()
{
    static QHash<QString, MainWindow::WindowFactory> overrides;
    return overrides;
}

QString trMain(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The IDN field as the operator reads it: one character a byte up to the first zero byte.
QString idnText(const QByteArray &idn)
{
    const int end = idn.indexOf('\0');
    return QString::fromLatin1(end < 0 ? idn.left(8) : idn.left(qMin(end, 8)));
}

// A load's failure: the block went out and no confirmation came back, so the device may have
// stored it, in the kernel's words.
QString withUnconfirmedLoad(const PKernel *kernel, const QString &text)
{
    const QString note = kernel->unconfirmedWriteNote();
    return note.isEmpty() ? text : text + QLatin1Char('\n') + note;
}
} // namespace

void MainWindow::setWindowFactory(const QString &action, const WindowFactory &factory)
{
    if (factory)
        windowOverrides().insert(action, factory);
    else
        windowOverrides().remove(action);
}

MainWindow::WindowFactory MainWindow::windowFor(const CommandRow &row) const
{
    WindowFactory build;
    const auto it = windowOverrides().constFind(QString::fromLatin1(row.action));
    if (it != windowOverrides().constEnd())
        build = *it;
    else if (row.window)
        build = row.window;
    if (!build)
        return {};
    // A window tells its results by info(); the main window that opens it shows them, so no
    // window needs to know the main window.
    return [build](MainWindow *w) {
        InfoDialog *dialog = build(w);
        if (dialog)
            QObject::connect(dialog, &InfoDialog::info, w, &MainWindow::showInfo);
        return dialog;
    };
}

bool MainWindow::isAvailable(const QString &action)
{
    const CommandRow *row = MainWindowCommands::find(action);
    if (!row || !row->run)
        return false;
    if (row->needsWindow && !windowOverrides().contains(action) && !row->window)
        return false;
    if (row->tabKind)
        return Tabs::hasPage(row->tabKind);
    return true;
}

void MainWindow::triggerAction(const QString &name)
{
    const CommandRow *row = MainWindowCommands::find(name);
    if (!row || !isAvailable(name)) {
        QAction *a = action(name);
        const QString text = a ? a->text() : name;
        showInfo(false, tr("\u201c%1\u201d is not available in this version.").arg(text));
        return;
    }
    (this->*(row->run))(*row);
}

bool MainWindow::linkRefused(const QString &failure)
{
    const QString why = m_kernel->openRefusal();
    if (why.isEmpty())
        return false;
    showInfo(false, failure + QLatin1Char('\n') + why);
    return true;
}

void MainWindow::closeIdleLink()
{
    if (!m_kernel->openRefusal().isEmpty())
        return;
    dropKernelConnections();
    // Nothing to close costs the serial port's settling pause all the same.
    if (m_kernel->isDeviceConnected() || m_kernel->isDeviceBusy())
        m_kernel->closeDevice();
}

bool MainWindow::openDevice(const QString &failure)
{
    // A port that does not open lets the command's chain fail on it, with the link's cause.
    if (m_kernel->openDevice() || !m_kernel->openWasRefused())
        return true;
    // Another exchange took the link while the menus went grey (a tab's start): this command
    // starts nothing, and its caller gives back only its own hold on the menus.
    showInfo(false, m_kernel->withOpenFailure(failure));
    return false;
}

QObject *MainWindow::tieCompletion(void (PKernel::*done)(bool), const std::function<void(bool)> &complete)
{
    auto *tie = new QObject(m_kernelTies);
    connect(
        m_kernel, done, tie,
        [tie, complete](bool ok) {
            tie->deleteLater();
            complete(ok);
        },
        Qt::SingleShotConnection);
    return tie;
}

QString MainWindow::withLinkError(const QString &text) const
{
    return m_kernel->withLinkFailure(text);
}

// --- device commands ---------------------------------------------------------------------------

void MainWindow::runDeviceCommand(const CommandRow &row)
{
    if (linkRefused(trMain(row.failure)))
        return;
    holdActions();
    if (!openDevice(trMain(row.failure))) {
        releaseActions();
        return;
    }
    const CommandRow *r = &row;
    tieCompletion(row.done, [this, r](bool ok) { completeDeviceCommand(*r, ok); });
    (m_kernel->*(row.start))();
}

void MainWindow::completeDeviceCommand(const CommandRow &row, bool ok)
{
    m_kernel->closeDevice();
    const QString failure = withLinkError(trMain(row.failure));
    if (!ok)
        showInfo(false, row.start == &PKernel::paramLoadBlock ? withUnconfirmedLoad(m_kernel, failure) : failure);
    else if (row.tab)
        (m_tabs->*(row.tab))(row.lines(m_kernel));
    else
        showInfo(true, trMain(row.success));
    releaseActions();
}

void MainWindow::runGetBit(const CommandRow &row)
{
    // Get BIT stays enabled in request mode, so it can be asked while the run's stop takes its
    // last frames: the test follows the stop.
    const CommandRow *r = &row;
    if (followStop(m_kernel, this, QStringLiteral("getBitAfterStop"), [this, r] { runGetBit(*r); }))
        return;
    if (!m_kernel->data()->viewCopy().current.runFlag) {
        runDeviceCommand(row);
        return;
    }
    // During a request-mode run the test goes out on the run's link; the run keeps the actions.
    // A test asked again meanwhile is that one's, and a stop gives it up: it never completes,
    // and its tie goes with the run.
    delete m_runGetBitTie;
    m_runGetBitTie = tieCompletion(&PKernel::completeRunGetBit, [this](bool ok) { completeRunGetBit(ok); });
    QObject *tie = m_runGetBitTie;
    connect(m_kernel, &PKernel::runStopping, tie, [tie] { tie->deleteLater(); });
    m_kernel->runGetBit();
}

void MainWindow::completeRunGetBit(bool ok)
{
    const bool running = m_kernel->data()->viewCopy().current.runFlag;
    if (!running)
        m_kernel->closeDevice();
    if (ok)
        m_tabs->openGetBitResultsTab(m_kernel->data()->getGetBitStrings());
    else
        showInfo(false, withLinkError(tr("Cannot read get bit!")));
    // The menus are the run's: its tab gives them back at its stop, whatever else holds them.
}

// --- parameter load ----------------------------------------------------------------------------

void MainWindow::runParamLoad(const CommandRow &)
{
    // TELV Pro loads its settings without reading the device, unless their serial number is
    // all zero, as a fresh program's is: that load would erase the device's own serial number
    // (and the rest of its block) unasked, so the device is read and the operator asked first,
    // as in every other edition.
    const bool loadsAtOnce = m_kernel->settings()->programType() == ptTELV
                             && m_kernel->settings()->bytes(ParamOffset::IDN, 8) != QByteArray(8, '\0');
    if (linkRefused(loadsAtOnce ? tr("Cannot load parameters!") : tr("Cannot read parameters!")))
        return;
    // The menus are held from here to the load's end, whichever of its stages ends it.
    holdActions();
    if (loadsAtOnce) {
        loadSettingsBlock();
        return;
    }
    if (!openDevice(tr("Cannot read parameters!"))) {
        releaseActions();
        return;
    }
    tieCompletion(&PKernel::completeParamRead, [this](bool ok) { completeParamReadDuringLoad(ok); });
    m_kernel->paramRead();
}

void MainWindow::completeParamReadDuringLoad(bool ok)
{
    if (!ok) {
        m_kernel->closeDevice();
        showInfo(false, withLinkError(tr("Cannot read parameters!")));
        releaseActions();
        return;
    }
    const QByteArray dev = m_kernel->dataParams()->bytes(ParamOffset::IDN, 8);
    const QByteArray prm = m_kernel->settings()->bytes(ParamOffset::IDN, 8);
    if (!isIdnMatching(dev, prm)) {
        QMessageBox box(this);
        box.setWindowTitle(tr("Error"));
        box.setIconPixmap(resourcePixmap(QStringLiteral(":/message-icons/message-icons/02-error.png")));
        box.setText(tr("Problem with parameters loading!") + QLatin1Char('\n') + tr("Device s/n does not match.") +
                    QLatin1Char('\n') + tr("Dev: \"%1\" Prm: \"%2\"").arg(idnText(dev), idnText(prm)) +
                    QLatin1Char('\n') + tr("Continuing replaces the device's serial number and parameter block."));
        QPushButton *goOn = box.addButton(tr("Continue Anyway"), QMessageBox::ActionRole);
        // Return answers the default button: it must leave the device as it is.
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        if (Prompts::instance()->execMessageBox(&box) != goOn) {
            m_kernel->closeDevice();
            releaseActions();
            return;
        }
    }
    loadSettingsBlock();
}

void MainWindow::loadSettingsBlock()
{
    if (!openDevice(tr("Cannot load parameters!"))) {
        releaseActions();
        return;
    }
    tieCompletion(&PKernel::completeParamLoad, [this](bool ok) { completeParamLoad(ok); });
    m_kernel->paramLoad(m_kernel->settings()->deviceBlock());
}

void MainWindow::completeParamLoad(bool ok)
{
    m_kernel->closeDevice();
    if (!ok) {
        showInfo(false, withUnconfirmedLoad(m_kernel, withLinkError(tr("Cannot load parameters!"))));
        releaseActions();
        return;
    }
    showInfo(true, tr("Parameters were successfully loaded!"));
    if (m_kernel->settings()->u8(ParamOffset::useTcp) == 1) {
        // The device restarts its Ethernet chip after a load; commands sent sooner are lost.
        QMessageBox box(this);
        box.setObjectName(QStringLiteral("ethernetWaitBox"));
        box.setIconPixmap(resourcePixmap(QStringLiteral(":/message-icons/message-icons/01-info.png")));
        box.setWindowTitle(tr("Information"));
        box.setText(tr("Wait for ethernet chip initialization..."));
        box.setStandardButtons(QMessageBox::NoButton);
        box.show();
        // A settling pause after the device stored its block, like the kernel's own: the
        // kernel's settle bound (PKernel::setSettleBound) cuts it with theirs.
        waitProcessingEvents(m_kernel->commandTimeouts().settled(kEthernetChipWaitMs));
        box.hide();
    }
    releaseActions();
    if (m_kernel->settings()->isBaudRateMismatch())
        changeCOM1bps_triggered();
}

void MainWindow::changeCOM1bps_triggered()
{
    const QString failure =
        tr("Cannot change COM1 baud rate to %1!").arg(PParam::baudRate(m_kernel->settings()->u8(ParamOffset::COM1_bps_TELV)));
    if (linkRefused(failure))
        return;
    holdActions();
    if (!openDevice(failure)) {
        releaseActions();
        return;
    }
    tieCompletion(&PKernel::completeChangeCOM1bps, [this](bool ok) { completeChangeCOM1bps(ok); });
    m_kernel->runChangeCOM1bps();
}

void MainWindow::completeChangeCOM1bps(bool ok)
{
    m_kernel->closeDevice();
    const int baud = PParam::baudRate(m_kernel->settings()->u8(ParamOffset::COM1_bps_TELV));
    if (ok)
        showInfo(true, tr("COM1 baud rate was successfully changed to %1!").arg(baud));
    else
        showInfo(false, withLinkError(tr("Cannot change COM1 baud rate to %1!").arg(baud)));
    releaseActions();
}

// --- parameter files, presets and option dialogs --------------------------------------------

void MainWindow::parameterUpdate(const std::function<void(bool)> &done)
{
    // The menus are held until what follows the update (done) ends.
    if (m_kernel->settings()->programType() == ptTELV) {
        holdActions();
        done(true);
        return;
    }
    if (linkRefused(tr("Cannot read parameters!")))
        return;
    holdActions();
    if (!openDevice(tr("Cannot read parameters!"))) {
        releaseActions();
        return;
    }
    tieCompletion(&PKernel::completeParamUpdate, [this, done](bool ok) {
        m_kernel->closeDevice();
        if (!ok) {
            showInfo(false, withLinkError(tr("Cannot read parameters!")));
            releaseActions();
            return;
        }
        // The dialog, and the load that may follow it, run from the event loop: not inside
        // the kernel's chain, which is still unwinding from this signal.
        QTimer::singleShot(0, this, [done] { done(true); });
    });
    m_kernel->paramUpdate();
}

void MainWindow::runParamSave(const CommandRow &)
{
    parameterUpdate([this](bool ok) { completeParamSave(ok); });
}

void MainWindow::completeParamSave(bool)
{
    QDir().mkpath(m_dataFolder);
    const PParam *s = m_kernel->settings();
    QString name = idnText(s->bytes(ParamOffset::IDN, 8));
    if (name.isEmpty())
        name = s->text(ParamOffset::Device_Name, 8);
    const QString file = Prompts::instance()->getSaveFileName(this, tr("Save file"), m_dataFolder + name,
                                                             tr("File of parameters (*.prm)"));
    if (!file.isEmpty()) {
        QString reason;
        if (s->save(file, &reason))
            showInfo(true, tr("Parameters were successfully saved!"));
        else
            showInfo(false, tr("Cannot save parameters!") + QLatin1Char('\n')
                                + tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(file), reason));
    }
    releaseActions();
}

void MainWindow::runParamRestore(const CommandRow &)
{
    holdActions();
    QDir().mkpath(m_dataFolder);
    const QString file = Prompts::instance()->getOpenFileName(this, tr("Open file"), m_dataFolder,
                                                             tr("File of parameters (*.prm)"));
    if (file.isEmpty()) {
        releaseActions();
        return;
    }
    QString why;
    if (!m_kernel->settings()->load(file, true, &why)) {
        showInfo(false, tr("Cannot restore parameters!") + QLatin1Char('\n') + why);
        releaseActions();
        return;
    }
    if (m_kernel->settings()->programType() != ptTELV) {
        // A disabled action ignores a trigger: the load is started straight away instead, and
        // holds the menus from here to its end.
        runParamLoad(*MainWindowCommands::find(QStringLiteral("actionParamLoad")));
        releaseActions();
        return;
    }
    showInfo(true, tr("Parameters were successfully restored!"));
    releaseActions();
}

void MainWindow::runUpdateThenDialog(const CommandRow &row)
{
    const CommandRow *r = &row;
    parameterUpdate([this, r](bool ok) { completeUpdateThenDialog(*r, ok); });
}

void MainWindow::completeUpdateThenDialog(const CommandRow &row, bool)
{
    if (row.beforeWindow)
        row.beforeWindow(this);
    QDialog *dialog = windowFor(row)(this);
    const int result = Prompts::instance()->execDialog(dialog);
    delete dialog;
    // The load runs even while the actions are disabled, and holds them to its end.
    if (result == QDialog::Accepted && m_kernel->settings()->programType() != ptTELV)
        runParamLoad(*MainWindowCommands::find(QStringLiteral("actionParamLoad")));
    releaseActions();
}

void MainWindow::runUserDefinedData(const CommandRow &row)
{
    holdActions();
    // The dialog's own exchanges open the link afresh.
    closeIdleLink();
    QDialog *dialog = windowFor(row)(this);
    Prompts::instance()->execDialog(dialog);
    delete dialog;
    releaseActions();
}

void MainWindow::runTestOptions(const CommandRow &row)
{
    holdActions();
    QDialog *dialog = windowFor(row)(this);
    Prompts::instance()->execDialog(dialog);
    delete dialog;
    m_kernel->setDebugLog(m_kernel->settings()->u8(ParamOffset::enableDebugLog) != 0);
    releaseActions();
}

void MainWindow::runModalDialog(const CommandRow &row)
{
    holdActions();
    QDialog *dialog = windowFor(row)(this);
    Prompts::instance()->execDialog(dialog);
    delete dialog;
    releaseActions();
}

void MainWindow::runOpenTab(const CommandRow &row)
{
    if (row.tabKind == Tabs::RunVistrel)
        m_tabs->openRunVistrelTab();
    else if (row.tabKind == Tabs::AdcData)
        m_tabs->openAdcDataTab();
}

// --- File menu and replay ----------------------------------------------------------------------

void MainWindow::runFileOpen(const CommandRow &)
{
    on_actionFileOpen_triggered();
}

void MainWindow::runFileSaveAs(const CommandRow &)
{
    on_actionFileSaveAs_triggered();
}

void MainWindow::runFileEmulate(const CommandRow &)
{
    on_actionFileEmulate_triggered();
}

void MainWindow::on_actionFileOpen_triggered()
{
    holdActions();
    QDir().mkpath(m_dataFolder);
    const QString file =
        Prompts::instance()->getOpenFileName(this, tr("Open file"), m_dataFolder, tr("Data file (*.bin *.dat)"));
    if (!file.isEmpty())
        m_tabs->openDataViewerTab(file);
    releaseActions();
}

void MainWindow::on_actionFileSaveAs_triggered()
{
    holdActions();
    QDir().mkpath(m_dataFolder);
    const PParam *s = m_kernel->settings();
    QString name = idnText(s->bytes(ParamOffset::IDN, 8));
    if (name.isEmpty())
        name = s->text(ParamOffset::Device_Name, 8);
    const QString proposed =
        m_dataFolder + name + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
    const QString file = Prompts::instance()->getSaveFileName(this, tr("Save file"), proposed, tr("Data file (*.bin)"));
    if (!file.isEmpty()) {
        const QString base = recordBaseNameOf(file);
        if (replacingRecordFilesAgreed(this, file, base))
            m_kernel->data()->chooseRecordBaseName(base);
    }
    releaseActions();
}

void MainWindow::on_actionFileEmulate_triggered()
{
    holdActions();
    QDir().mkpath(m_dataFolder);
    const QString file =
        Prompts::instance()->getOpenFileName(this, tr("Open file"), m_dataFolder, tr("Data file (*.bin *.dat)"));
    // The replay's tab asks for its run's state from here on.
    releaseActions();
    if (file.isEmpty())
        return;
    if (!isPlainFile(file)) {
        showInfo(false, plainFileRefusal(file));
        return;
    }
    const PRecordingReader::Kind kind = PRecordingReader::kindOf(file);
    if (kind == PRecordingReader::Kind::None) {
        showInfo(false, PRecordingReader::notARecording(file));
        return;
    }
    const auto refused = [this](const QString &why) {
        if (why.isEmpty())
            return false;
        showInfo(false, tr("Cannot find parameters file!") + QLatin1Char('\n') + why);
        return true;
    };
    PParam check;
    if (refused(PRecordingReader::parameterFileRefusal(file, check)))
        return;
    // What the replay needs of the parameter file beyond that is told alike, before a tab opens.
    if (refused(PEmulator::replayRefusal(file, check)))
        return;
    if (!(kind == PRecordingReader::Kind::Records ? m_tabs->openRunVistrelTab() : m_tabs->openAdcDataTab()))
        return;
    m_kernel->emulator()->startEmulation(file);
}
