#ifndef OPTIONSDEVICES_H
#define OPTIONSDEVICES_H

#include "options/optionbinding.h"
#include "widgets/infodialog.h"

class OptionBindingWalker;
class OptionWidgetForm;
class CAN_2_MessageSetAssistant;
class CAN_MessageSetAssistant;
class PDeviceExchange;
class PKernel;
class PParam;
class QComboBox;
class QRegularExpressionValidator;
class QTabWidget;
class Ui_OptionsDevices;

// The "Devices options" dialog: the device part of the kernel's settings record in seven
// tabs, of which the program type keeps its own edition's tabs, pages and widgets. Tabs and
// pages it drops are taken out, never deleted, so their widgets live as long as the dialog.
//
// The widgets are the only working copy: getOptions loads them through the binding table,
// setOptions (on accepted) stores back what was changed, and nothing reaches the record in
// between. Its sources, by concern:
//   optionsdevices.cpp          construction, availabilities, tabs, accept
//   optionsdevices_binding.cpp  getOptions, setOptions and the reactions the hook table runs
//   optionsdevices_gnss.cpp     the GNSS receiver page's rules and the receiver model commands
//   optionsdevices_rules.cpp    external sensors, CAN, COM4/COM5, PPS, Ethernet, data rate,
//                               auto start and declination
class OptionsDevices : public InfoDialog
{
    Q_OBJECT

public:
    // The GNSS port data rates of the receiver rules.
    enum GNSS_Ports_DataRate { gprNo, gpr1Hz, gpr2Hz, gpr4Hz, gpr5Hz, gpr10Hz, gpr20Hz };

    OptionsDevices(PKernel *kernel, QWidget *parent = nullptr);
    ~OptionsDevices() override;

    // The widget tree, for the tests and the slots of the other rule groups.
    Ui_OptionsDevices *form() const { return m_ui; }
    OptionWidgetForm *widgetForm() const { return m_form; }
    PParam *record() const { return m_param; }
    quint8 rememberedPacketCode() const;
    // The data rate the accept check would leave, without asking.
    int effectiveDataRate() const;
    PKernel *kernel() const { return m_kernel; }
    CAN_MessageSetAssistant *can1Assistant() const { return m_can1Assistant; }
    CAN_2_MessageSetAssistant *can2Assistant() const { return m_can2Assistant; }
    // The one device exchange the dialog runs at a time (the receiver models, the CAN message
    // sets), given up when the dialog closes.
    PDeviceExchange *deviceExchange() const { return m_exchange; }

public slots:
    void getOptions();
    void setOptions();
    void setAvailabilities();
    // Removes the page at index of tabs while index is below the device tab widget's count.
    void removeTabAtTabWidget(QTabWidget *tabs, int index);
    void processOptionsDeviceTabsCurrentChanged(int index);
    void shrink();
    void accept() override;
    // Shows or hides the receiver groups of the GNSS receiver tab as a whole.
    void setGnssReceiverGroupsVisible(bool visible);

    // Data rate, auto start, declination, vertical position, Ethernet module.
    void processAlgorithmTypeIndexChanged(const QString &text);
    void processAutoStart_CB_Activated(const QString &text);
    void on_autoButton_clicked();
    void allowHBarModeChange(bool allow);
    void process_mb_Ethernet_ini_CB_CurrentIndexChanged(const QString &text);

