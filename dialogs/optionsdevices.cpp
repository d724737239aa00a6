/*
 * Shows the device settings in a tabbed dialog trimmed to the program type and writes them back on
 * OK. The constructor binds the widgets while the tree is whole, then makes connections, fills
 * lists, installs hooks and trims tabs, pages and list entries, and only then loads the record, so
 * that load reactions meet finished widgets. accept() is a gate: the data rate check and the
 * address check can each keep the dialog open, and setOptions() runs from the accepted signal once
 * both have passed. The exchange object is given up when the dialog closes or is destroyed.
 */
#include "dialogs/optionsdevices.h"

#include "widgets/prompts.h"
#include "widgets/screenfit.h"
#include "widgets/widgetfunctions.h"
#include "dialogs/can_2_messagesetassistant.h"
#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/gnssmodelchooser.h"
#include "dialogs/optionsdevicesform.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "options/dataratecheck.h"
#include "options/devicesoptionsbindings.h"
#include "options/optioncodetables.h"
#include "params/pparam.h"
#include "support/ipaddress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <initializer_list>

namespace {

// Stands for every program-type byte outside the ten editions in the rule tables below.
constexpr int kOther = -1;

bool isKnownType(int type)
{
    return findProgramType(type) != nullptr;
}

// Whether the raw program-type byte is one of the listed editions (kOther: any unknown byte).
bool isOneOf(quint8 type, std::initializer_list<int> types)
{
    // kOther is -1 and a quint8 is never negative, so that entry cannot match by equality. It
    // matches only through the second test, for a byte missing from the program type table.
    for (int t : types)
        if (t == type || (t == kOther && !isKnownType(type)))
            return true;
    return false;
}

void setShown(std::initializer_list<QWidget *> widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

// The tab removals of each edition, each index counted after the removals before it.
struct TabRemovals
{
    int type;
    // The values behind an initializer_list belong to the object it was initialised in, so these
    // rows must be written out in the table itself; a list assigned to a row later would point at
    // values already gone.
    std::initializer_list<int> indexes;
};
// The order within a list is part of its meaning. With tabs 0 to 7 at the start, {5, 3, 5, 1}
// removes tabs 5 and 3, then tab 7, which has moved to index 5 by then, and last tab 1. Descending
// lists such as {5, 4, 3, 2, 1} shift nothing that is still to be removed.
const TabRemovals kTabRemovals[] = {
    {ptIMU, {5, 4, 3, 2, 1}}, {ptINS, {5}},          {ptBrevant, {5, 4}}, {ptWS, {5, 3, 5, 1}},
    {ptSolvane, {5, 2, 5, 1}}, {ptMRU, {5, 1}},       {ptPelmar, {5, 3, 5, 2}}, {ptTessary, {5, 1}},
    {ptOndrel, {5}},
};

// The one external-sensors page an edition keeps; the others keep all seven.
struct SensorPage
{
    int type;
    int page;
};
const SensorPage kSensorPages[] = {{ptINS, 5}, {ptBrevant, 6}, {ptSolvane, 4}, {ptMRU, 2}, {ptTessary, 1}, {ptOndrel, 3}};

} // namespace

OptionsDevices::OptionsDevices(PKernel *kernel, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsDevices),
      m_kernel(kernel),
      m_param(kernel->settings()),
      m_addressValidator(nullptr),
      m_walker(nullptr)
{
    m_ui->setupUi(this);
    fitToScreen(this, m_ui->buttonBox);
    resize(0, 0);
    // Before any tab or page is taken out, so that their widgets are bound too.
    m_walker = new OptionBindingWalker(this, devicesOptionsBindings());
    // Filled before the hooks are installed and the record is loaded.
    m_context = BindingContext::of(m_param);

    connect(this, &QDialog::accepted, this, &OptionsDevices::setOptions);
    m_exchange = new PDeviceExchange(m_kernel, this);
    Ui_OptionsDevices &u = *m_ui;
    m_can1Assistant = new CAN_MessageSetAssistant(
        u.CAN_1_Bps_CB, u.CAN_1_MessSet_DataTypes_TW, u.CAN_1_MessSet_SelectedDataTypes_LW, u.CAN_1_MessageSet_GB,
        u.CAN_1_MessSet_Write_PB, u.CAN_1_MessSet_Read_PB, u.CAN_1_MessSet_Clear_PB, u.CAN_1_MessSet_ClearItem_PB,
        u.CAN_1_MessSet_Up_PB, u.CAN_1_MessSet_Down_PB, u.CAN_1_MessSet_LoadFromFile_PB,
        u.CAN_1_MessSet_SaveToFile_PB, u.CAN_1_MessSet_Info_LB, this);
    m_can2Assistant = new CAN_2_MessageSetAssistant(
        u.CAN_2_Bps_CB, u.CAN_2_MessSet_DataTypes_TW, u.CAN_2_MessSet_SelectedDataTypes_LW, u.CAN_2_MessageSet_GB,
        u.CAN_2_MessSet_Write_PB, u.CAN_2_MessSet_Read_PB, u.CAN_2_MessSet_Clear_PB, u.CAN_2_MessSet_ClearItem_PB,
        u.CAN_2_MessSet_Up_PB, u.CAN_2_MessSet_Down_PB, u.CAN_2_MessSet_LoadFromFile_PB,
        u.CAN_2_MessSet_SaveToFile_PB, u.CAN_2_MessSet_Info_LB, this);

    const quint8 type = rawProgramType();
    if (isOneOf(type, {ptINS, ptBrevant, ptTELV}))
        connect(m_ui->optionsDeviceTabs, &QTabWidget::currentChanged, this,
                &OptionsDevices::processOptionsDeviceTabsCurrentChanged);
    makeConnections();
    // Made before the record is loaded, so that loading the bit rates and the standard-set
    // boxes already brings the message-set groups in line.
    connect(u.CAN_1_Bps_CB, qOverload<int>(&QComboBox::currentIndexChanged), m_can1Assistant,
            &CAN_MessageSetAssistant::CAN_BpsIsChanged);
    connect(u.regular_CAN_1_Message_ChB, &QCheckBox::toggled, m_can1Assistant,
            &CAN_MessageSetAssistant::enableStandartCAN_MessageSet);
    connect(u.CAN_2_Bps_CB, qOverload<int>(&QComboBox::currentIndexChanged), m_can2Assistant,
            &CAN_MessageSetAssistant::CAN_BpsIsChanged);
    connect(u.regular_CAN_2_Message_ChB, &QCheckBox::toggled, m_can2Assistant,
            &CAN_MessageSetAssistant::enableStandartCAN_MessageSet);

    m_ui->optionsDeviceTabs->setCurrentIndex(0);
    // Filled before getOptions(), because a combo box can select only an entry that it already
    // holds.
    m_ui->COM1_bps_CB->addItems(m_param->baudRateTexts());

    // Each octet 0 to 255 or still empty while the operator types.
    m_addressValidator = new QRegularExpressionValidator(QRegularExpression(ipv4AddressPattern()), this);
    for (QLineEdit *e : {m_ui->mb_USART1_IP_LE, m_ui->mb_UART4_IP_LE, m_ui->mb_UART8_IP_LE, m_ui->mb_IMU_IP_LE,
                         m_ui->mb_IMU_mask_LE, m_ui->mb_IMU_gateway_LE})
        e->setValidator(m_addressValidator);

    installBindingHooks();
    // Trimming comes before loading, so values are matched against the lists that the operator
    // will see. Widgets on the pages removed here stay bound, since the walker has already found
    // them.
    setAvailabilities();
    getOptions();
    // Added after loading, so it stands behind the real models and this load cannot select it.
    m_ui->GNSSModels_ComboBox->addItem(GNSSModelChooserPrompt);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &OptionsDevices::followDeviceBusy);
    // The signal reports changes only, so a device that is busy when the dialog opens has to be
    // taken into account by hand.
    followDeviceBusy(m_kernel->isDeviceBusy());
    QTimer::singleShot(0, this, &OptionsDevices::shrink);
}

