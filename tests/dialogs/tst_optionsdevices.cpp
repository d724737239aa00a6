// The devices options dialog: what each program type keeps of the tabs, pages and widgets, the
// tab-change hook, the first states after construction, and that opening and closing it
// without OK leaves the settings record and the device alone.

#include "dialogs/optionsdevices.h"
#include "dialogs/optionsdevicesform.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValidator>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace kernelfixture;

namespace {

// A kernel whose settings record carries the raw program-type byte.
struct Fixture
{
    // Declared before the dialog on purpose: members are destroyed in reverse order, so the dialog
    // goes while the kernel it was given still exists.
    PKernel kernel;
    std::unique_ptr<OptionsDevices> dialog;
    // The type byte is written before the dialog is built, because the dialog settles its tabs,
    // pages and widgets during construction. The cast accepts codes that stand for no known type,
    // such as 0 and 255.
    explicit Fixture(int type)
    {
        kernel.settings()->setU8(ParamOffset::programType, quint8(type));
        dialog = std::make_unique<OptionsDevices>(&kernel);
    }
    // Can be const and still hand out a mutable form, since a const unique_ptr leaves what it
    // points to mutable.
    Ui_OptionsDevices &ui() const { return *dialog->form(); }
};

// Object names in tab order, so comparing the list with an expected one checks which tabs remain
// and their sequence too. Titles are not used, so rewording a tab does not break a row.
QStringList pageNames(QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->widget(i)->objectName();
    return out;
}

// Item texts in order; comparing whole lists also catches an added, dropped or moved item.
QStringList itemsOf(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Takes a deep copy of the raw record, so a snapshot stays as it was while the record goes on
// changing. It reads the bytes at the address of `image` itself, which works while the image is
// stored inside PParam and not behind a pointer.
QByteArray imageBytes(const PParam *p)
{
    return QByteArray(reinterpret_cast<const char *>(&p->image), int(sizeof p->image));
}

// The full set in tab order. The rows for TELV and for the codes 0 and 255 expect it unchanged;
// the other rows list what is left, in this same relative order.
const QStringList kAllTabs{"telvTab",     "gnssReceiverTab", "airDataTab", "ExternalSensorTab",
                           "CAN_COM_Tab", "EthernetTab",     "TriggersTab"};
// The full set of external sensor pages in stack order. `availability` also takes the first name
// of a row's list as the page that must be current, so the order matters here.
const QStringList kAllPages{"main", "Tessary", "MRU", "Ondrel", "Solvane", "page", "Brevant"};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. Each test builds its own kernel and dialog, so no state passes from one row to the
// next.
class TstOptionsDevices : public QObject
{
    Q_OBJECT

private slots:
    void availability_data();
    void availability();
    void identityEditableForTelvOnly_data();
    void identityEditableForTelvOnly();
    void removedPagesStayAlive();
    void firstStates();
    void addressValidators_data();
    void addressValidators();
    void closingWithoutOkKeepsTheRecord_data();
    void closingWithoutOkKeepsTheRecord();
    void buildingSendsNothing();
};

// One row per program type, with two rows for codes outside the known types. `tabs` and `pages`
// are complete lists and must match exactly, while `shown` and `hidden` are samples: a widget in
// neither list is simply not checked, so a new widget needs an entry here to be covered.
void TstOptionsDevices::availability_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<int>("canAdapters");   // tabs left in CAN_Adapter_Tabs, and in CAN_1_Adapter_Tabs
    QTest::addColumn<QString>("lastPeriod"); // last item of the PPS period list
    QTest::addColumn<int>("baroItems");
    // Whether the dialog connects the tab widget's currentChanged to
    // processOptionsDeviceTabsCurrentChanged. The INS, Brevant and TELV rows expect it. Having the
    // receiver tab is not enough: Pelmar and Ondrel keep that tab and have no hook.
    QTest::addColumn<bool>("tabHook");

    // Shared by the rows for 0 and 255, so that both ends of the byte's range are held to the same
    // fallback layout.
    const QStringList other{"verticalPosition_GroupBox", "markInputsControl_GB", "COM_Port4_GB", "CAN_Adapter_Tabs",
                            "COM4_On_GNSS_Tab_GB", "DeviceType", "Device_Name", "magneticModel", "ppsControl_GB",
                            "groupBox_8", "GNSSReceiverModels_GroupBox"};
    const QStringList otherHidden{"STD_h_bar_DSB", "STD_h_bar_LB", "fixedDataRate_ChB", "IA_GyroThreshold_DSB",
                                  "receiverType_GB", "COM_Port5_GB", "dvlRefFrame_GB", "frqSynchrol_GB",
                                  "ExtGNSSReceiverProtocol_GB", "primaryAntennaPosition_GB", "pvMeasPoint_GB",
                                  "sensorsOutputAxes_ChB", "receiverInit_ChB", "algorithmType_CB",
                                  "differentialPressureSensor_GB", "receiverPorts_2_COM_RB", "IMU_sn_var_ChB",
                                  "hBarModeChangeAllowing_CB"};

    // Two tabs remain, yet the sensor stack keeps all seven pages: tabs and pages are trimmed
    // independently of each other.
    QTest::newRow("IMU") << int(ptIMU) << QStringList{"telvTab", "TriggersTab"} << kAllPages
                         << QStringList{"DeviceType", "markInputsControl_GB", "frqSynchrol_LB"}
                         << QStringList{"extInitAlignedData_LB", "extInitAlignedData_CB", "ppsControl_GB",
                                        "markOffset_LB", "markOffset_SB", "Device_NameLabel", "Device_Name",
                                        "MdecAuto_CB", "magneticModel", "CAN_Adapter_Tabs", "COM_Port4_GB",
                                        "COM_Port5_GB", "frqSynchrol_GB", "STD_h_bar_DSB", "fixedDataRate_ChB",
                                        "verticalPosition_GroupBox", "saveLastPosition_ChB"}
                         << 1 << "20.0" << 3 << false;
    // All tabs but the Ethernet one, and a single sensor page. Along with TELV this is a row that
    // keeps two tabs in both CAN tab widgets.
    QTest::newRow("INS") << int(ptINS)
                         << QStringList{"telvTab", "gnssReceiverTab", "airDataTab", "ExternalSensorTab", "CAN_COM_Tab",
                                        "TriggersTab"}
                         << QStringList{"page"}
                         << QStringList{"sensorsOutputAxes_ChB", "saveLastPosition_ChB", "primaryAntennaPosition_GB",
                                        "secondAntennaPosition_GB", "pvMeasPoint_GB", "receiverPorts_2_COM_RB",
                                        "receiverPorts_3_Ethernet_RB", "COM_Port4_GB", "CAN_Adapter_Tabs",
                                        "ExtGNSSReceiverProtocol_GB", "COM4_On_GNSS_Tab_GB", "STD_h_bar_DSB",
                                        "markInputsControl_GB", "GNSSReceiverModels_GroupBox"}
                         << QStringList{"kfWindEstim_GB", "gnssExtendedInfo_ChB", "COM_Port5_GB", "receiverInit_ChB",
                                        "algorithmType_CB", "frqSynchrol_GB", "differentialPressureSensor_GB",
                                        "receiverType_GB", "verticalPosition_GroupBox", "dvlRefFrame_GB",
                                        "fixedDataRate_ChB"}
                         << 2 << "20.0" << 3 << true;
    // The group differentialPressureSensor_GB stays visible while the combo box
    // differentialPressureSensor_CB is hidden, so the two have to be switched separately.
    QTest::newRow("Brevant") << int(ptBrevant)
                             << QStringList{"telvTab", "gnssReceiverTab", "airDataTab", "ExternalSensorTab",
                                            "TriggersTab"}
                             << QStringList{"Brevant"}
                             << QStringList{"differentialPressureSensor_GB", "airSpeed_GB", "t_air_offset_DSB",
                                            "primaryAntennaPosition_GB", "ExtGNSSReceiverProtocol_GB",
                                            "GNSS_corr_type_SBAS_RB", "useSBAS_CB", "groupBox_6", "NMEA_Set_GB"}
                             << QStringList{"markInputsControl_GB", "GNSSReceiverModels_GroupBox", "groupBox_8",
                                            "COM4_On_GNSS_Tab_GB", "PDP_Filter_ChB", "GNSS_corr_type_TerraStar_RB",
                                            "useTerraStar_CB", "GNSS_corr_type_DGPS_RB", "useDGPS_CB",
                                            "GNSS_COM3_bps_LB_2", "GNSS_COM3_bps_CB_2", "HDT_CB", "CAN_Adapter_Tabs",
                                            "receiverPorts_2_COM_RB", "secondAntennaPosition_GB", "kfWindEstim_GB",
                                            "gnssExtendedInfo_ChB", "differentialPressureSensor_CB",
                                            "receiverType_GB"}
                             << 1 << "20.0" << 3 << true;
    // Both shortened lists occur here: the PPS periods end at 6.0 instead of 20.0, and the
    // barometer box has two items instead of three.
    QTest::newRow("WS") << int(ptWS) << QStringList{"telvTab", "airDataTab", "CAN_COM_Tab", "TriggersTab"} << kAllPages
                        << QStringList{"STD_h_bar_DSB", "CAN_Adapter_Tabs", "ppsControl_GB", "regular_CAN_1_Message_ChB"}
                        << QStringList{"markInputsControl_GB", "COM_Port4_GB", "verticalPosition_GroupBox",
                                       "primaryAntennaPosition_GB", "COM_Port5_GB", "differentialPressureSensor_GB"}
                        << 1 << "6.0" << 2 << false;
    // The fullest layout. The empty `hidden` list makes the second visibility loop of the test do
    // nothing for this row.
    QTest::newRow("TELV") << int(ptTELV) << kAllTabs << kAllPages
                          << QStringList{"fixedDataRate_ChB", "IA_Thresholds_LB", "IA_GyroThreshold_DSB",
                                         "IA_MagThreshold_DSB", "receiverInit_ChB", "algorithmType_CB",
                                         "IMU_sn_var_ChB", "hBarModeChangeAllowing_CB", "dvlRefFrame_GB",
                                         "frqSynchrol_GB", "receiverType_GB", "COM_Port5_GB",
                                         "differentialPressureSensor_CB", "verticalPosition_GroupBox",
                                         "ExtGNSSReceiverProtocol_GB", "markInputsControl_GB", "kfWindEstim_GB",
                                         "secondAntennaPosition_GB", "gnssExtendedInfo_ChB", "COM4_On_GNSS_Tab_GB"}
                          << QStringList{} << 2 << "20.0" << 3 << true;
    // The PPS list is short but the barometer box keeps its three items, so neither list may be
    // derived from the other.
    QTest::newRow("Solvane") << int(ptSolvane)
                             << QStringList{"telvTab", "ExternalSensorTab", "CAN_COM_Tab", "TriggersTab"}
                             << QStringList{"Solvane"}
                             << QStringList{"algorithmType_LB", "algorithmType_CB", "COM_Port4_GB", "CAN_Adapter_Tabs"}
                             << QStringList{"DeviceTypeLabel", "DeviceType", "regular_CAN_1_Message_ChB",
                                            "markInputsControl_GB", "STD_h_bar_DSB", "COM_Port5_GB"}
                             << 1 << "6.0" << 3 << false;
    QTest::newRow("MRU") << int(ptMRU)
                         << QStringList{"telvTab", "airDataTab", "ExternalSensorTab", "CAN_COM_Tab", "TriggersTab"}
                         << QStringList{"MRU"} << QStringList{"STD_h_bar_DSB", "COM_Port4_GB", "ppsControl_GB"}
                         << QStringList{"markInputsControl_GB", "verticalPosition_GroupBox",
                                        "primaryAntennaPosition_GB", "COM_Port5_GB"}
                         << 1 << "6.0" << 2 << false;
    // The receiver tab stays without the hook, and COM4_On_GNSS_Tab_GB is hidden although the tab
    // is there.
    QTest::newRow("Pelmar") << int(ptPelmar)
                            << QStringList{"telvTab", "gnssReceiverTab", "CAN_COM_Tab", "TriggersTab"} << kAllPages
                            << QStringList{"primaryAntennaPosition_GB", "secondAntennaPosition_GB", "groupBox_8",
                                           "GNSSReceiverModels_GroupBox"}
                            << QStringList{"markInputsControl_GB", "COM4_On_GNSS_Tab_GB", "COM_Port4_GB",
                                           "gnssExtendedInfo_ChB", "STD_h_bar_DSB", "verticalPosition_GroupBox",
                                           "receiverPorts_2_COM_RB", "saveLastPosition_ChB"}
                            << 1 << "20.0" << 3 << false;
    QTest::newRow("Tessary") << int(ptTessary)
                             << QStringList{"telvTab", "airDataTab", "ExternalSensorTab", "CAN_COM_Tab", "TriggersTab"}
                             << QStringList{"Tessary"} << QStringList{"verticalPosition_GroupBox", "STD_h_bar_DSB"}
                             << QStringList{"markInputsControl_GB", "primaryAntennaPosition_GB", "COM_Port5_GB"}
                             << 1 << "6.0" << 2 << false;
    // COM_Port5_GB is expected visible in this row and in the TELV row; where the other rows name
    // it, it must be hidden.
    QTest::newRow("Ondrel") << int(ptOndrel)
                            << QStringList{"telvTab", "gnssReceiverTab", "airDataTab", "ExternalSensorTab",
                                           "CAN_COM_Tab", "TriggersTab"}
                            << QStringList{"Ondrel"}
                            << QStringList{"COM_Port5_GB", "receiverPorts_2_COM_RB", "verticalPosition_GroupBox",
                                           "saveLastPosition_ChB", "secondAntennaPosition_GB", "markInputsControl_GB"}
                            << QStringList{"COM4_On_GNSS_Tab_GB", "gnssExtendedInfo_ChB", "receiverType_GB"}
                            << 1 << "20.0" << 3 << false;
    // Codes of no known type keep every tab and page, as TELV does, but lose many widgets, one tab
    // in each CAN tab widget and the hook. The values 0 and 255 are the two ends of the stored
    // byte.
    QTest::newRow("0, other") << 0 << kAllTabs << kAllPages << other << otherHidden << 1 << "20.0" << 3 << false;
    QTest::newRow("255, other") << 255 << kAllTabs << kAllPages << other << otherHidden << 1 << "20.0" << 3 << false;
}

// Checks the dialog straight after construction, without showing it, against one row. The
// expectations that depend on a few types only are worked out from the type near the end instead
// of taking a column each.
void TstOptionsDevices::availability()
{
    QFETCH(int, type);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(int, canAdapters);
    QFETCH(QString, lastPeriod);
    QFETCH(int, baroItems);
    QFETCH(bool, tabHook);
    // Any program-type byte builds the dialog without a word.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Built after failOnWarning has been set, so a Qt warning raised during construction, for
    // instance by a connection to a signal that does not exist, fails the row.
    Fixture f(type);
    Ui_OptionsDevices &u = f.ui();

    QCOMPARE(pageNames(u.optionsDeviceTabs), tabs);
    // Taking tabs out can move the current index; the user must still start on the first tab that
    // is left.
    QCOMPARE(u.optionsDeviceTabs->currentIndex(), 0);
    QStringList kept;
    for (int i = 0; i < u.externalSensors_StackedWidget->count(); ++i)
        kept << u.externalSensors_StackedWidget->widget(i)->objectName();
    QCOMPARE(kept, pages);
    // The same for the sensor stack: with a single page kept it must be that page, otherwise the
    // first of all seven.
    QCOMPARE(u.externalSensors_StackedWidget->currentWidget()->objectName(), pages.first());
    // isHidden reports a widget's own state. isVisible would be false for everything here, as the
    // dialog has not been shown.
    for (const QString &name : shown) {
        // The search goes through the whole tree of children, so it also finds widgets on removed
        // tabs, which Qt leaves parented. The null test in the check makes a misspelt name fail
        // with that name instead of crashing.
        QWidget *w = f.dialog->findChild<QWidget *>(name);
        QVERIFY2(w && !w->isHidden(), qPrintable(name));
    }
    for (const QString &name : hidden) {
        QWidget *w = f.dialog->findChild<QWidget *>(name);
        QVERIFY2(w && w->isHidden(), qPrintable(name));
    }
    // One expected number serves both tab widgets, because they are trimmed together: two tabs
    // each for INS and TELV, one each in the other rows.
    QCOMPARE(u.CAN_Adapter_Tabs->count(), canAdapters);
    QCOMPARE(u.CAN_1_Adapter_Tabs->count(), canAdapters);
    // Together with the next check this shows that the list is shortened from its end: it starts
    // at 0.05 for every type and stops at either 20.0 or 6.0.
    QCOMPARE(u.ppsControlPeriod_CB->itemText(u.ppsControlPeriod_CB->count() - 1), lastPeriod);
    QCOMPARE(u.ppsControlPeriod_CB->itemText(0), QStringLiteral("0.05"));
    QCOMPARE(u.baroAltimeter_CB->count(), baroItems);
    if (baroItems == 2)
        QCOMPARE(itemsOf(u.baroAltimeter_CB), QStringList({"Disabled", "Primary altitude sensor"}));
    // Dropping the hook's connection tells whether there was one.
    QCOMPARE(QObject::disconnect(u.optionsDeviceTabs, &QTabWidget::currentChanged, f.dialog.get(),
                                 &OptionsDevices::processOptionsDeviceTabsCurrentChanged),
             tabHook);

    // Brevant gets shorter receiver lists: the first two of the eight SBAS choices, and three data
    // sets on port 2 instead of four.
    const bool brevant = type == ptBrevant;
    QCOMPARE(itemsOf(u.useSBAS_CB), brevant ? QStringList({"Disabled", "Auto SBAS"})
                                            : QStringList({"Disabled", "Auto SBAS", "Any SBAS", "WAAS", "EGNOS",
                                                           "MSAS", "GAGAN", "QZSS"}));
    QCOMPARE(u.GNSS_COM2_DataSet_CB->count(), brevant ? 3 : 4);
    // The switch is locked for these four types. It stays enabled for the rest, even for those
    // whose receiver tab has been taken out, such as IMU.
    QCOMPARE(u.gnssEnabled_ChB->isEnabled(), !(type == ptINS || brevant || type == ptPelmar || type == ptOndrel));
    // The spacer beside the background initialisation switch is collapsed for every type.
    QCOMPARE(u.receiverInitSpacer->sizeHint(), QSize(0, 0));
}

// TELV is the one editable row; INS stands for the known types and 200 for a code outside them.
void TstOptionsDevices::identityEditableForTelvOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("editable");
    QTest::newRow("TELV") << int(ptTELV) << true;
    QTest::newRow("INS") << int(ptINS) << false;
    QTest::newRow("other") << 200 << false;
}

