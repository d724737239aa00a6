// OptionsDevices: the reactions of the external-sensors, CAN, COM4/COM5, PPS and Ethernet
// widgets, the data-rate check, the auto-start packet choice and the declination. The rules
// themselves (what resets what, which lists a mode offers, the CAN widget tables) are core code
// in options/; the slots here apply them to the widgets.

#include "dialogs/optionsdevices.h"

#include "widgets/prompts.h"
#include "widgets/widgetfunctions.h"
#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/vapk_packetselector.h"
#include "dialogs/optionsdevicesform.h"
#include "params/pwmmcalculator.h"
#include "options/dataratecheck.h"
#include "options/devicesoptionsrules.h"
#include "options/optioncodetables.h"
#include "options/optioninterlocks.h"
#include "options/optionlists.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace OCT = OptionCodeTables;
using namespace OptionInterlocks;

// Wires the dialog's widgets to their slots and holds slots that keep related settings consistent.
// makeConnections binds the signals; a slot turns the shown text or index into a code, asks the
// rule functions what follows from it and applies the answer to the widgets. Applying it can set
// other boxes, whose signals run further slots, so a slot has to tolerate running again with the
// same value. The COM4 mode box starts the longest chain: it resets encoder and CAN choices and
// refills the rate and baud lists, which boxes on other groups mirror by index.
void OptionsDevices::makeConnections()
{
    Ui_OptionsDevices &u = *m_ui;
    using Self = OptionsDevices;
    const auto textChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    // The form's signals carry an index; the slots that take the text read it from the box.
    auto onText = [this, textChanged](QComboBox *box, void (Self::*slot)(const QString &)) {
        // The text is read when the signal fires, so a box emptied by clear() hands its slot an
        // empty string.
        connect(box, textChanged, this, [this, box, slot](int) { (this->*slot)(box->currentText()); });
    };
    // textActivated comes from a choice by the user, unlike currentIndexChanged, so loading a
    // stored value into the box does not open the packet selector.
    connect(u.autoStart_CB, &QComboBox::textActivated, this, &Self::processAutoStart_CB_Activated);
    onText(u.algorithmType_CB, &Self::processAlgorithmTypeIndexChanged);
    connect(u.GNSSModelsList_Button, &QPushButton::clicked, this, &Self::getGNSSModels);
    onText(u.GNSSModels_ComboBox, &Self::setGNSSModelName);
    connectPort2Widgets();
    connect(u.GNSS_COM2_DataSet_CB, textChanged, this, &Self::processGNSS_COM2_DataSetIndexChanged);
    connect(u.GNSS_COM2_DataRate_CB, textChanged, this, &Self::processGNSS_COM2_DataRateIndexChanged);
    connect(u.GNSS_corr_type_NO_RB, &QRadioButton::toggled, this, &Self::setGNSSCorrTypeNO);
    connect(u.GNSS_corr_type_AUTO_RB, &QRadioButton::toggled, this, &Self::setGNSSCorrTypeAuto);
    connect(u.GNSS_corr_type_SBAS_RB, &QRadioButton::toggled, this, &Self::setGNSSCorrTypeSBAS);
    connect(u.GNSS_corr_type_DGPS_RB, &QRadioButton::toggled, this, &Self::setGNSSCorrTypeDGPS);
    connect(u.GNSS_corr_type_TerraStar_RB, &QRadioButton::toggled, this, &Self::setGNSSCorrTypeTerraStar);
    onText(u.GNSS_COM3_DataSet_CB, &Self::processGNSS_COM3_DataSetIndexChanged);
    connect(u.GNSS_COM3_DataRate_CB, textChanged, this, &Self::processGNSS_COM3_DataRateIndexChanged);
    connectCom3BpsWidgets();
    connect(u.receiverType_CB, textChanged, this, &Self::processReceiverTypeIndexChanged);
    connect(u.RMC_DataRate_CB, textChanged, this, &Self::processRMC_DataRateIndexChanged);
    connect(u.RMC_CB, &QCheckBox::clicked, this, &Self::processRMC_CB_Checking);
    connect(u.hBarModeChangeAllowing_CB, &QCheckBox::toggled, this, &Self::allowHBarModeChange);
    connect(u.secondAntennaPosition_GB, &QGroupBox::toggled, this, &Self::processSecondAntennaPositionGB_Checking);
    connect(u.antenasBaselineOrientation_GB, &QGroupBox::toggled, this,
            &Self::processAntenasBaselineOrientationGB_Checking);
    connect(u.secondAntennaPosition_GB_Tessary, &QGroupBox::toggled, this,
            &Self::processSecondAntennaPositionGB_Tessary_Checking);
    connect(u.antenasBaselineOrientation_GB_Tessary, &QGroupBox::toggled, this,
            &Self::processAntenasBaselineOrientationGB_Tessary_Checking);
    // clicked reports the user's own click and not setChecked, so unchecking the encoder from the
    // COM4 reaction does not come back here. The main page and the INS page share the slot.
    connect(u.encoderBasedOdometer_ChB, &QCheckBox::clicked, this, &Self::processEncoderBasedOdometerChB_Clicked);
    connect(u.encoderBasedOdometer_ChB_INS, &QCheckBox::clicked, this, &Self::processEncoderBasedOdometerChB_Clicked);
    connect(u.ExtGNSS_Protocol_CB, textChanged, this, &Self::processExtGNSS_Protocol_CB_IndexChanged);
    connect(u.ExtGNSS_Protocol_CB_INS, textChanged, this, &Self::processExtGNSS_Protocol_CB_IndexChanged);
    connect(u.calcEncoderPulseLength_PB_TELV_PRO, &QPushButton::clicked, this,
            &Self::processCalcEncoderPulseLength_PB_TELV_PRO_Clicked);
    connect(u.calcEncoderPulseLength_PB_INS, &QPushButton::clicked, this, &Self::processCalcEncoderPulseLength_PB_INS_Clicked);
    onText(u.ODOM_COM4_enabled_CB, &Self::processODOM_COM4_EnabledIndexChanged);
    connect(u.useCAN_1_Transmit_CB, textChanged, this, &Self::processUseCAN_1_Transmit_CB_CurrentIndexChanged);
    connect(u.useCAN_2_Transmit_CB, textChanged, this, &Self::processUseCAN_2_Transmit_CB_CurrentIndexChanged);
    connect(u.CAN_Sig1_MesType_CB, textChanged, this, &Self::processCAN_Sig1_MesType_CB_CurrentIndexChanged);
    connect(u.CAN_Sig1_DataType_CB, textChanged, this, &Self::processCAN_Sig1_DataType_CB_CurrentIndexChanged);
    connect(u.CAN_Sig2_MesType_CB, textChanged, this, &Self::processCAN_Sig2_MesType_CB_CurrentIndexChanged);
    connect(u.CAN_Sig3_MesType_CB, textChanged, this, &Self::processCAN_Sig3_MesType_CB_CurrentIndexChanged);
    connect(u.ODOM_COM4_DataRate_CB, textChanged, u.ODOM_COM4_DataRate_On_GNSS_Tab_CB, &QComboBox::setCurrentIndex);
    onText(u.ODOM_COM4_DataRate_CB, &Self::processODOM_COM4_DataRate_CB_CurrentIndexChanged);
    connect(u.ODOM_COM4_bps_CB, textChanged, u.ODOM_COM4_bps_On_GNSS_Tab_CB, &QComboBox::setCurrentIndex);
    connect(u.COM5_Data_ChB, &QCheckBox::toggled, this, &Self::processCOM5_Data_ChB_Checked);
    // The two baud boxes follow each other by index, which needs the same list in both;
    // loadCom4Baud fills them together. The loop ends by itself, because setCurrentIndex sends no
    // signal when the index is already current.
    connect(u.ODOM_COM4_bps_CB, textChanged, u.COM5_bps_CB, &QComboBox::setCurrentIndex);
    connect(u.COM5_bps_CB, textChanged, u.ODOM_COM4_bps_CB, &QComboBox::setCurrentIndex);
    onText(u.ppsSwitch_CB, &Self::processPPS_SwitchIndexChanged);
    connect(u.mb_IMU_SettingsIP_ChB, &QCheckBox::toggled, this, &Self::process_mb_IMU_SettingsIP_ChB_Checking);
    onText(u.mb_Ethernet_ini_CB, &Self::process_mb_Ethernet_ini_CB_CurrentIndexChanged);
}

