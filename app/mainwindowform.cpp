/*
 * Builds the main window's form from one table: the rows of kActions become actions, menu entries,
 * separators and tool bar buttons. setupUi first makes the actions, then the empty menus and tool
 * bars, and then walks the table again to put the actions into them by object name. It ends with
 * retranslateUi, which fills in the window title, texts, tool tips, shortcuts and menu titles from
 * the same tables, so that one depends on what setupUi has made. Names tie the parts together: a
 * row refers to its menu and tool bar by object name, and the m_actions hash leads from an
 * action's name to its object. Which edition sees an action is not applied while building;
 * isShownFor only answers that question for a given program type.
 */
#include "app/mainwindowform.h"

#include "app/appresources.h"
#include "params/programtypes.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Leaves the literal as it is, so the table holds the source text and can be built before any
// translator is installed. The translation happens later, in retranslateUi, under the same
// "MainWindow" context; the two contexts must stay equal or the lookup finds nothing.
#define TR(s) QT_TRANSLATE_NOOP("MainWindow", s)

// The main window's actions, menu by menu from top to bottom. To add an action, add its row
// where it stands in its menu (a row without a name is a separator); its command goes into
// the command table of mainwindowcommands.cpp.
const QList<ActionDef> kActions = {
    {"menuFile", "actionFileOpen", TR("Open..."), nullptr, "F3", "0101-fileOpen.png", nullptr, ShowFor::Every, nullptr},
    {"menuFile", "actionFileEmulate", TR("Emulate..."), nullptr, "F2", "0102-fileEmulate.png", nullptr, ShowFor::InsTelvBrevant, nullptr},
    {"menuFile", "actionFileSaveAs", TR("Save as..."), nullptr, "Ctrl+S", "0103-fileSaveAs.png", nullptr, ShowFor::Every, nullptr},
    {"menuFile", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuFile", "actionFileExit", TR("Exit"), nullptr, "Alt+X", "0104-fileExit.png", nullptr, ShowFor::Every, nullptr},

    {"menuRun", "actionRunVistrel", TR("TELV visualization"), nullptr, "F4", "0201-runVistrel.png", "toolBarRun", ShowFor::Every, nullptr},
    {"menuRun", "actionRunAdcData", TR("ADC data"), nullptr, nullptr, "0202-runAdcData.png", "toolBarRun", ShowFor::Telv, nullptr},
    {"menuRun", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuRun", "actionRunStop", TR("Stop TELV"), nullptr, "F7", "0203-runStop.png", "toolBarRun", ShowFor::Every, nullptr},
    {"menuRun", "actionRunFirmware", TR("Firmware"), TR("Run firmware"), nullptr, "0204-runFirmware.png", nullptr, ShowFor::Telv, nullptr},
    {"menuRun", "actionRunDevInfo", TR("Device information"), TR("Get Device Information"), nullptr, "0208-runDevInfo.png", nullptr, ShowFor::Every, nullptr},
    {"menuRun", "actionRunDeviceSelfTest", TR("Device self test"), nullptr, nullptr, "0209-runDeviceSelfTest.png", nullptr, ShowFor::NotImuNorSolvane, nullptr},
    {"menuRun", "actionRunGetBit", TR("Get BIT"), TR("Run get BIT"), nullptr, "0205-runGetBit.png", nullptr, ShowFor::NotImuNorSolvane, nullptr},
    {"menuRun", "actionRunLowPowerOn", TR("Low power on"), TR("Run low power on"), nullptr, "0206-runLowPowerOn.png", nullptr, ShowFor::Telv, nullptr},
    {"menuRun", "actionRunLowPowerOff", TR("Low power off"), TR("Run low power off"), nullptr, "0207-runLowPowerOff.png", nullptr, ShowFor::Telv, nullptr},

    {"menuParam", "actionParamLoad", TR("Load parameters"), nullptr, nullptr, "0301-paramLoad.png", "toolBarParam", ShowFor::Telv, nullptr},
    {"menuParam", "actionParamRead", TR("Read parameters"), nullptr, nullptr, "0302-paramRead.png", "toolBarParam", ShowFor::Telv, nullptr},
    {"menuParam", "actionParamReadFull", TR("Read full parameters"), nullptr, nullptr, "0304-paramReadFull.png", "toolBarParam", ShowFor::Telv, nullptr},
    {"menuParam", "actionParamUpdate", TR("Update parameters"), nullptr, nullptr, "0303-paramUpdate.png", "toolBarParam", ShowFor::Telv, nullptr},
    {"menuParam", "actionVistrelParamUpdate", TR("Update AHRS parameters"), nullptr, nullptr, "0310-vistrelParamUpdate.png", "toolBarParam", ShowFor::Telv, nullptr},
    {"menuParam", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuParam", "actionCopyMagParameters", TR("Copy Mag parameters"), TR("Copy Mag parameters on board"), nullptr, "0311-copyMagParameters.png", nullptr, ShowFor::Telv, nullptr},
    {"menuParam", "actionCopyClbParameters", TR("Copy Clb parameters"), TR("Copy Clb parameters on board"), nullptr, "0312-copyClbParameters.png", nullptr, ShowFor::Telv, nullptr},
    {"menuParam", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuParam", "actionParamLoadBlock", TR("Load block parameters"), nullptr, nullptr, "0305-paramLoadBlock.png", nullptr, ShowFor::Telv, nullptr},
    {"menuParam", "actionParamReadBlock", TR("Read block parameters"), nullptr, nullptr, "0306-paramReadBlock.png", nullptr, ShowFor::Telv, nullptr},
    {"menuParam", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuParam", "actionParamRestore", TR("Restore parameters..."), nullptr, nullptr, "0307-paramRestore.png", "toolBarParam", ShowFor::Every, nullptr},
    {"menuParam", "actionParamSave", TR("Save parameters..."), nullptr, nullptr, "0308-paramSave.png", "toolBarParam", ShowFor::Every, nullptr},
    {"menuParam", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuParam", "actionParamPreset", TR("Preset parameters..."), nullptr, nullptr, "0309-paramPreset.png", nullptr, ShowFor::NotImu, nullptr},

    {"menuPlugins", "actionPluginsReadoutpane", TR("View sensors output..."), nullptr, nullptr, "0401-pluginsReadoutpane.png", nullptr, ShowFor::NotImu, "Readoutpane"},
    {"menuPlugins", "actionPluginsEmbedded", TR("Embedded..."), nullptr, nullptr, "0402-pluginsEmbedded.png", nullptr, ShowFor::NotImu, "Embedded"},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionPluginsCalibrationOnOpticalDividingHead", TR("Calibration on optical dividing head..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Calibration"},
    {"menuPlugins", "actionPluginsCalibrationOnRotateTable", TR("Calibration on rotate table..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Calibration"},
    {"menuPlugins", "actionPluginsCalibrationOnTestingArea", TR("Calibration on testing area..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Calibration"},
    {"menuPlugins", "actionPluginsCalibrationInHelmholtsCoils", TR("Calibration in Helmholts coils..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Calibration"},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionPluginsCalibrationMagField", TR("Mag field calibration..."), nullptr, nullptr, nullptr, nullptr, ShowFor::NotImu, nullptr},
    {"menuPlugins", "actionPluginsCalibrationAccField", TR("Acc field calibration..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Calibration"},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionPluginsAccuracyAngles", TR("Angles accuracy..."), nullptr, nullptr, nullptr, nullptr, ShowFor::NotImu, "Accuracy"},
    {"menuPlugins", "actionPluginsAccuracyTimer", TR("Timer accuracy..."), nullptr, nullptr, nullptr, nullptr, ShowFor::Telv, "Accuracy"},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionPluginsHeaveTest", TR("Heave test..."), TR("Heave test"), nullptr, nullptr, nullptr, ShowFor::Telv, nullptr},
    {"menuPlugins", "actionPluginMagAxesAlignment", TR("Mag. axes alignment..."), TR("Mag. axes alignment"), nullptr, nullptr, nullptr, ShowFor::NotImuNorSolvane, nullptr},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionPluginWMM", TR("World Magnetic Model updating..."), TR("Update World Magnetic Model"), nullptr, nullptr, nullptr, ShowFor::NotImu, nullptr},
    {"menuPlugins", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuPlugins", "actionFirmwareAndParametersUpdate", TR("Firmware and parameters update..."), TR("Open firmware and parameters update service"), nullptr, nullptr, nullptr, ShowFor::NotImu, nullptr},

    {"menuConvert", "actionConvertReport", TR("Report of experiment..."), TR("Convert report of experiment..."), "F8", "0501-convertReport.png", "toolBarConvert", ShowFor::Every, nullptr},
    {"menuConvert", "actionConvertADCToClbReport", TR("ADC -> Clb data..."), TR("Convert report of experiment..."), nullptr, "0501-convertReport.png", nullptr, ShowFor::Telv, nullptr},
    {"menuConvert", "actionConvertToRawIMUData", TR("Convert to Raw IMU data..."), TR("Convert to Raw IMU data"), nullptr, "0501-convertReport.png", nullptr, ShowFor::RawImuEditions, nullptr},
    {"menuConvert", "actionConvertToIMRData", TR("Convert to IMR data..."), nullptr, nullptr, "0501-convertReport.png", nullptr, ShowFor::RawImuEditions, nullptr},
    {"menuConvert", "actionConvertToDMRData", TR("Convert to DMR data..."), nullptr, nullptr, "0501-convertReport.png", nullptr, ShowFor::InsTelvBrevant, nullptr},
    {"menuConvert", "actionConvertLogDataToBinFile", TR("Convert log data to bin file..."), TR("Convert log data to bin file"), nullptr, "0501-convertReport.png", nullptr, ShowFor::Every, nullptr},
    {"menuConvert", "actionCombineRAWIMUB_And_GPS_Data", TR("Combine RAWIMUB and GNSS data..."), TR("Combine RAWIMUB and GNSS data"), nullptr, "0501-convertReport.png", nullptr, ShowFor::InsTelv, nullptr},
    {"menuConvert", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuConvert", "actionConvertParamAmdToPrm", TR("*.amd -> *.prm..."), nullptr, nullptr, "0502-convertParamAmdToPrm.png", nullptr, ShowFor::Telv, nullptr},
    {"menuConvert", "actionConvertParamPrmToAmd", TR("*.prm -> *.amd..."), nullptr, nullptr, "0503-convertParamPrmToAmd.png", nullptr, ShowFor::Telv, nullptr},
    {"menuConvert", "actionConvertParamPrmToHdr", TR("*.prm -> *.hdr..."), nullptr, nullptr, "0504-convertParamPrmToHdr.png", nullptr, ShowFor::Telv, nullptr},
    {"menuConvert", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
    {"menuConvert", "actionConvertRecorderCdxToTxt", TR("*.cdx -> *.txt..."), nullptr, nullptr, "0505-convertRecorderCdxToTxt.png", nullptr, ShowFor::Telv, nullptr},
    {"menuConvert", "actionConvertRecorderCpxToTxt", TR("*.cpx -> *.txt..."), nullptr, nullptr, "0506-convertRecorderCpxToTxt.png", nullptr, ShowFor::Telv, nullptr},

    {"menuOptions", "actionOptionsTest", TR("Test options..."), nullptr, nullptr, "0601-optionsTest.png", "toolBarOptions", ShowFor::Every, nullptr},
    {"menuOptions", "actionOptionsDevices", TR("Devices options..."), nullptr, nullptr, "0602-optionsDevices.png", "toolBarOptions", ShowFor::Every, nullptr},
    {"menuOptions", "actionOptionsCorrection", TR("Correction options..."), nullptr, nullptr, "0603-optionsCorrection.png", "toolBarOptions", ShowFor::Every, nullptr},
    {"menuOptions", "actionOptionsSensors", TR("Sensors options..."), nullptr, nullptr, "0604-optionsSensors.png", "toolBarOptions", ShowFor::Every, nullptr},
    {"menuOptions", "actionOptionsMultimodes", TR("Multimodes options..."), nullptr, nullptr, "0605-optionsMultimodes.png", "toolBarOptions", ShowFor::Nobody, nullptr},
    {"menuOptions", "actionOptionsShotShockDetection", TR("Shot/shock detection options..."), nullptr, nullptr, "0606-optionsShotShockDetection.png", "toolBarOptions", ShowFor::Telv, nullptr},
    {"menuOptions", "actionOptionsMagneticDisturbance", TR("Magnetic disturbance options..."), nullptr, nullptr, "0607-optionsMagneticDisturbance.png", "toolBarOptions", ShowFor::Telv, nullptr},
    {"menuOptions", "actionOptionsRollingCompensation", TR("Swaying compensation options..."), nullptr, nullptr, "0608-optionsRollingCompensation.png", "toolBarOptions", ShowFor::NotImu, nullptr},
    {"menuOptions", "actionOptionsMagCalibration", TR("Magnetometers calibration options..."), nullptr, nullptr, "0609-optionsMagAutoCalibration.png", "toolBarOptions", ShowFor::NotImu, nullptr},
    {"menuOptions", "actionOptionsVrSensor", TR("VR sensor options..."), nullptr, nullptr, "0610-optionsVrSensor.png", nullptr, ShowFor::Telv, nullptr},
    {"menuOptions", "actionOptionsUserDefinedData", TR("User defined data..."), nullptr, nullptr, "0611-optionsUserDefinedData.png", "toolBarOptions", ShowFor::Every, nullptr},

    // Made with the others but in no menu, never shown and tied to nothing.
    {nullptr, "actionPluginsFixwatch", TR("Fixwatch..."), TR("Start Fixwatch Program"), nullptr, nullptr, nullptr, ShowFor::Every, nullptr},
};

#undef TR

// One top-level menu of the bar. Kept apart from kActions because a menu's title belongs to no
// action row.
struct MenuDef
{
    // Becomes the menu's object name, so it must equal, letter for letter, the menu column of the
    // rows that go into it.
    const char *name;
    // Source text, not yet translated; retranslateUi translates it anew at each call.
    const char *title;
};
// The order is the order in the bar, and it is also tied to the menus array in setupUi: entry i
// here names the menu behind pointer i there. A new menu needs a row here, a member, a place in
// that array and in the list inside menu(), and larger bounds in the two loops that count to 6.
const MenuDef kMenus[] = {
    {"menuFile", QT_TRANSLATE_NOOP("MainWindow", "File")},
    {"menuRun", QT_TRANSLATE_NOOP("MainWindow", "Run")},
    {"menuParam", QT_TRANSLATE_NOOP("MainWindow", "Parameters")},
    {"menuPlugins", QT_TRANSLATE_NOOP("MainWindow", "Plugins")},
    {"menuConvert", QT_TRANSLATE_NOOP("MainWindow", "Convert")},
    {"menuOptions", QT_TRANSLATE_NOOP("MainWindow", "Options")},
};
// Object names for the bars array in setupUi, paired by index. A toolBar entry in kActions must be
// one of these, because setupUi uses the bar it looks up without checking for null.
const char *const kToolBars[] = {"toolBarRun", "toolBarParam", "toolBarConvert", "toolBarOptions"};

// Ui_MainWindow is no QObject and has no tr of its own, so calls in its methods land here. A text
// without a translation comes back unchanged, which is why texts such as "F3", not marked with TR,
// can pass through as well.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// Hands out the static table itself, not a copy, so references to its rows stay valid while the
// program runs. Separator rows are included: a caller must check name for null before using it.
const QList<ActionDef> &mainWindowActions()
{
    return kActions;
}

// runPlugin puts the folder in front of this result, so "Calibration" ends as
// "plugins/Calibration.so" below the program's folder. Several rows may share one library: the
// five calibration rows that name one all lead to that file.
QString pluginFileName(const char *baseName)
{
    return QString::fromLatin1(baseName) + QStringLiteral(".so");
}

// Pure test on the program type, with no look at the plug-in library that a row may also need. The
// groups overlap on purpose: for ptSolvane, NotImu gives true but NotImuNorSolvane gives false.
bool isShownFor(ShowFor show, int t)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // ShowFor value added without a case here.
    switch (show) {
    case ShowFor::Every:
        return true;
    case ShowFor::Nobody:
        return false;
    case ShowFor::Telv:
        return t == ptTELV;
    // Shuts out one type and lets the others in, so a program type added later sees these actions
    // unless it is excluded; the cases that list types work the other way round.
    case ShowFor::NotImu:
        return t != ptIMU;
    case ShowFor::NotImuNorSolvane:
        return t != ptIMU && t != ptSolvane;
    case ShowFor::InsTelvBrevant:
        return t == ptINS || t == ptTELV || t == ptBrevant;
    case ShowFor::InsTelv:
        return t == ptINS || t == ptTELV;
    // The InsTelvBrevant types plus ptOndrel and ptPelmar. With ptPelmar the IMR conversion is
    // therefore shown, while the DMR conversion, marked InsTelvBrevant, is not.
    case ShowFor::RawImuEditions:
        return t == ptTELV || t == ptINS || t == ptBrevant || t == ptOndrel || t == ptPelmar;
    }
    // Reached only by a value outside the enumerators above; such an action counts as hidden.
    return false;
}

// Compares object names, exactly and with case, so it finds a menu only after setupUi has named
// it.
QMenu *Ui_MainWindow::menu(const QString &name) const
{
    // The members are null until setupUi fills them; the check in the loop makes an early call
    // return null instead of failing.
    for (QMenu *m : {menuFile, menuRun, menuParam, menuPlugins, menuConvert, menuOptions})
        if (m && m->objectName() == name)
            return m;
    return nullptr;
}

// Works like menu(): a linear search over the four bars, with null for an unknown name or before
// setupUi has run.
QToolBar *Ui_MainWindow::toolBar(const QString &name) const
{
    for (QToolBar *b : {toolBarRun, toolBarParam, toolBarConvert, toolBarOptions})
        if (b && b->objectName() == name)
            return b;
    return nullptr;
}

// Meant to run once per form: a second call would append a second set of actions to m_actionList
// and put new objects into the members. What it creates is parented to the window, directly or
// through the menu bar or central widget, so Qt deletes it with the window and this class needs no
// destructor.
void Ui_MainWindow::setupUi(QMainWindow *window)
{
    // A name the caller has already given the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(900, 550);
    // Same as the starting size, so the window can grow but never shrink below it.
    window->setMinimumSize(900, 550);
    // Suppresses the popup in which QMainWindow otherwise lets the user switch tool bars on and
    // off.
    window->setContextMenuPolicy(Qt::NoContextMenu);
    // The tool bars take their icon size from the window, so this one call sets it for all four.
    window->setIconSize(QSize(22, 22));

    // First pass: only the objects, since the menus and bars they go into do not exist yet. Texts
    // are left to retranslateUi.
    for (const ActionDef &def : kActions) {
        // Separators get no QAction here, so actions() returns named actions only and is shorter
        // than the table.
        if (!def.name)
            continue;
        auto *a = new QAction(window);
        a->setObjectName(QString::fromLatin1(def.name));
        if (def.icon) {
            // For "0101-fileOpen.png" the path is ":/main-menu/main-menu/0101-fileOpen.png".
            a->setIcon(resourceIcon(QStringLiteral(":/main-menu/main-menu/") + QString::fromLatin1(def.icon)));
        }
        // Names must be unique in the table: a repeated one would replace the earlier action in
        // the hash, while m_actionList kept both.
        m_actions.insert(a->objectName(), a);
        m_actionList.append(a);
    }

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    verticalLayout = new QVBoxLayout(centralwidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Whatever is put into the layout reaches the window's edges; it is left empty here.
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    window->setCentralWidget(centralwidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 900, 21));
    // Pointers to the members, so that the loop can assign them. The order must match kMenus, or a
    // member such as menuRun would hold a menu with another's name and title.
    QMenu **menus[] = {&menuFile, &menuRun, &menuParam, &menuPlugins, &menuConvert, &menuOptions};
    for (int i = 0; i < 6; ++i) {
        *menus[i] = new QMenu(menuBar);
        (*menus[i])->setObjectName(QString::fromLatin1(kMenus[i].name));
    }
    window->setMenuBar(menuBar);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    // Same pairing as for the menus: the order must match kToolBars.
    QToolBar **bars[] = {&toolBarRun, &toolBarParam, &toolBarConvert, &toolBarOptions};
    for (int i = 0; i < 4; ++i) {
        *bars[i] = new QToolBar(window);
        (*bars[i])->setObjectName(QString::fromLatin1(kToolBars[i]));
        (*bars[i])->setMovable(false);
        // The bars line up in the order they are added: run, parameters, convert, options.
        window->addToolBar(Qt::TopToolBarArea, *bars[i]);
    }

    // Having the bar as parent does not make a menu appear in it; adding its menu action does.
    for (int i = 0; i < 6; ++i)
        menuBar->addAction((*menus[i])->menuAction());
    // Second pass over the table, now that actions and menus both exist. Row order becomes the
    // order within each menu.
    for (const ActionDef &def : kActions) {
        QMenu *m = def.menu ? menu(QString::fromLatin1(def.menu)) : nullptr;
        // A row without a menu, such as actionPluginsFixwatch, stops here, though its action
        // exists and can be found by name. A row whose menu name matches none is skipped in the
        // same silent way.
        if (!m)
            continue;
        if (!def.name)
            m->addSeparator();
        else
            m->addAction(m_actions.value(QString::fromLatin1(def.name)));
    }
    // The tool bars in the order the table gives.
    for (const ActionDef &def : kActions)
        if (def.name && def.toolBar)
            toolBar(QString::fromLatin1(def.toolBar))->addAction(m_actions.value(QString::fromLatin1(def.name)));

    // Has to come after the menus are made and named, because it finds them by name to set their
    // titles.
    retranslateUi(window);
    // The only command connected here. It goes through the window's close, so a close event is
    // sent and can still be refused.
    QObject::connect(m_actions.value(QStringLiteral("actionFileExit")), &QAction::triggered, window, &QWidget::close);
}

// Can be called again to apply another language, but only after setupUi, whose actions and menus
// it uses without null checks. Each call sets the whole title anew, so anything appended to it
// since is lost.
void Ui_MainWindow::retranslateUi(QMainWindow *window)
{
    // The maker's name, then TELV; start-up appends the version.
    window->setWindowTitle(tr("Vistrel TELV"));
    for (const ActionDef &def : kActions) {
        if (!def.name)
            continue;
        // Never null once setupUi has run, since that made an action for each named row of this
        // same table.
        QAction *a = m_actions.value(QString::fromLatin1(def.name));
        a->setText(tr(def.text));
        // Without a tool tip of its own, an action lets Qt derive one from its text.
        if (def.toolTip)
            a->setToolTip(tr(def.toolTip));
        // The key text is looked up for translation too, so a translation of "Ctrl+S" in this
        // context would change the shortcut itself.
        if (def.shortcut)
            a->setShortcut(QKeySequence(tr(def.shortcut)));
    }
    // The lookup succeeds because setupUi named the menus from this same array.
    for (const MenuDef &m : kMenus)
        menu(QString::fromLatin1(m.name))->setTitle(tr(m.title));
}
