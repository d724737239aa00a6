// OptionsDevices: the GNSS receiver page's reactions (correction mode and data sets by the rule
// tables of options/devicesoptionsrules, port interfaces, rates and baud lists by receiver, the common GPRMC rate of a u-blox receiver, the antenna
// groups, the information text) and the receiver model commands.
//
// Receiver models:
//   getGNSSModels         open, tie completeGetNovatelGNSS_ValidModels, send 0xA0
//   completeGet...(ok)    drop that tie, close; fill the box or report failure
//   setGNSSModelName      a real model name: open, tie completeSetNovatelGNSS_Model, send 0xA1
//   completeSet...(ok)    drop that tie, close, report
// The list button and the chooser are grey while any exchange holds the link.

#include "dialogs/optionsdevices.h"

#include "widgets/widgetfunctions.h"
#include "dialogs/gnssmodelchooser.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/optionsdevicesform.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "options/devicesoptionsrules.h"
#include "options/optioncodetables.h"
#include "options/optionlists.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace OCT = OptionCodeTables;

// Keeps the receiver page consistent: the receiver type, read from the text of its box, selects
// the rate and baud lists, and a change of type or data set refills the boxes that depend on it.
// On a u-blox receiver the outputs that carry GPRMC share one rate, so a change at one is copied
// to the others. Mirrored widgets are kept equal by paired connections, which are dropped or
// blocked while lists are rebuilt. The model commands follow one path: begin an exchange, send the
// request, end the exchange in the completion, then report.
int OptionsDevices::receiverType() const
{
    return OCT::gnssTypeCode(m_ui->receiverType_CB->currentText());
}

// --- correction mode ------------------------------------------------------------------------

void OptionsDevices::setGNSSCorrTypeNO(bool on)
{
    // An off call does nothing, so when the choice moves from one mode to another only the mode
    // switched on applies its rule. The five slots differ only in the mode number they pass, 0 to
    // 4.
    if (on)
        DevicesOptionsRules::correctionMode(*m_form, 0);
}

void OptionsDevices::setGNSSCorrTypeAuto(bool on)
{
    if (on)
        DevicesOptionsRules::correctionMode(*m_form, 1);
}

void OptionsDevices::setGNSSCorrTypeSBAS(bool on)
{
    if (on)
        DevicesOptionsRules::correctionMode(*m_form, 2);
}

void OptionsDevices::setGNSSCorrTypeDGPS(bool on)
{
    if (on)
        DevicesOptionsRules::correctionMode(*m_form, 3);
}

void OptionsDevices::setGNSSCorrTypeTerraStar(bool on)
{
    if (on)
        DevicesOptionsRules::correctionMode(*m_form, 4);
}

// --- port interfaces --------------------------------------------------------------------------

namespace {

// Ties a program type to its edition's copies of the two port 2 buttons. Pointers to members let
// the table be constant and serve whichever form instance is at hand.
struct Port2Copy
{
    int type;
    QRadioButton *Ui_OptionsDevices::*com;
    QRadioButton *Ui_OptionsDevices::*ethernet;
};

const Port2Copy kPort2Copies[] = {
    {ptINS, &Ui_OptionsDevices::receiverPorts_2_COM_RB_INS, &Ui_OptionsDevices::receiverPorts_2_Ethernet_RB_INS},
    {ptTELV, &Ui_OptionsDevices::receiverPorts_2_COM_RB_Main, &Ui_OptionsDevices::receiverPorts_2_Ethernet_RB_Main},
    {ptTessary, &Ui_OptionsDevices::receiverPorts_2_COM_RB_Tessary,
     &Ui_OptionsDevices::receiverPorts_2_Ethernet_RB_Tessary},
    {ptOndrel, &Ui_OptionsDevices::receiverPorts_2_COM_RB_Ondrel, &Ui_OptionsDevices::receiverPorts_2_Ethernet_RB_Ondrel},
};

// Null means the program type has no copy of the buttons, and callers then work with the common
// pair alone.
const Port2Copy *port2Copy(int family)
{
    for (const Port2Copy &c : kPort2Copies)
        if (c.type == family)
            return &c;
    return nullptr;
}

} // namespace