int OptionsDevices::com4Mode() const
{
    return OCT::com4ModeCode(m_ui->ODOM_COM4_enabled_CB->currentText());
}

// The external sensors pages hold two copies of this check box, and the program type decides which
// one counts. Ask here instead of naming a box directly, or the reaction lands on the copy of the
// other page.
QWidget *OptionsDevices::encoderCheckBox() const
{
    return m_param->programType() == ptINS ? static_cast<QWidget *>(m_ui->encoderBasedOdometer_ChB_INS)
                                           : static_cast<QWidget *>(m_ui->encoderBasedOdometer_ChB);
}

// Calls the slot directly after selecting, because setCurrentIndex stays silent when the entry was
// already selected and the reaction would be lost. When the index does change, a connected slot
// can run twice. An index outside the list becomes 0: index 5 in a box of three entries selects
// the first.
void OptionsDevices::selectAndReact(QComboBox *box, int index, void (OptionsDevices::*slot)(int))
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
    (this->*slot)(box->currentIndex());
}

// --- data rate, auto start, declination, vertical position ---------------------------------------

namespace {

// What COM1 can carry of the current output format at the speed shown.
int maximumDataRate(const PParam *param, const QComboBox *com1Baud)
{
    return param->maxDataRate(int(com1Baud->currentText().toUInt()));
}

} // namespace