// The combo box is locked by disabling it, the line edits by making them read-only, so each kind
// needs its own query.
void TstOptionsDevices::identityEditableForTelvOnly()
{
    QFETCH(int, type);
    QFETCH(bool, editable);
    Fixture f(type);
    Ui_OptionsDevices &u = f.ui();
    QCOMPARE(u.DeviceType->isEnabled(), editable);
    QCOMPARE(u.Device_Name->isReadOnly(), !editable);
    QCOMPARE(u.IDN->isReadOnly(), !editable);
    QCOMPARE(u.firmware->isReadOnly(), !editable);
}

// Removed tabs and pages are taken out, not deleted: their widgets live until the dialog goes.
void TstOptionsDevices::removedPagesStayAlive()
{
    // A QPointer becomes null when its object is destroyed. That lets the test tell a page that
    // was merely taken out from one that was deleted, which a raw pointer could not do.
    QPointer<QWidget> gnss, ethernet, mainPage, can2, receive, encoder;
    {
        // IMU loses the most tabs, so it offers a removed receiver tab, Ethernet tab and CAN tab
        // in one dialog.
        Fixture f(ptIMU);
        Ui_OptionsDevices &u = f.ui();
        gnss = u.gnssReceiverTab;
        ethernet = u.EthernetTab;
        encoder = u.encoderBasedOdometer_ChB;
        can2 = u.tab_2;
        receive = u.CAN_1_Adapter_ReceiveTab;
        // An index of -1 shows that the page has left the tab widget; the check that the pointers
        // are still set then shows that it was not deleted along the way.
        QCOMPARE(u.optionsDeviceTabs->indexOf(gnss), -1);
        QCOMPARE(u.CAN_Adapter_Tabs->indexOf(can2), -1);
        QVERIFY(gnss && ethernet && encoder && can2 && receive);
        // The removed tab still owns its children. Code that loads or stores by widget pointer can
        // therefore go on using them whatever the type.
        QVERIFY(u.gnssReceiverTab->isAncestorOf(u.useSBAS_CB));
        QCOMPARE(u.Fgps_SB->maximum(), 255);

        // IMU keeps all sensor pages, so a second dialog of type INS is needed to see a page leave
        // the stack.
        Fixture ins(ptINS);
        mainPage = ins.ui().main;
        QCOMPARE(ins.ui().externalSensors_StackedWidget->indexOf(mainPage), -1);
        QVERIFY(mainPage);
        QVERIFY(ins.ui().encoderBasedOdometer_ChB);
    }
    // Both dialogs are gone with the block. A pointer still set here would mean that a removed
    // page had lost its parent and leaked.
    QVERIFY(!gnss && !ethernet && !mainPage && !can2 && !receive && !encoder);
}