    // GNSS receiver.
    void setGNSSCorrTypeNO(bool on);
    void setGNSSCorrTypeAuto(bool on);
    void setGNSSCorrTypeSBAS(bool on);
    void setGNSSCorrTypeDGPS(bool on);
    void setGNSSCorrTypeTerraStar(bool on);
    void processGNSSPort2_COM_WidgetClicked(bool b);
    void processGNSSPort2_Ethernet_WidgetClicked(bool b);
    void processGNSS_COM2_DataSetIndexChanged(int index);
    void processGNSS_COM2_DataRateIndexChanged(int index);
    void disableGNSS_COM2_DataRate(bool disable);
    void enableNMEASet(bool enable);
    void processGNSS_COM3_DataSetIndexChanged(const QString &text);
    void processGNSS_COM3_DataRateIndexChanged(int index);
    void processGNSS_COM3_bpsBothWidgetsIndexChanged(int index);
    void processReceiverTypeIndexChanged(int index);
    void setGNSS_PortWidgetDataRate(QComboBox *box, OptionsDevices::GNSS_Ports_DataRate rate);
    void adjustDataRatesForUblox(OptionsDevices::GNSS_Ports_DataRate rate = gprNo);
    void adjustDataRatesForUblox(QComboBox *box);
    void setMaxDataRateForUblox();
    void processRMC_DataRateIndexChanged(int index);
    void processRMC_CB_Checking(bool checked);
    void processSecondAntennaPositionGB_Checking(bool b);
    void processAntenasBaselineOrientationGB_Checking(bool b);
    void processSecondAntennaPositionGB_Tessary_Checking(bool b);
    void processAntenasBaselineOrientationGB_Tessary_Checking(bool b);
    void getGNSSModels();
    void completeGetNovatelGNSS_ValidModels(bool ok);
    void setGNSSModelName(const QString &name);
    void completeSetNovatelGNSS_Model(bool ok);

    // External sensors, CAN, COM4/COM5, PPS, Ethernet address.
    void processExtGNSS_Protocol_CB_IndexChanged(int index);
    void processCalcEncoderPulseLength_PB_TELV_PRO_Clicked();
    void processCalcEncoderPulseLength_PB_INS_Clicked();
    void processEncoderBasedOdometerChB_Clicked(bool checked);
    void processODOM_COM4_EnabledIndexChanged(const QString &mode);
    void processODOM_COM4_DataRate_CB_CurrentIndexChanged(const QString &text);
    void processUseCAN_1_Transmit_CB_CurrentIndexChanged(int type);
    void processUseCAN_2_Transmit_CB_CurrentIndexChanged(int mode);
    void processCAN_Sig1_MesType_CB_CurrentIndexChanged(int type);
    void processCAN_Sig1_DataType_CB_CurrentIndexChanged(int index);
    void processCAN_Sig2_MesType_CB_CurrentIndexChanged(int type);
    void processCAN_Sig3_MesType_CB_CurrentIndexChanged(int type);
    void adjustCAN_Sig2_Widgets();
    void adjustCAN_Sig3_Widgets();
    void processCOM5_Data_ChB_Checked(bool on);
    void processPPS_SwitchIndexChanged(const QString &text);
    void process_mb_IMU_SettingsIP_ChB_Checking(bool checked);

public:
    // A device operation's result (also the CAN assistants'), told by info().
    void showInfo(bool ok, const QString &text);

protected:
    void done(int result) override;

private:
    quint8 rawProgramType() const;
    void makeConnections();
    void connectPort2Widgets();
    void disconnectPort2Widgets();
    void connectCom3BpsWidgets();
    void disconnectCom3BpsWidgets();
    void installBindingHooks();
    void setGnssInfoText(int mode);
    // The receiver model widgets ask the device: grey while an exchange holds the link.
    void followDeviceBusy(bool busy);
    int receiverType() const;
    int com4Mode() const;
    QWidget *encoderCheckBox() const;
    void loadCom4DataRate();
    void loadCom4Baud();
    void rebuildPort2BaudList();
    void rebuildPort3BaudList();
    void selectAndReact(QComboBox *box, int index, void (OptionsDevices::*slot)(int));
    bool checkDataRate();
    bool checkAddresses();

    Ui_OptionsDevices *m_ui;
    PKernel *m_kernel;
    PParam *m_param;
    QRegularExpressionValidator *m_addressValidator;
    OptionBindingWalker *m_walker;
    OptionWidgetForm *m_form = nullptr;
    BindingContext m_context;
    CAN_MessageSetAssistant *m_can1Assistant = nullptr;
    CAN_2_MessageSetAssistant *m_can2Assistant = nullptr;
    PDeviceExchange *m_exchange = nullptr;
};

#endif