// Links the common buttons and the edition's copies both ways. It uses clicked, which setChecked
// does not emit, so a copied state cannot bounce back. Calling this twice without
// disconnectPort2Widgets between would double the connections.
void OptionsDevices::connectPort2Widgets()
{
    Ui_OptionsDevices &u = *m_ui;
    connect(u.receiverPorts_2_COM_RB, &QAbstractButton::clicked, this, &OptionsDevices::processGNSSPort2_COM_WidgetClicked);
    connect(u.receiverPorts_2_Ethernet_RB, &QAbstractButton::clicked, this,
            &OptionsDevices::processGNSSPort2_Ethernet_WidgetClicked);
    if (const Port2Copy *c = port2Copy(m_param->programType())) {
        connect(u.*(c->com), &QAbstractButton::clicked, u.receiverPorts_2_COM_RB, &QAbstractButton::setChecked);
        connect(u.*(c->ethernet), &QAbstractButton::clicked, u.receiverPorts_2_Ethernet_RB, &QAbstractButton::setChecked);
    }
}

void OptionsDevices::disconnectPort2Widgets()
{
    // Names the same sender, signal and receiver pairs as connectPort2Widgets. The program type
    // must be the same in both calls, or the copies' connections stay in place.
    Ui_OptionsDevices &u = *m_ui;
    disconnect(u.receiverPorts_2_COM_RB, &QAbstractButton::clicked, this,
               &OptionsDevices::processGNSSPort2_COM_WidgetClicked);
    disconnect(u.receiverPorts_2_Ethernet_RB, &QAbstractButton::clicked, this,
               &OptionsDevices::processGNSSPort2_Ethernet_WidgetClicked);
    if (const Port2Copy *c = port2Copy(m_param->programType())) {
        disconnect(u.*(c->com), &QAbstractButton::clicked, u.receiverPorts_2_COM_RB, &QAbstractButton::setChecked);
        disconnect(u.*(c->ethernet), &QAbstractButton::clicked, u.receiverPorts_2_Ethernet_RB,
                   &QAbstractButton::setChecked);
    }
}

void OptionsDevices::processGNSSPort2_COM_WidgetClicked(bool b)
{
    // Also runs as a load reaction, with the state the common button then shows, so the copy
    // follows the record as well as the user's clicks.
    if (const Port2Copy *c = port2Copy(m_param->programType()))
        (m_ui->*(c->com))->setChecked(b);
}

void OptionsDevices::processGNSSPort2_Ethernet_WidgetClicked(bool b)
{
    if (const Port2Copy *c = port2Copy(m_param->programType()))
        (m_ui->*(c->ethernet))->setChecked(b);
}

void OptionsDevices::connectCom3BpsWidgets()
{
    // Both baud boxes report to one slot, which sets the two of them to the index it receives.
    connect(m_ui->GNSS_COM3_bps_CB_2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &OptionsDevices::processGNSS_COM3_bpsBothWidgetsIndexChanged);
    connect(m_ui->GNSS_COM3_bps_CB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &OptionsDevices::processGNSS_COM3_bpsBothWidgetsIndexChanged);
}

void OptionsDevices::disconnectCom3BpsWidgets()
{
    disconnect(m_ui->GNSS_COM3_bps_CB_2, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &OptionsDevices::processGNSS_COM3_bpsBothWidgetsIndexChanged);
    disconnect(m_ui->GNSS_COM3_bps_CB, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &OptionsDevices::processGNSS_COM3_bpsBothWidgetsIndexChanged);
}

// --- ports 2 and 3 ---------------------------------------------------------------------------------

void OptionsDevices::processGNSS_COM2_DataSetIndexChanged(int i)
{
    DevicesOptionsRules::port2DataSet(*m_form, i, rawProgramType());
    // The baud list depends on the data set, so it is rebuilt after each change. The rebuild reads
    // the box itself and not i.
    rebuildPort2BaudList();
}

void OptionsDevices::processGNSS_COM2_DataRateIndexChanged(int i)
{
    DevicesOptionsRules::port2Rate(*m_form, i);
}

void OptionsDevices::disableGNSS_COM2_DataRate(bool disable)
{
    m_ui->GNSS_COM2_DataRate_CB->setEnabled(!disable);
    m_ui->GNSS_COM2_DataRate_LB->setEnabled(!disable);
}

void OptionsDevices::enableNMEASet(bool enable)
{
    // False leaves the group as it is; this slot only ever enables it.
    if (enable)
        m_ui->NMEA_Set_GB->setEnabled(true);
}