// Uses TELV, the type with the fullest layout, over a record in which nothing but the type byte
// was set.
void TstOptionsDevices::firstStates()
{
    Fixture f(ptTELV);
    Ui_OptionsDevices &u = f.ui();
    // Title bar and close button only (Qt adds the system menu the close button lives in).
    const Qt::WindowFlags flags = f.dialog->windowFlags();
    // The mask cuts the window type out of the flags, so the hint bits tested next do not disturb
    // the comparison.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint) && !flags.testFlag(Qt::WindowMinMaxButtonsHint)
            && !flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The dialog works on the kernel's own record and not on a copy. Anything it wrote too early
    // would reach the settings at once, which is what the closing tests below look for.
    QCOMPARE(f.dialog->record(), f.kernel.settings());
    // Just the placeholder: the model names are fetched from the receiver on request, not while
    // the dialog is built.
    QCOMPARE(itemsOf(u.GNSSModels_ComboBox), QStringList({"Choose model"}));
    QCOMPARE(u.useCAN_1_Transmit_CB->currentText(), QStringLiteral("Disabled"));
    QCOMPARE(u.useCAN_2_Transmit_CB->currentText(), QStringLiteral("Disabled"));
    // An empty record's PPS period 0 reads as "1.0".
    QCOMPARE(u.ppsControlPeriod_CB->currentText(), QStringLiteral("1.0"));
    // Every nested tab widget and the page stack must open on its first entry.
    QCOMPARE(u.CAN_Adapter_Tabs->currentIndex(), 0);
    QCOMPARE(u.CAN_1_Adapter_Tabs->currentIndex(), 0);
    QCOMPARE(u.CAN_2_Adapter_Tabs->currentIndex(), 0);
    QCOMPARE(u.externalSensors_StackedWidget->currentIndex(), 0);
    // Loading the record replaces the form's rates by the record's offer for the TELV edition.
    const QStringList telv{"4800",   "9600",   "14400",  "19200",  "38400",   "57600",   "115200", "230400",
                           "375000", "460800", "921600", "1000000", "1843200", "2000000", "3686400"};
    QCOMPARE(itemsOf(u.COM1_bps_CB), telv);
}