int OptionsDevices::effectiveDataRate() const
{
    return DataRateCheck::effectiveRate(m_ui->Period->value(), maximumDataRate(m_param, m_ui->COM1_bps_CB),
                                        m_ui->Period->maximum(), m_ui->fixedDataRate_ChB->isChecked());
}

// Returns true when the Period box was changed and false when it kept its value, whether because
// the rate fits or because the user declined the correction.
bool OptionsDevices::checkDataRate()
{
    const int maximum = maximumDataRate(m_param, m_ui->COM1_bps_CB);
    const DataRateCheck c = DataRateCheck::check(m_ui->Period->value(), maximum, m_ui->Period->maximum(),
                                                 m_ui->fixedDataRate_ChB->isChecked());
    if (c.outcome == DataRateCheck::Unsupported) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"),
                        tr("Unsupported data rate!\nIt`s changed to %1Hz!").arg(c.rate), QMessageBox::Ok, this);
        Prompts::instance()->execMessageBox(&box);
        m_ui->Period->setValue(c.rate);
        return true;
    }
    if (c.outcome == DataRateCheck::Exceeds) {
        QMessageBox box(QMessageBox::Warning, QString(), tr("Data rate exceeds %1Hz.\nDo you want to correct it?").arg(c.rate),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::Yes);
        if (Prompts::instance()->execMessageBox(&box) == box.button(QMessageBox::Yes)) {
            m_ui->Period->setValue(c.rate);
            return true;
        }
    }
    return false;
}

void OptionsDevices::processAlgorithmTypeIndexChanged(const QString &text)
{
    const bool imu = text == OCT::algorithmText(5);
    // Lowering the maximum pulls the present value down with it: 400 Hz under the IMU algorithm
    // becomes 200 on leaving it. In the same way the next line raises a mark period of 0 to 2.
    m_ui->Period->setMaximum(imu ? 2000 : 200);
    m_ui->markPeriod_SB->setMinimum(imu ? 0 : 2);
}

void OptionsDevices::processAutoStart_CB_Activated(const QString &text)
{
    if (text != tr("Selectable Data Packet"))
        return;
    // The selector works on a record of its own; the code reaches AutoStart only through OK.
    auto temporary = std::make_unique<PParam>();
    // The selector opens on the remembered code. The record is declared before the selector and so
    // outlives it, since locals are destroyed in reverse order.
    temporary->setU8(ParamOffset::vapkPacketCode, rememberedPacketCode());
    VAPK_PacketSelector selector(temporary.get(), this);
    Prompts::instance()->execDialog(&selector);
    // The result of execDialog is not examined. What the record holds now gets remembered; if the
    // dialog left it untouched, that is the earlier code again.
    m_context.state.insert(QStringLiteral("packetCode"), int(temporary->u8(ParamOffset::vapkPacketCode)));
}