OptionsDevices::~OptionsDevices()
{
    // Comes first, while the form, the walker and the widgets still exist.
    m_exchange->giveUp();
    delete m_form;
    delete m_walker;
    delete m_ui;
}

void OptionsDevices::showInfo(bool ok, const QString &text)
{
    emit info(ok, text);
}

void OptionsDevices::done(int result)
{
    // Nobody is left to take an exchange's result.
    m_exchange->giveUp();
    // For an accepted dialog the base class emits accepted from in here, so setOptions() runs with
    // the exchange already given up. QDialog's accept() and reject() both end in done(), which
    // makes this the one place for OK and Cancel.
    InfoDialog::done(result);
}

void OptionsDevices::accept()
{
    // A corrected rate stays on screen for the operator to see; the next OK checks it again.
    if (checkDataRate())
        return;
    // The two checks answer in opposite senses: true from checkDataRate() keeps the dialog open,
    // true from checkAddresses() lets it close.
    if (!checkAddresses())
        return;
    QDialog::accept();
}

bool OptionsDevices::checkAddresses()
{
    // An address the operator left unfinished would be dropped without a word: say so instead.
    for (QLineEdit *e : {m_ui->mb_USART1_IP_LE, m_ui->mb_UART4_IP_LE, m_ui->mb_UART8_IP_LE, m_ui->mb_IMU_IP_LE,
                         m_ui->mb_IMU_mask_LE, m_ui->mb_IMU_gateway_LE}) {
        // An incomplete address that came from the record does not block OK as long as nobody
        // edited it, nor does one on a removed or hidden page. The temporary byte array lives
        // until the whole condition is evaluated, so the name pointer stays valid during the call.
        if (OptionBindingWalker::isExcluded(e, this) || !m_walker->isChanged(e->objectName().toLatin1().constData()))
            continue;
        // The validator accepts an octet that is still empty, so a text like 10.0..1 can get this
        // far.
        if (OptionBindings::isFullIpv4Address(e->text()))
            continue;
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("\"%1\" is not a complete IPv4 address.").arg(e->text()), QMessageBox::Ok, this);
        Prompts::instance()->execMessageBox(&box);
        // Stops at the first bad address and puts the cursor there; the next OK goes through all
        // the boxes again.
        e->setFocus();
        return false;
    }
    return true;
}