// The dotted but incomplete "10.0.0." counts as Acceptable, so the validator alone does not prove
// an address whole; the dialog checks that again on OK. The state is carried as int and compared
// as int.
void TstOptionsDevices::addressValidators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("whole address") << "192.168.10.255" << int(QValidator::Acceptable);
    QTest::newRow("octet being typed") << "10.0.0." << int(QValidator::Acceptable);
    QTest::newRow("octet 256") << "10.0.0.256" << int(QValidator::Invalid);
    QTest::newRow("five octets") << "1.2.3.4.5" << int(QValidator::Invalid);
    QTest::newRow("letters") << "a.b.c.d" << int(QValidator::Invalid);
}

// All six address edits get every row, so one that is left without a validator, or given a
// different one, fails under its own object name.
void TstOptionsDevices::addressValidators()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    Fixture f(ptTELV);
    Ui_OptionsDevices &u = f.ui();
    for (QLineEdit *e : {u.mb_USART1_IP_LE, u.mb_UART4_IP_LE, u.mb_UART8_IP_LE, u.mb_IMU_IP_LE, u.mb_IMU_mask_LE,
                         u.mb_IMU_gateway_LE}) {
        QVERIFY2(e->validator(), qPrintable(e->objectName()));
        // validate takes text and cursor position by reference and may alter both, so each edit
        // gets a fresh copy with the cursor at the end, where typing would leave it.
        QString t = text;
        int pos = t.size();
        QCOMPARE(int(e->validator()->validate(t, pos)), state);
    }
}