// Follows the on_object_signal naming that connectSlotsByName looks for at the end of setupUi,
// which is why makeConnections has no entry for it. Renaming the button or this slot breaks the
// link without a compile error.
void OptionsDevices::on_autoButton_clicked()
{
    m_ui->autoButton->setEnabled(false);
    // Lets the disabled look be painted before the calculation occupies the thread. Disabling
    // comes first so that a second click handled here cannot start the calculation again.
    QCoreApplication::processEvents();
    PWmmCalculator *wmm = PWmmCalculator::instance();
    const QDate date = m_ui->Mdec_date->date();
    wmm->setLatitude(m_ui->Latitude->value());
    wmm->setLongitude(m_ui->Longitude->value());
    wmm->setAltitude(m_ui->Altitude->value());
    wmm->setYear(date.year());
    wmm->setMonth(date.month());
    wmm->setDay(date.day());
    wmm->calculate();
    m_ui->Mdec->setValue(wmm->declination());
    m_ui->autoButton->setEnabled(true);
}

void OptionsDevices::allowHBarModeChange(bool allow)
{
    m_ui->verticalPosition_CB->setEnabled(allow);
}

// --- Ethernet module ------------------------------------------------------------------------------

void OptionsDevices::process_mb_Ethernet_ini_CB_CurrentIndexChanged(const QString &text)
{
    Ui_OptionsDevices &u = *m_ui;
    const bool on = text == QLatin1String("Enabled");
    // The initialization box is left out of the list, so it can still be used to turn the module
    // on again. Disabling localSocket_GB also disables what it contains.
    for (QWidget *w : std::initializer_list<QWidget *>{u.localSocket_GB, u.label_10, u.mb_USART1_WorkMode_CB,
                                                      u.mb_UART4_WorkMode_CB, u.mb_UART8_WorkMode_CB, u.label_9,
                                                      u.mb_USART1_IP_LE, u.mb_USART1_Port_SB, u.mb_UART4_IP_LE,
                                                      u.mb_UART4_Port_SB, u.mb_UART8_IP_LE, u.mb_UART8_Port_SB})
        w->setEnabled(on);
}

void OptionsDevices::process_mb_IMU_SettingsIP_ChB_Checking(bool checked)
{
    Ui_OptionsDevices &u = *m_ui;
    for (QWidget *w : std::initializer_list<QWidget *>{u.mb_IMU_IP_LB, u.mb_IMU_IP_LE, u.mb_IMU_mask_LB, u.mb_IMU_mask_LE,
                                                      u.mb_IMU_gateway_LB, u.mb_IMU_gateway_LE})
        w->setEnabled(!checked);
}

// --- external sensors -----------------------------------------------------------------------------

void OptionsDevices::processExtGNSS_Protocol_CB_IndexChanged(int index)
{
    if (rawProgramType() == ptBrevant)
        return;
    // Index 0 is the Disabled entry of the protocol box. Index 1 or 2 hides the receiver groups
    // and selects info text 1.
    setGnssReceiverGroupsVisible(index == 0);
    setGnssInfoText(index != 0 ? 1 : 0);
}

void OptionsDevices::processCalcEncoderPulseLength_PB_TELV_PRO_Clicked()
{
    // A wheel of 2 m with 1000 ticks gives 0.002 m a pulse. The tick box starts at 1, so the
    // divisor is not zero, and the length box limits the result to its range: 65 m with 1 tick is
    // cut to 1.
    m_ui->pulseLength_DSB->setValue(m_ui->wheelCirc_DSB->value() / double(m_ui->ticksPerRev_SB->value()));
}

void OptionsDevices::processCalcEncoderPulseLength_PB_INS_Clicked()
{
    m_ui->pulseLength_DSB_INS->setValue(m_ui->wheelCirc_DSB_INS->value() / double(m_ui->ticksPerRev_SB_INS->value()));
}