void OptionsDevices::processGNSS_COM3_DataSetIndexChanged(const QString &t)
{
    DevicesOptionsRules::port3DataSet(*m_form, t);
    // The baud list comes before the rate step. If port 3 has just switched to GPRMC on a u-blox
    // receiver, its current rate then becomes the rate of the other GPRMC outputs.
    rebuildPort3BaudList();
    if (receiverType() == OptionLists::kUbloxReceiver && t == tr("GPRMC"))
        adjustDataRatesForUblox(m_ui->GNSS_COM3_DataRate_CB);
}

void OptionsDevices::processGNSS_COM3_DataRateIndexChanged(int i)
{
    DevicesOptionsRules::port3Rate(*m_form, i);
    adjustDataRatesForUblox(m_ui->GNSS_COM3_DataRate_CB);
}

void OptionsDevices::processGNSS_COM3_bpsBothWidgetsIndexChanged(int i)
{
    // Choosing index 3 in one box sets the other to 3, whose signal calls this slot again; both
    // then show 3, nothing changes and the calls end. This relies on both boxes holding the same
    // list.
    m_ui->GNSS_COM3_bps_CB->setCurrentIndex(i);
    m_ui->GNSS_COM3_bps_CB_2->setCurrentIndex(i);
}

void OptionsDevices::rebuildPort2BaudList()
{
    refillComboBox(OptionLists::port2BaudList(receiverType(), m_ui->GNSS_COM2_DataSet_CB->currentIndex()),
                   m_ui->GNSS_COM2_bps_CB);
}

void OptionsDevices::rebuildPort3BaudList()
{
    const QStringList list =
        OptionLists::port3BaudList(receiverType(), OCT::port3DataSetCode(m_ui->GNSS_COM3_DataSet_CB->currentText()));
    // While one box is being refilled the other may still hold the old list, so an index change
    // passed between them would select a wrong entry. The link is cut for both refills and
    // restored once the lists match again.
    disconnectCom3BpsWidgets();
    refillComboBox(list, m_ui->GNSS_COM3_bps_CB);
    refillComboBox(list, m_ui->GNSS_COM3_bps_CB_2);
    connectCom3BpsWidgets();
}

// --- the receiver type and the GPRMC rate of a u-blox receiver ------------------------------------

void OptionsDevices::processReceiverTypeIndexChanged(int i)
{
    Ui_OptionsDevices &u = *m_ui;
    // The type used for the lists comes from the box's text; the argument i only decides the
    // u-blox step at the end.
    const int type = receiverType();
    m_context.state.insert(QStringLiteral("receiverType"), type);
    // The boxes' own slots stay out of the rebuild: a box that falls back keeps its data set.
    const QStringList portRates = OptionLists::portRateList(type);
    // These blockers last until the method returns, so setMaxDataRateForUblox below also changes
    // these boxes without running their slots.
    const QSignalBlocker b2(u.GNSS_COM2_DataRate_CB);
    const QSignalBlocker b3(u.GNSS_COM3_DataRate_CB);
    const QSignalBlocker brmc(u.RMC_DataRate_CB);
    const QSignalBlocker bset(u.GNSS_COM3_DataSet_CB);
    refillComboBox(portRates, u.GNSS_COM2_DataRate_CB);
    refillComboBox(portRates, u.GNSS_COM3_DataRate_CB);
    for (QComboBox *box : {u.GGA_DataRate_CB, u.GSA_DataRate_CB, u.RMC_DataRate_CB, u.VTG_DataRate_CB, u.ZDA_DataRate_CB})
        refillComboBox(OptionLists::nmeaRateList(type), box);
    // In mode 2 the COM4 rates depend on the receiver type and on the effective data rate, so the
    // list is rebuilt here. In other modes the box keeps its list.
    if (com4Mode() == 2) {
        const QSignalBlocker b4(u.ODOM_COM4_DataRate_CB);
        const QStringList com4Rates = OptionLists::com4RateList(2, type, effectiveDataRate());
        refillComboBox(com4Rates, u.ODOM_COM4_DataRate_CB);
        // The box on the GNSS tab gets the same list, so an index means the same rate in both.
        refillComboBox(com4Rates, u.ODOM_COM4_DataRate_On_GNSS_Tab_CB);
    }
    rebuildPort2BaudList();
    refillComboBox(OptionLists::port3DataSetList(), u.GNSS_COM3_DataSet_CB);
    // Must follow the refill of the data set box, because the baud list is chosen by the text that
    // box now shows.
    rebuildPort3BaudList();
    if (i == OptionLists::kUbloxReceiver)
        setMaxDataRateForUblox();
}

