// OptionsDevices: loading the widgets from the record and storing them back. The binding
// table (options/devicesoptionsbindings) holds every widget in load order, the hook table
// (options/devicesoptionshooks) the rules of the rows whose load or store is a rule of its own;
// the dialog hands them its form and the reactions they run by name.

#include "dialogs/optionsdevices.h"

#include "dialogs/can_2_messagesetassistant.h"
#include "dialogs/can_messagesetassistant.h"
#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/optionsdevicesform.h"
#include "options/devicesoptionshooks.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

// Moves values between the settings record and the widgets: getOptions loads, setOptions stores,
// and both run the walker over one shared context. installBindingHooks must have tied each named
// reaction to a dialog slot before a hook can run it. getOptions replaces the context in place, so
// values noted by an earlier load are dropped while the address given to the form stays valid. The
// receiver type starts as the box's index and is overwritten with the type code once the receiver
// type reaction has run.
void OptionsDevices::getOptions()
{
    m_context = BindingContext::of(m_param);
    m_context.state.insert(QStringLiteral("receiverType"), m_ui->receiverType_CB->currentIndex());
    m_walker->load(*m_param, m_context);
}

void OptionsDevices::setOptions()
{
    // Both values are read from the widgets again just before the store, so the context holds what
    // the user last chose and not what the load found.
    m_context.state.insert(QStringLiteral("receiverType"), receiverType());
    m_context.state.insert(QStringLiteral("com4Mode"), com4Mode());
    m_walker->store(*m_param, m_context);
}

quint8 OptionsDevices::rememberedPacketCode() const
{
    // A missing key gives an invalid value, which toInt turns into 0, so the answer before any
    // packet code is noted is 0. The cast keeps the low eight bits: 300 would come back as 44.
    return quint8(m_context.state.value(QStringLiteral("packetCode")).toInt());
}

void OptionsDevices::installBindingHooks()
{
    // The form takes the walker and the context's address, so m_walker must exist by now. The
    // reactions below run later and reach the form through m_form.
    m_form = new OptionWidgetForm(this, m_walker, &m_context);
    OptionWidgetForm &f = *m_form;
    // A widget's reaction: its own slot with the value it shows.
    auto onIndex = [this, &f](const char *box, void (OptionsDevices::*slot)(int)) {
        // The cast gives null when the name belongs to no combo box, and the reaction dereferences
        // the result, so pass combo box names only.
        QComboBox *b = qobject_cast<QComboBox *>(f.widget(box));
        f.setReaction(box, [this, b, slot] { (this->*slot)(b->currentIndex()); });
    };
    auto onText = [this, &f](const char *box, void (OptionsDevices::*slot)(const QString &)) {
        QComboBox *b = qobject_cast<QComboBox *>(f.widget(box));
        f.setReaction(box, [this, b, slot] { (this->*slot)(b->currentText()); });
    };
    auto onChecked = [this, &f](const char *button, void (OptionsDevices::*slot)(bool)) {
        // The lambda keeps the char pointer and looks the button up at each run; the names passed
        // here are string literals, so the pointer stays valid.
        f.setReaction(button, [this, button, slot] { (this->*slot)(m_form->checked(button)); });
    };
    onText("algorithmType_CB", &OptionsDevices::processAlgorithmTypeIndexChanged);
    // The assistant pointer is read when the reaction runs, not now, so the assistant may be
    // created after this call but must exist before the first load.
    f.setReaction("CAN_1_Bps_CB", [this] { m_can1Assistant->updateInfoLabel(); });
    f.setReaction("CAN_2_Bps_CB", [this] { m_can2Assistant->updateInfoLabel(); });
    onChecked("hBarModeChangeAllowing_CB", &OptionsDevices::allowHBarModeChange);
    f.setReaction("GNSSInfo_LB", [this] { setGnssInfoText(0); });
    onChecked("receiverPorts_2_COM_RB", &OptionsDevices::processGNSSPort2_COM_WidgetClicked);
    onChecked("receiverPorts_2_Ethernet_RB", &OptionsDevices::processGNSSPort2_Ethernet_WidgetClicked);
    onIndex("GNSS_COM2_DataSet_CB", &OptionsDevices::processGNSS_COM2_DataSetIndexChanged);
    onText("ppsSwitch_CB", &OptionsDevices::processPPS_SwitchIndexChanged);
    onText("GNSS_COM3_DataSet_CB", &OptionsDevices::processGNSS_COM3_DataSetIndexChanged);
    onIndex("GNSS_COM3_DataRate_CB", &OptionsDevices::processGNSS_COM3_DataRateIndexChanged);
    for (const char *box : {"ExtGNSS_Protocol_CB", "ExtGNSS_Protocol_CB_INS", "ExtGNSS_Protocol_CB_Tessary",
                            "ExtGNSS_Protocol_CB_Ondrel"})
        onIndex(box, &OptionsDevices::processExtGNSS_Protocol_CB_IndexChanged);
    onIndex("useCAN_1_Transmit_CB", &OptionsDevices::processUseCAN_1_Transmit_CB_CurrentIndexChanged);
    onIndex("useCAN_2_Transmit_CB", &OptionsDevices::processUseCAN_2_Transmit_CB_CurrentIndexChanged);
    onIndex("CAN_Sig1_MesType_CB", &OptionsDevices::processCAN_Sig1_MesType_CB_CurrentIndexChanged);
    onIndex("CAN_Sig1_DataType_CB", &OptionsDevices::processCAN_Sig1_DataType_CB_CurrentIndexChanged);
    onIndex("CAN_Sig2_MesType_CB", &OptionsDevices::processCAN_Sig2_MesType_CB_CurrentIndexChanged);
    onIndex("CAN_Sig3_MesType_CB", &OptionsDevices::processCAN_Sig3_MesType_CB_CurrentIndexChanged);
    f.setReaction("adjustCanSignals", [this] {
        adjustCAN_Sig2_Widgets();
        adjustCAN_Sig3_Widgets();
    });
    onText("ODOM_COM4_enabled_CB", &OptionsDevices::processODOM_COM4_EnabledIndexChanged);
    f.setReaction("loadCom4DataRate", [this] { loadCom4DataRate(); });
    f.setReaction("loadCom4Baud", [this] { loadCom4Baud(); });
    // The slot gets the type code, not the box's index, because it compares its argument with the
    // u-blox code.
    f.setReaction("receiverTypeFinal", [this] { processReceiverTypeIndexChanged(receiverType()); });
    onText("mb_Ethernet_ini_CB", &OptionsDevices::process_mb_Ethernet_ini_CB_CurrentIndexChanged);
    onChecked("mb_IMU_SettingsIP_ChB", &OptionsDevices::process_mb_IMU_SettingsIP_ChB_Checking);
    // Comes last, so that the reactions above are registered before the hooks that call them by
    // name are in place.
    f.install(devicesOptionsHooks(), m_param, &m_context);
}