void OptionsDevices::processEncoderBasedOdometerChB_Clicked(bool checked)
{
    // Unchecking the encoder restores nothing: a COM4 mode or signal type that was reset stays
    // reset.
    if (!checked)
        return;
    const EncoderChecked r = encoderChecked(com4Mode(), m_ui->CAN_Sig1_DataType_CB->currentText() == tr("Vel. [km/h]"));
    if (r.com4Disabled)
        DevicesOptionsRules::selectCom4Mode(*m_form, 0);
    if (r.signal1DataTypeNone)
        selectAndReact(m_ui->CAN_Sig1_DataType_CB, 0, &OptionsDevices::processCAN_Sig1_DataType_CB_CurrentIndexChanged);
}

// --- COM4 and COM5 --------------------------------------------------------------------------------

void OptionsDevices::loadCom4DataRate()
{
    Ui_OptionsDevices &u = *m_ui;
    const int mode = com4Mode();
    const int stored = m_param->u8(PParam::blockField("ODOM_COM4_data_rate")->offset);
    const QStringList list = OptionLists::com4RateList(mode, receiverType(), effectiveDataRate());
    // The entries depend on mode, receiver and rate, so a position in the list has no fixed
    // meaning. The stored code is turned into text and looked up instead.
    const QString text = OCT::outputRateText(stored, OptionLists::com4EchoesCom1Rate(mode));
    u.ODOM_COM4_DataRate_CB->clear();
    u.ODOM_COM4_DataRate_CB->addItems(list);
    const int index = u.ODOM_COM4_DataRate_CB->findText(text);
    // A stored rate the present list does not offer falls back to the last entry; with an empty
    // list that is -1, no selection.
    u.ODOM_COM4_DataRate_CB->setCurrentIndex(index >= 0 ? index : u.ODOM_COM4_DataRate_CB->count() - 1);
    QComboBox *copy = u.ODOM_COM4_DataRate_On_GNSS_Tab_CB;
    // Set after the refill, whose index signals have already changed this box. The stored code
    // serves as the index and is limited to the list: with six entries code 3 selects the fourth
    // and code 8 the last.
    copy->setCurrentIndex(stored < copy->count() ? stored : copy->count() - 1);
}

void OptionsDevices::loadCom4Baud()
{
    Ui_OptionsDevices &u = *m_ui;
    const int stored = m_param->u8(PParam::blockField("ODOM_COM4_bps")->offset);
    const QStringList list = OptionLists::com4BaudList(com4Mode(), u.COM1_bps_CB->currentText());
    const QString text = OCT::com4BaudText(stored);
    for (QComboBox *box : {u.ODOM_COM4_bps_CB, u.COM5_bps_CB}) {
        // The two boxes are tied by index. Without the blocker, emptying one would clear the
        // selection of the other and later steps would overwrite what was just set.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(list);
        const int index = box->findText(text);
        box->setCurrentIndex(index >= 0 ? index : box->count() - 1);
    }
    QComboBox *copy = u.ODOM_COM4_bps_On_GNSS_Tab_CB;
    // Codes start at 1 here and indexes at 0: code 7 selects index 6, 115200 in the form's list,
    // and a code past the end takes the last entry. Code 0 has no entry of its own, so 115200 is
    // looked up by text.
    if (stored != 0)
        copy->setCurrentIndex(stored - 1 < copy->count() ? stored - 1 : copy->count() - 1);
    else
        copy->setCurrentIndex(qMax(0, copy->findText(QStringLiteral("115200"))));
}