quint8 OptionsDevices::rawProgramType() const
{
    // Read straight from the record, so a byte that names no edition reaches the rules unchanged
    // and can match kOther.
    return m_param->u8(ParamOffset::programType);
}

void OptionsDevices::removeTabAtTabWidget(QTabWidget *tabs, int index)
{
    if (index >= 0 && index < m_ui->optionsDeviceTabs->count())
        tabs->removeTab(index);
}

// Meant to run once per dialog. Tabs, pages and list entries are removed for good and by index, so
// a second run would count from the trimmed widgets and take out others. Combo box entries must go
// before the record is loaded.
void OptionsDevices::setAvailabilities()
{
    Ui_OptionsDevices &u = *m_ui;
    const quint8 t = rawProgramType();
    const bool telv = t == ptTELV;

    // Device identity: only the TELV edition edits it.
    u.DeviceType->setEnabled(telv);
    for (QLineEdit *e : {u.Device_Name, u.IDN, u.firmware})
        e->setReadOnly(!telv);
    u.magneticModel->show();

    setShown({u.fixedDataRate_ChB, u.IA_Thresholds_LB, u.IA_GyroThreshold_LB, u.IA_GyroThreshold_DSB,
                u.IA_MagThreshold_LB, u.IA_MagThreshold_DSB},
               telv);

    if (t == ptIMU)
        setShown({u.extInitAlignedData_LB, u.extInitAlignedData_CB}, false);
    // TELV and unknown types have no row in the table and keep all their tabs.
    for (const TabRemovals &r : kTabRemovals)
        if (r.type == t)
            for (int index : r.indexes)
                removeTabAtTabWidget(u.optionsDeviceTabs, index);

    if (isOneOf(t, {ptBrevant, ptWS, ptSolvane, ptMRU, ptPelmar, ptTessary}))
        u.markInputsControl_GB->hide();
    // The check box stays in view but cannot be changed on these editions, while the extended info
    // box disappears.
    if (isOneOf(t, {ptINS, ptBrevant, ptPelmar, ptOndrel})) {
        u.gnssEnabled_ChB->setEnabled(false);
        u.gnssExtendedInfo_ChB->hide();
    }

    u.receiverInit_ChB->setVisible(telv);
    // A spacer already in a layout takes its new size only when that layout is invalidated, hence
    // the call on the group's layout below.
    u.receiverInitSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (QLayout *row = u.groupBox_3->layout())
        row->invalidate();

    // Device tab.
    setShown({u.DeviceTypeLabel, u.DeviceType}, t != ptSolvane);
    setShown({u.algorithmType_LB, u.algorithmType_CB}, isOneOf(t, {ptTELV, ptSolvane}));
    setShown({u.Device_NameLabel, u.Device_Name, u.MdecAuto_CB, u.magneticModel}, t != ptIMU);
    u.sensorsOutputAxes_ChB->setVisible(isOneOf(t, {ptINS, ptBrevant, ptTELV}));
    setShown({u.IMU_sn_var_ChB, u.hBarModeChangeAllowing_CB}, telv);
    setShown({u.saveLastPosition_LB, u.saveLastPosition_ChB}, isOneOf(t, {ptINS, ptBrevant, ptTELV, ptOndrel}));
    u.verticalPosition_GroupBox->setVisible(isOneOf(t, {ptTELV, ptTessary, ptOndrel, kOther}));
    setShown({u.primaryAntennaPosition_GB, u.pvMeasPoint_GB},
               isOneOf(t, {ptINS, ptBrevant, ptTELV, ptPelmar, ptOndrel}));
    setShown({u.secondAntennaPosition_GB, u.antenasBaselineOrientation_GB},
               isOneOf(t, {ptINS, ptTELV, ptPelmar, ptOndrel}));

    // Air data tab.
    setShown({u.STD_h_bar_LB, u.STD_h_bar_DSB}, !isOneOf(t, {ptIMU, ptSolvane, ptPelmar, kOther}));
    setShown({u.differentialPressureSensor_GB, u.airSpeed_GB, u.t_air_offset_LB, u.t_air_offset_DSB},
               isOneOf(t, {ptBrevant, ptTELV}));
    u.differentialPressureSensor_CB->setVisible(telv);
    if (isOneOf(t, {ptWS, ptMRU, ptTessary}))
        u.baroAltimeter_CB->removeItem(2);

    // CAN/COM tab.
    if (isOneOf(t, {ptIMU, ptBrevant}))
        u.CAN_Adapter_Tabs->hide();
    if (t == ptSolvane)
        u.regular_CAN_1_Message_ChB->hide();
    if (!isOneOf(t, {ptINS, ptTELV})) {
        u.CAN_Adapter_Tabs->removeTab(1);
        u.CAN_1_Adapter_Tabs->removeTab(1);
    }
    if (isOneOf(t, {ptIMU, ptWS, ptPelmar}))
        u.COM_Port4_GB->hide();
    u.COM_Port5_GB->setVisible(isOneOf(t, {ptTELV, ptOndrel}));

    // GNSS receiver tab.
    setGnssReceiverGroupsVisible(true);
    if (t == ptBrevant) {
        u.GNSS_COM2_DataSet_CB->removeItem(3);
        setShown({u.GNSSReceiverModels_GroupBox, u.groupBox_8, u.COM4_On_GNSS_Tab_GB, u.PDP_Filter_ChB}, false);
        // Counts down because removing an entry moves the later ones up: of five entries, 4, 3 and
        // 2 go in turn and the first two stay.
        for (int i = u.useSBAS_CB->count() - 1; i >= 2; --i)
            u.useSBAS_CB->removeItem(i);
        setShown({u.GNSS_corr_type_TerraStar_RB, u.useTerraStar_CB, u.GNSS_corr_type_DGPS_RB, u.useDGPS_CB,
                    u.GNSS_COM3_bps_LB_2, u.GNSS_COM3_bps_CB_2, u.HDT_CB},
                   false);
    }
    setShown({u.receiverPorts_2_COM_RB, u.receiverPorts_2_Ethernet_RB, u.receiverPorts_3_COM_RB,
                u.receiverPorts_3_Ethernet_RB},
               isOneOf(t, {ptINS, ptTELV, ptOndrel}));

    // External sensors tab.
    u.externalSensors_StackedWidget->setCurrentIndex(0);
    // The page numbers count on the full stack, so nothing may be removed from it before this. An
    // edition without an entry keeps every page.
    for (const SensorPage &p : kSensorPages)
        if (p.type == t)
            removeStackedWidgetsExcept(u.externalSensors_StackedWidget, p.page);
    if (isOneOf(t, {ptINS, ptBrevant}))
        u.kfWindEstim_GB->hide();
    u.dvlRefFrame_GB->setVisible(telv);
    u.ExtGNSSReceiverProtocol_GB->setVisible(isOneOf(t, {ptINS, ptBrevant, ptTELV}));

    // Triggers tab.
    if (isOneOf(t, {ptTessary, ptSolvane, ptMRU, ptWS})) {
        const int last = u.ppsControlPeriod_CB->findText(QStringLiteral("6.0"), Qt::MatchExactly);
        // Everything behind 6.0 goes, again from the end. Without this test a list lacking 6.0
        // would give -1 and the loop would empty it.
        if (last >= 0)
            for (int i = u.ppsControlPeriod_CB->count() - 1; i > last; --i)
                u.ppsControlPeriod_CB->removeItem(i);
    }
    if (t == ptIMU)
        setShown({u.ppsControl_GB, u.markOffset_LB, u.markOffset_SB}, false);
    u.frqSynchrol_GB->setVisible(telv);
}