void OptionsDevices::setGNSS_PortWidgetDataRate(QComboBox *box, GNSS_Ports_DataRate rate)
{
    // Stopping at an equal rate also ends the chain of slots: a rate copied to port 3 calls its
    // slot, which shares the rate again and finds nothing left to change.
    if (OCT::gnssPortRateCode(box->currentText()) == rate)
        return;
    // A rate that the box does not offer is not forced on it; findText gives -1 and the box keeps
    // its choice.
    const int index = box->findText(OCT::gnssPortRateText(rate));
    if (index >= 0)
        box->setCurrentIndex(index);
}

void OptionsDevices::adjustDataRatesForUblox(GNSS_Ports_DataRate rate)
{
    // With other receivers the outputs may run at different rates, so nothing is shared. For
    // u-blox, only outputs in use are set: RMC when ticked, port 3 when it sends GPRMC, COM4 in
    // mode 2. The box that started the change already has the rate and is skipped.
    if (receiverType() != OptionLists::kUbloxReceiver)
        return;
    if (m_ui->RMC_CB->isChecked())
        setGNSS_PortWidgetDataRate(m_ui->RMC_DataRate_CB, rate);
    if (m_ui->GNSS_COM3_DataSet_CB->currentText() == tr("GPRMC"))
        setGNSS_PortWidgetDataRate(m_ui->GNSS_COM3_DataRate_CB, rate);
    if (com4Mode() == 2)
        setGNSS_PortWidgetDataRate(m_ui->ODOM_COM4_DataRate_CB, rate);
}

void OptionsDevices::adjustDataRatesForUblox(QComboBox *box)
{
    // The code is cast straight to the enum, so the code table must number the rates as
    // GNSS_Ports_DataRate does.
    adjustDataRatesForUblox(GNSS_Ports_DataRate(OCT::gnssPortRateCode(box->currentText())));
}

void OptionsDevices::setMaxDataRateForUblox()
{
    // Collects the rates of the outputs that carry GPRMC and raises them all to the highest. With
    // RMC at 2 Hz and port 3 at 10 Hz the codes are 2 and 5, so 5 wins and both are set to 10 Hz.
    // Comparing codes works because the enum rises with the rate.
    QList<int> rates;
    if (m_ui->GNSS_COM2_DataSet_CB->currentText() == tr("NMEA Set") && m_ui->RMC_CB->isChecked())
        rates << OCT::gnssPortRateCode(m_ui->RMC_DataRate_CB->currentText());
    if (m_ui->GNSS_COM3_DataSet_CB->currentText() == tr("GPRMC"))
        rates << OCT::gnssPortRateCode(m_ui->GNSS_COM3_DataRate_CB->currentText());
    if (com4Mode() == 2)
        rates << OCT::gnssPortRateCode(m_ui->ODOM_COM4_DataRate_CB->currentText());
    // No GPRMC output: no rate to share.
    if (rates.isEmpty())
        return;
    adjustDataRatesForUblox(GNSS_Ports_DataRate(*std::max_element(rates.cbegin(), rates.cend())));
}

void OptionsDevices::processRMC_DataRateIndexChanged(int)
{
    // While RMC is not ticked its rate is a setting without output, so it must not change the
    // other boxes.
    if (m_ui->RMC_CB->isChecked())
        adjustDataRatesForUblox(m_ui->RMC_DataRate_CB);
}

void OptionsDevices::processRMC_CB_Checking(bool checked)
{
    // When RMC joins the outputs, its own rate is the one passed on to the others, even if theirs
    // was higher.
    if (checked)
        adjustDataRatesForUblox(m_ui->RMC_DataRate_CB);
}

// --- antenna groups --------------------------------------------------------------------------------

void OptionsDevices::processSecondAntennaPositionGB_Checking(bool b)
{
    // The two groups are opposites: ticking one clears the other, and clearing one ticks the
    // other. Setting a state that a group already has changes nothing, so the pair settles after
    // one exchange.
    m_ui->antenasBaselineOrientation_GB->setChecked(!b);
}