void OptionsDevices::processODOM_COM4_EnabledIndexChanged(const QString &text)
{
    Ui_OptionsDevices &u = *m_ui;
    const int mode = OCT::com4ModeCode(text);
    m_context.state.insert(QStringLiteral("com4Mode"), mode);
    const Com4Mode r = OptionInterlocks::com4Mode(mode);
    if (r.uncheckEncoder)
        qobject_cast<QCheckBox *>(encoderCheckBox())->setChecked(false);
    // Mode 0 leaves the CAN boxes alone. The other modes reset signal 1 and the transmit box; the
    // two branches differ in the order, which decides whose reaction runs last.
    if (mode == 1) {
        selectAndReact(u.CAN_Sig1_MesType_CB, 0, &OptionsDevices::processCAN_Sig1_MesType_CB_CurrentIndexChanged);
        u.useCAN_1_Transmit_CB->setCurrentIndex(0);
    } else if (mode != 0) {
        u.useCAN_1_Transmit_CB->setCurrentIndex(0);
        selectAndReact(u.CAN_Sig1_MesType_CB, 0, &OptionsDevices::processCAN_Sig1_MesType_CB_CurrentIndexChanged);
    }
    if (r.gnssTabCom4 != Check::Keep)
        u.COM4_On_GNSS_Tab_GB->setChecked(r.gnssTabCom4 == Check::On);
    u.ODOM_COM4_DataRate_CB->setEnabled(r.rateEnabled);
    u.COM4_DataRate_LB->setEnabled(r.rateEnabled);
    u.ODOM_COM4_bps_CB->setEnabled(r.baudEnabled);
    u.COM4_bps_LB->setEnabled(r.baudEnabled);
    u.COM_Port5_GB->setEnabled(r.com5Enabled);
    // Unchecking goes through toggled, so processCOM5_Data_ChB_Checked also hides the baud group.
    if (!r.com5Enabled)
        u.COM5_Data_ChB->setChecked(false);
    // The lists come last because they depend on the new mode, and the rate list has to exist
    // before its entries are adjusted for mode 2.
    loadCom4DataRate();
    if (mode == 2)
        adjustDataRatesForUblox(u.ODOM_COM4_DataRate_CB);
    loadCom4Baud();
}

void OptionsDevices::processODOM_COM4_DataRate_CB_CurrentIndexChanged(const QString &)
{
    if (com4Mode() == 2)
        adjustDataRatesForUblox(m_ui->ODOM_COM4_DataRate_CB);
}

void OptionsDevices::processCOM5_Data_ChB_Checked(bool on)
{
    m_ui->COM_Port5_bps_GB->setVisible(on);
}

// --- CAN --------------------------------------------------------------------------------------------

void OptionsDevices::processUseCAN_1_Transmit_CB_CurrentIndexChanged(int type)
{
    DevicesOptionsRules::canTransmit(*m_form, 1, type);
}

void OptionsDevices::processUseCAN_2_Transmit_CB_CurrentIndexChanged(int mode)
{
    DevicesOptionsRules::canTransmit(*m_form, 2, mode);
}

void OptionsDevices::processCAN_Sig1_MesType_CB_CurrentIndexChanged(int type)
{
    DevicesOptionsRules::canSignalMessageType(*m_form, 1, type);
}

void OptionsDevices::processCAN_Sig2_MesType_CB_CurrentIndexChanged(int type)
{
    DevicesOptionsRules::canSignalMessageType(*m_form, 2, type);
}

void OptionsDevices::processCAN_Sig3_MesType_CB_CurrentIndexChanged(int type)
{
    DevicesOptionsRules::canSignalMessageType(*m_form, 3, type);
}

void OptionsDevices::adjustCAN_Sig2_Widgets()
{
    DevicesOptionsRules::canLaterSignal(*m_form, 2);
}

void OptionsDevices::adjustCAN_Sig3_Widgets()
{
    DevicesOptionsRules::canLaterSignal(*m_form, 3);
}

void OptionsDevices::processCAN_Sig1_DataType_CB_CurrentIndexChanged(int index)
{
    // The rule receives the encoder box as an object name, here that of the copy for the running
    // program type. The pointer from constData() is valid until the end of this statement, so the
    // callee must not keep it.
    DevicesOptionsRules::canSignal1DataType(*m_form, index, encoderCheckBox()->objectName().toLatin1().constData());
}

// --- PPS -------------------------------------------------------------------------------------------

void OptionsDevices::processPPS_SwitchIndexChanged(const QString &text)
{
    Ui_OptionsDevices &u = *m_ui;
    const bool on = ppsControlsEnabled(OCT::ppsSwitchCode(text));
    // The switch box is not in the list, so the PPS signal can be turned on again after these are
    // disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{u.ppsControlPolarity_LB, u.ppsControlPolarity_CB,
                                                      u.ppsControlPeriod_LB, u.ppsControlPeriod_CB,
                                                      u.ppsControlPulseWidth_LB, u.ppsControlPulseWidth_SB})
        w->setEnabled(on);
}