void OptionsDevices::setGnssReceiverGroupsVisible(bool visible)
{
    Ui_OptionsDevices &u = *m_ui;
    const quint8 t = rawProgramType();
    setShown({u.groupBox_3, u.groupBox_6, u.groupBox_8, u.NMEA_Set_GB, u.groupBox_4, u.GNSSReceiverModels_GroupBox},
               visible);
    // These two depend on the edition as well as on the argument, so passing true cannot bring
    // them up on an edition that does not have them.
    u.COM4_On_GNSS_Tab_GB->setVisible(visible && !isOneOf(t, {ptPelmar, ptOndrel}));
    u.receiverType_GB->setVisible(visible && t == ptTELV);
}

void OptionsDevices::processOptionsDeviceTabsCurrentChanged(int index)
{
    if (index != 4)
        return;
    // "COM1 duplicated data" and "Simrad EM3000 output" share COM4 with other widgets.
    const QString mode = m_ui->ODOM_COM4_enabled_CB->currentText();
    const int code = OptionCodeTables::com4ModeCode(mode);
    // Runs the mode's reaction with its current text, as if the operator had just picked it, so
    // the shared widgets are set up anew on every visit to the tab.
    if (code == 5 || code == 7)
        processODOM_COM4_EnabledIndexChanged(mode);
}

void OptionsDevices::shrink()
{
    // Qt raises the size to the layout's minimum, so asking for nothing gives the smallest dialog
    // that still fits its contents.
    resize(0, 0);
}