void OptionsDevices::processAntenasBaselineOrientationGB_Checking(bool b)
{
    m_ui->secondAntennaPosition_GB->setChecked(!b);
}

void OptionsDevices::processSecondAntennaPositionGB_Tessary_Checking(bool b)
{
    // Same rule as above for the Tessary pair, which is kept apart from the common groups.
    m_ui->antenasBaselineOrientation_GB_Tessary->setChecked(!b);
}

void OptionsDevices::processAntenasBaselineOrientationGB_Tessary_Checking(bool b)
{
    m_ui->secondAntennaPosition_GB_Tessary->setChecked(!b);
}

// --- information text -------------------------------------------------------------------------------

void OptionsDevices::setGnssInfoText(int mode)
{
    // A mode other than 0 or 1 leaves the text empty and so clears the label.
    QString text;
    if (mode == 0) {
        const P_DeviceInfoTexts t = m_param->deviceInfoTexts();
        // The five texts go into one arg call, which replaces all places in a single pass, so a
        // percent sign and digit inside a device's text is not taken for a place to fill.
        text = tr("*GNSS receiver: %1 model: %2 s/n: %3\n firmware version: %4 maximum data rate: %5")
                   .arg(t.gnssReceiver, t.gnssModel, t.gnssSerialNumber, t.gnssFirmwareVersion, t.maxDataRate);
    } else if (mode == 1) {
        text = QStringLiteral("%1\n%2").arg(tr("Device is configured for operation with external GNSS receiver."),
                                            tr("Configuration of the internal GNSS receiver is not allowed."));
    }
    m_ui->GNSSInfo_LB->setText(text);
}

// --- receiver models -----------------------------------------------------------------------------------

void OptionsDevices::followDeviceBusy(bool busy)
{
    m_ui->GNSSModelsList_Button->setEnabled(!busy);
    m_ui->GNSSModels_ComboBox->setEnabled(!busy);
}

void OptionsDevices::getGNSSModels()
{
    // If begin fails, no request is sent and the completion is not awaited. A given up exchange
    // ends silently, since the dialog is then closing; other failures are reported.
    if (!m_exchange->begin(&PKernel::completeGetNovatelGNSS_ValidModels,
                           [this](bool ok) { completeGetNovatelGNSS_ValidModels(ok); })) {
        if (!m_exchange->givenUp())
            showInfo(false, m_kernel->withOpenFailure(tr("Cannot read the GNSS receiver models!")));
        return;
    }
    // Sent only after the completion is tied, so that an early answer is not missed.
    m_kernel->getNovatelGNSS_ValidModels();
}

void OptionsDevices::completeGetNovatelGNSS_ValidModels(bool ok)
{
    // The failure text is taken while the exchange still holds the link, and shown only after end
    // has released it.
    const QString failure = m_kernel->withLinkFailure(tr("Cannot read the GNSS receiver models!"));
    m_exchange->end();
    // Success needs both a good answer and a chooser that could be filled from it. When ok is
    // false the refill is not tried, so the box keeps its entries.
    if (ok && refillGnssModelChooser(m_ui->GNSSModels_ComboBox, m_kernel->gnssValidModels()))
        showInfo(true, tr("GNSS receiver models have been read successfully!"));
    else
        showInfo(false, failure);
}

void OptionsDevices::setGNSSModelName(const QString &name)
{
    // An entry that is not a model choice stops here, before the link is opened, so selecting it
    // sends nothing to the device.
    if (!isGnssModelChoice(name))
        return;
    if (!m_exchange->begin(&PKernel::completeSetNovatelGNSS_Model,
                           [this](bool ok) { completeSetNovatelGNSS_Model(ok); })) {
        if (!m_exchange->givenUp())
            showInfo(false, m_kernel->withOpenFailure(tr("Cannot change the GNSS receiver model!")));
        return;
    }
    m_kernel->setNovatelGNSS_Model(name);
}

void OptionsDevices::completeSetNovatelGNSS_Model(bool ok)
{
    // As in the list command, the text is taken before end. The chooser is not refilled here; only
    // the outcome is shown.
    const QString failure = m_kernel->withWriteFailure(tr("Cannot change the GNSS receiver model!"));
    m_exchange->end();
    if (ok)
        showInfo(true, tr("GNSS receiver model have been changed successfully!"));
    else
        showInfo(false, failure);
}