// Four types times three ways of closing gives twelve rows. Each way reaches the dialog along a
// different path: a button click, a key press and a direct close.
void TstOptionsDevices::closingWithoutOkKeepsTheRecord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("type");
    // The casts give the braced list a single element type, without which the loop could not
    // deduce one from enumerators mixed with 255.
    for (int type : {int(ptTELV), int(ptINS), int(ptSolvane), 255})
        for (const char *how : {"Cancel", "Escape", "close"})
            QTest::addRow("%s, type %d", how, type) << QString::fromLatin1(how) << type;
}

// A record of every byte value; whatever the widgets show, no byte of it moves.
void TstOptionsDevices::closingWithoutOkKeepsTheRecord()
{
    QFETCH(QString, how);
    QFETCH(int, type);
    // The shared Fixture is not used, because it builds the dialog in its constructor, before the
    // record could be filled.
    PKernel kernel;
    PParam *p = kernel.settings();
    auto *raw = reinterpret_cast<unsigned char *>(&p->image);
    // 37 is odd, so i * 37 + 11 modulo 256 runs through all 256 values before it repeats: 11, 48,
    // 85 and so on. The 3072 bytes hold twelve such rounds. The type byte has to be set after the
    // loop, which would overwrite it.
    for (int i = 0; i < int(sizeof p->image); ++i)
        raw[i] = static_cast<unsigned char>((i * 37 + 11) & 0xFF);
    p->setU8(ParamOffset::programType, quint8(type));
    QCOMPARE(int(sizeof p->image), 3072);
    // Taken before the dialog exists, so a byte changed by loading or by building would be noticed
    // too, not just one changed on closing.
    const QByteArray before = imageBytes(p);

    OptionsDevices dialog(&kernel);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Edits two widgets first; otherwise there would be nothing to discard, and a dialog that
    // stored on closing could still pass.
    dialog.form()->Period->setValue(123);
    dialog.form()->useSBAS_CB->setCurrentIndex(1);
    if (how == QLatin1String("Cancel"))
        QTest::mouseClick(dialog.form()->buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    // Exactly one finished signal with the result Rejected: the title bar's close has to end the
    // dialog in the same way as Cancel.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(imageBytes(p), before);
}

// Building and showing the dialog opens no link: the device hears nothing.
void TstOptionsDevices::buildingSendsNothing()
{
    DeviceHosts devices;
    // Filled in by the start call. Without this check a host that failed to start would also have
    // received no commands, and the test would pass for nothing.
    bool started = false;
    TestDeviceHost *host = devices.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY(started);
    PKernel kernel;
    // The kernel is pointed at a live host, so a command sent by mistake would arrive and be
    // recorded.
    useDevice(kernel, *host);
    kernel.settings()->setProgramType(ptTELV);
    {
        // The inner block destroys the dialog before the commands are counted, which brings its
        // teardown under the check as well.
        OptionsDevices dialog(&kernel);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Runs work queued while building and showing; the call after the block does the same for
        // what the destruction leaves queued.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QVERIFY(host->commands().isEmpty());
    devices.release();
}

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstOptionsDevices)
#include "tst_optionsdevices.moc"
