// The devices options dialog's rules without widgets: each hook of its hook table (a row of the
// binding table whose load or store is a rule of its own) and the reaction tables of the GNSS
// correction, the ports and CAN, run against a form of plain values.

#include "optionhookfixture.h"

#include "options/devicesoptionsbindings.h"
#include "options/devicesoptionshooks.h"
#include "options/devicesoptionsrules.h"
#include "params/pparam.h"
#include "params/programtypes.h"

#include <QtTest>

#include <iterator>
#include <memory>

namespace {

// A row holds the case name, the hook, the step to run, the parameters and the form before it,
// then the expected parameters, remembered values and log. In a form, @ gives an item index, # a
// number, = a text and [a|b] a list; * marks a box the user changed, ~ one taken out of the form
// and ! a disabled one. Example: a PPS width of #70000* stores 70000 in the long field and 65535,
// the ceiling of 16 bits, in the short one, while an unstarred box leaves both fields as they
// were.
const HookCase kHookCases[] = {
    // device tab
    {"vertical offset may be 0", "ptnvMinimum", "load", "", "", "", "", "ptnv min 0"},
    {"algorithm reaction", "algorithmType_CB", "after", "", "", "", "", "react algorithmType_CB"},
    {"firmware text", "firmware", "load", "firmware=V2.14 build 7", "", "", "", "firmware='V2.14 build 7'"},
    {"packet code remembered", "autoStartPacketCode", "load", "AutoStart=167", "", "", "packetCode=167", ""},
    {"CAN1 message-set line", "CAN_1_Bps_CB", "after", "", "", "", "", "react CAN_1_Bps_CB"},
    {"CAN2 message-set line", "CAN_2_Bps_CB", "after", "", "", "", "", "react CAN_2_Bps_CB"},
    {"vertical position permission", "hBarModeChangeAllowing_CB", "after", "", "", "", "",
     "react hBarModeChangeAllowing_CB"},
    {"second antenna set", "secondAntennaPosition_GB", "load", "Ant_baseline_set=1", "", "", "",
     "antenasBaselineOrientation_GB:off; secondAntennaPosition_GB:on"},
    {"baseline orientation Tessary", "secondAntennaPosition_GB_Tessary", "load", "Ant_baseline_set=0", "", "", "",
     "antenasBaselineOrientation_GB_Tessary:on; secondAntennaPosition_GB_Tessary:off"},
    // GNSS receiver tab
    {"receiver information", "GNSSInfo_LB", "load", "", "", "", "", "react GNSSInfo_LB"},
    {"port 2 Ethernet by bit 0", "receiverPorts_2_Ethernet_RB", "load", "Receiver_ports_23=241", "", "", "",
     "receiverPorts_2_Ethernet_RB:on; react receiverPorts_2_Ethernet_RB"},
    {"port 2 COM", "receiverPorts_2_Ethernet_RB", "load", "Receiver_ports_23=2", "", "", "",
     "receiverPorts_2_COM_RB:on; react receiverPorts_2_COM_RB"},
    {"port 3 Ethernet by bit 1", "receiverPorts_3_Ethernet_RB", "load", "Receiver_ports_23=2", "", "", "",
     "receiverPorts_3_Ethernet_RB:on"},
    {"port 3 COM", "receiverPorts_3_Ethernet_RB", "load", "Receiver_ports_23=1", "", "", "", "receiverPorts_3_COM_RB:on"},
    // The high bits are the device's and go: the byte holds the two interfaces only.
    {"ports byte written whole", "receiverPorts_2_Ethernet_RB", "store", "Receiver_ports_23=242",
     "receiverPorts_2_Ethernet_RB:on*;receiverPorts_3_Ethernet_RB:off", "Receiver_ports_23=1", "", ""},
    {"ports byte from port 3", "receiverPorts_3_Ethernet_RB", "store", "Receiver_ports_23=0",
     "receiverPorts_2_Ethernet_RB:on;receiverPorts_3_Ethernet_RB:on*", "Receiver_ports_23=3", "", ""},
    {"ports untouched", "receiverPorts_3_Ethernet_RB", "store", "Receiver_ports_23=242",
     "receiverPorts_2_Ethernet_RB:on;receiverPorts_3_Ethernet_RB:on", "Receiver_ports_23=242", "", ""},
    {"receiver type remembered", "receiverType_CB", "after", "", "receiverType_CB=Ublox", "", "receiverType=5", ""},
    {"port 2 data set reaction", "GNSS_COM2_DataSet_CB", "after", "", "", "", "", "react GNSS_COM2_DataSet_CB"},
    {"NMEA GGA and RMC", "NMEA_logs_COM2", "store", "NMEA_logs_COM2=4", "GGA_CB:on*;RMC_CB:on", "NMEA_logs_COM2=5", "", ""},
    {"NMEA none takes GGA VTG ZDA", "NMEA_logs_COM2", "store", "NMEA_logs_COM2=4", "GSA_CB:off*", "NMEA_logs_COM2=25",
     "", ""},
    {"NMEA set disabled", "NMEA_logs_COM2", "store", "NMEA_logs_COM2=4", "GGA_CB:on*;NMEA_Set_GB!", "NMEA_logs_COM2=0",
     "", ""},
    {"NMEA by data set", "NMEA_logs_COM2", "store", "NMEA_logs_COM2=4", "GNSS_COM2_DataSet_CB@2*;HDT_CB:on",
     "NMEA_logs_COM2=32", "", ""},
    {"NMEA untouched", "NMEA_logs_COM2", "store", "NMEA_logs_COM2=4", "GGA_CB:on", "NMEA_logs_COM2=4", "", ""},
    {"port 2 rate No clears the set", "GNSS_COM2_DataRate_CB", "load", "", "GNSS_COM2_DataRate_CB@0", "", "",
     "load GNSS_COM2_DataRate_CB; GNSS_COM2_DataSet_CB@0"},
    {"port 2 rate kept", "GNSS_COM2_DataRate_CB", "load", "", "GNSS_COM2_DataRate_CB@3", "", "",
     "load GNSS_COM2_DataRate_CB"},
    {"DGPS in DGPS mode", "useDGPS_CB", "store", "GNSS_corr_format=0", "GNSS_corr_type_DGPS_RB:on*;useDGPS_CB@1",
     "GNSS_corr_format=1", "", ""},
    {"SBAS in SBAS mode", "useSBAS_CB", "store", "SBAScontrol=0", "GNSS_corr_type_SBAS_RB:on;useSBAS_CB@2*",
     "SBAScontrol=2", "", ""},
    {"SBAS unused in DGPS mode", "useSBAS_CB", "store", "SBAScontrol=3", "GNSS_corr_type_DGPS_RB:on*;useSBAS_CB@2",
     "SBAScontrol=0", "", ""},
    {"TerraStar in auto mode", "useTerraStar_CB", "store", "TerraStarType=0",
     "GNSS_corr_type_AUTO_RB:on*;useTerraStar_CB@1", "TerraStarType=1", "", ""},
    {"correction untouched", "useSBAS_CB", "store", "SBAScontrol=3", "GNSS_corr_type_NO_RB:on;useSBAS_CB@0",
     "SBAScontrol=3", "", ""},
    {"extended information", "gnssExtendedInfo_ChB", "load", "ext_info=1", "", "", "", "gnssExtendedInfo_ChB:on"},
    {"extended information other byte", "gnssExtendedInfo_ChB", "load", "ext_info=2", "", "", "", "gnssExtendedInfo_ChB:off"},
    // triggers
    {"PPS switch reaction", "ppsSwitch_CB", "after", "", "", "", "", "react ppsSwitch_CB"},
    {"PPS period 0 shows 1.0", "ppsControlPeriod_CB", "load", "PPS_period=0", "ppsControlPeriod_CB[0.5|1.0|2.0]", "", "",
     "ppsControlPeriod_CB@1"},
    {"PPS period 2 is item 1", "ppsControlPeriod_CB", "load", "PPS_period=2", "ppsControlPeriod_CB[0.5|1.0|2.0]", "", "",
     "ppsControlPeriod_CB@1"},
    {"PPS period past the list", "ppsControlPeriod_CB", "load", "PPS_period=9", "ppsControlPeriod_CB[0.5|1.0|2.0]", "",
     "", "ppsControlPeriod_CB@2"},
    {"PPS width long wins", "ppsControlPulseWidth_SB", "load", "PPS_pulse_width_long=70000;PPS_pulse_width=500", "", "",
     "", "ppsControlPulseWidth_SB#70000"},
    {"PPS width short when long 0", "ppsControlPulseWidth_SB", "load", "PPS_pulse_width_long=0;PPS_pulse_width=500", "",
     "", "", "ppsControlPulseWidth_SB#500"},
    {"PPS width into both", "ppsControlPulseWidth_SB", "store", "PPS_pulse_width_long=0;PPS_pulse_width=500",
     "ppsControlPulseWidth_SB#70000*", "PPS_pulse_width_long=70000;PPS_pulse_width=65535", "", ""},
    {"PPS width untouched", "ppsControlPulseWidth_SB", "store", "PPS_pulse_width_long=0;PPS_pulse_width=500",
     "ppsControlPulseWidth_SB#500", "PPS_pulse_width_long=0;PPS_pulse_width=500", "", ""},
    // port 3
    {"port 3 baud 0 shows 115200 twice", "GNSS_COM3_bps_CB", "load", "GNSS_COM3_bps=0", "", "", "",
     "fill GNSS_COM3_bps_CB '115200'; fill GNSS_COM3_bps_CB_2 '115200'"},
    {"port 3 baud 3", "GNSS_COM3_bps_CB", "load", "GNSS_COM3_bps=3", "", "", "",
     "fill GNSS_COM3_bps_CB '38400'; fill GNSS_COM3_bps_CB_2 '38400'"},
    {"port 3 data set reaction", "GNSS_COM3_DataSet_CB", "after", "", "", "", "", "react GNSS_COM3_DataSet_CB"},
    {"port 3 gives raw way", "port3Rule", "store", "GNSS_COM3_data_set=1;GNSS_COM2_data_set=1",
     "", "GNSS_COM3_data_set=0;GNSS_COM2_data_set=1", "", ""},
    {"port 3 keeps GPRMC", "port3Rule", "store", "GNSS_COM3_data_set=2;GNSS_COM2_data_set=1", "",
     "GNSS_COM3_data_set=2", "", ""},
    {"port 3 rate then reaction", "GNSS_COM3_DataRate_CB", "load", "", "", "", "",
     "load GNSS_COM3_DataRate_CB; react GNSS_COM3_DataRate_CB"},
    {"port 2 rate needs a set", "portFixes", "load", "",
     "GNSS_COM2_DataSet_CB[No|Raw|NMEA Set]; GNSS_COM2_DataSet_CB@0; GNSS_COM2_DataRate_CB=1 Hz;"
     "GNSS_COM3_DataSet_CB=No; GNSS_COM3_DataRate_CB=No",
     "", "", "GNSS_COM2_DataSet_CB@1"},
    {"port 3 rate needs a set", "portFixes", "load", "",
     "GNSS_COM2_DataSet_CB=Raw; GNSS_COM2_DataRate_CB=No; GNSS_COM3_DataSet_CB=No; GNSS_COM3_DataRate_CB=5 Hz", "", "",
     "GNSS_COM3_DataSet_CB@2"},
    // external sensors
    {"external protocol", "ExtGNSS_Protocol_CB", "after", "", "", "", "", "react ExtGNSS_Protocol_CB"},
    {"external protocol INS", "ExtGNSS_Protocol_CB_INS", "after", "", "", "", "", "react ExtGNSS_Protocol_CB_INS"},
    {"external protocol Tessary", "ExtGNSS_Protocol_CB_Tessary", "after", "", "", "", "",
     "react ExtGNSS_Protocol_CB_Tessary"},
    {"external protocol Ondrel", "ExtGNSS_Protocol_CB_Ondrel", "after", "", "", "", "", "react ExtGNSS_Protocol_CB_Ondrel"},
    {"external baud 0 shows 115200", "ExtGNSS_COM_bps_CB", "load", "Ext_GNSS_COM_bps=0",
     "ExtGNSS_COM_bps_CB[9600|115200|230400]", "", "", "ExtGNSS_COM_bps_CB@1"},
    {"external baud past the list", "ExtGNSS_COM_bps_CB_INS", "load", "Ext_GNSS_COM_bps=9",
     "ExtGNSS_COM_bps_CB_INS[9600|115200|230400]", "", "", "ExtGNSS_COM_bps_CB_INS@2"},
    {"external baud 1 is item 0", "ExtGNSS_COM_bps_CB_Tessary", "load", "Ext_GNSS_COM_bps=1",
     "ExtGNSS_COM_bps_CB_Tessary[9600|115200|230400]", "", "", "ExtGNSS_COM_bps_CB_Tessary@0"},
    {"external baud shown stores", "ExtGNSS_COM_bps_CB_Ondrel", "store", "Ext_GNSS_COM_bps=0", "ExtGNSS_COM_bps_CB_Ondrel@1",
     "Ext_GNSS_COM_bps=2", "", ""},
    {"external baud taken out keeps", "ExtGNSS_COM_bps_CB", "store", "Ext_GNSS_COM_bps=0", "ExtGNSS_COM_bps_CB@1~",
     "Ext_GNSS_COM_bps=0", "", ""},
    {"external baud changed stores", "ExtGNSS_COM_bps_CB", "store", "Ext_GNSS_COM_bps=0", "ExtGNSS_COM_bps_CB@2*~",
     "Ext_GNSS_COM_bps=3", "", ""},
    // CAN
    {"CAN1 transmit reaction", "useCAN_1_Transmit_CB", "after", "", "", "", "", "react useCAN_1_Transmit_CB"},
    {"signal 1 type reaction", "CAN_Sig1_MesType_CB", "after", "", "", "", "", "react CAN_Sig1_MesType_CB"},
    {"signal 1 data reaction", "CAN_Sig1_DataType_CB", "after", "", "", "", "", "react CAN_Sig1_DataType_CB"},
    {"signal 2 type reaction", "CAN_Sig2_MesType_CB", "after", "", "", "", "", "react CAN_Sig2_MesType_CB"},
    {"signal 3 type reaction", "CAN_Sig3_MesType_CB", "after", "", "", "", "", "react CAN_Sig3_MesType_CB"},
    {"signals 2 and 3 follow", "adjustCanSignals", "load", "", "", "", "", "react adjustCanSignals"},
    {"CAN2 transmit reaction", "useCAN_2_Transmit_CB", "after", "", "", "", "", "react useCAN_2_Transmit_CB"},
    // COM4, the odometer, COM5
    {"COM4 GPRMC on the GNSS page", "ODOM_COM4_enabled_CB", "after", "ODOM_COM4_enabled=2",
     "ODOM_COM4_enabled_CB=GPRMC output", "", "com4Mode=2", "react ODOM_COM4_enabled_CB; COM4_On_GNSS_Tab_GB:on"},
    {"COM4 odometer off the GNSS page", "ODOM_COM4_enabled_CB", "after", "ODOM_COM4_enabled=1",
     "ODOM_COM4_enabled_CB=OBDII odometer", "", "com4Mode=1", "react ODOM_COM4_enabled_CB; COM4_On_GNSS_Tab_GB:off"},
    {"COM4 HEHDT leaves the copy", "ODOM_COM4_enabled_CB", "after", "ODOM_COM4_enabled=4",
     "ODOM_COM4_enabled_CB=HEHDT output", "", "com4Mode=4", "react ODOM_COM4_enabled_CB"},
    {"COM4 rate list", "ODOM_COM4_DataRate_CB", "load", "", "", "", "", "react loadCom4DataRate"},
    {"COM4 rate stored", "ODOM_COM4_DataRate_CB", "store", "ODOM_COM4_data_rate=0",
     "ODOM_COM4_enabled_CB=GPRMC output; ODOM_COM4_DataRate_CB=10 Hz*", "ODOM_COM4_data_rate=4", "", ""},
    {"COM1 copy rate 7", "ODOM_COM4_DataRate_CB", "store", "ODOM_COM4_data_rate=0",
     "ODOM_COM4_enabled_CB=COM1 duplicated data*; ODOM_COM4_DataRate_CB=COM1 data rate", "ODOM_COM4_data_rate=7", "", ""},
    {"NMEA input keeps the rate", "ODOM_COM4_DataRate_CB", "store", "ODOM_COM4_data_rate=11",
     "ODOM_COM4_enabled_CB=NMEA input*; ODOM_COM4_DataRate_CB=1 Hz*", "ODOM_COM4_data_rate=11", "", ""},
    {"COM4 rate untouched", "ODOM_COM4_DataRate_CB", "store", "ODOM_COM4_data_rate=11",
     "ODOM_COM4_enabled_CB=GPRMC output; ODOM_COM4_DataRate_CB=1 Hz", "ODOM_COM4_data_rate=11", "", ""},
    {"COM4 speed list", "ODOM_COM4_bps_CB", "load", "", "", "", "", "react loadCom4Baud"},
    {"COM4 speed stored", "ODOM_COM4_bps_CB", "store", "ODOM_COM4_bps=0",
     "ODOM_COM4_enabled_CB=GPRMC output; ODOM_COM4_bps_CB=38400*", "ODOM_COM4_bps=5", "", ""},
    {"COM1 copy takes COM1's speed", "ODOM_COM4_bps_CB", "store", "ODOM_COM4_bps=0",
     "ODOM_COM4_enabled_CB=COM1 duplicated data; COM1_bps_CB=230400*; ODOM_COM4_bps_CB=9600", "ODOM_COM4_bps=8", "", ""},
    {"COM4 off keeps the speed", "ODOM_COM4_bps_CB", "store", "ODOM_COM4_bps=3",
     "ODOM_COM4_enabled_CB=Disabled*; ODOM_COM4_bps_CB=9600*", "ODOM_COM4_bps=3", "", ""},
    {"encoder odometer", "encoderBasedOdometer_ChB", "store", "Odometer_type=0", "encoderBasedOdometer_ChB:on*",
     "Odometer_type=2", "", ""},
    {"COM4 odometer", "encoderBasedOdometer_ChB_INS", "store", "Odometer_type=2",
     "encoderBasedOdometer_ChB_INS:off*; ODOM_COM4_enabled_CB=OBDII odometer", "Odometer_type=1", "", ""},
    {"CAN speed odometer", "encoderBasedOdometer_ChB", "store", "Odometer_type=0",
     "CAN_Sig1_DataType_CB=Vel. [km/h]*", "Odometer_type=3", "", ""},
    {"odometer untouched", "encoderBasedOdometer_ChB", "store", "Odometer_type=2", "", "Odometer_type=2", "", ""},
    {"COM5 beside an output mode", "COM5_Data_ChB", "load", "COM5_data=1", "ODOM_COM4_enabled_CB=HEHDT output", "", "",
     "COM5_Data_ChB:on; COM_Port5_GB enabled; COM_Port5_bps_GB shown"},
    {"COM5 beside an input mode", "COM5_Data_ChB", "load", "COM5_data=1", "ODOM_COM4_enabled_CB=NMEA input", "", "",
     "COM_Port5_GB disabled; COM_Port5_bps_GB hidden"},
    {"receiver lists last", "receiverTypeFinal", "load", "", "", "", "", "react receiverTypeFinal"},
    // Ethernet
    {"module switch reaction", "mb_Ethernet_ini_CB", "after", "", "", "", "", "react mb_Ethernet_ini_CB"},
    {"module status", "mb_Ethernet_status_LB", "load", "mb_Ethernet_status=1", "", "", "",
     "mb_Ethernet_status_LB='Status: <i>Successful initialization.</i>'"},
    {"settings by IP reaction", "mb_IMU_SettingsIP_ChB", "after", "", "", "", "", "react mb_IMU_SettingsIP_ChB"},
};

} // namespace

// The hook rows go through the fixture with the dialog's hook and binding tables, while the
// correction, port and CAN rows call DevicesOptionsRules directly on a FakeOptionForm and compare
// its log. Qt Test runs the slots in the order declared here and finds a test's data by the same
// name plus _data, so both names of a pair must change together. The direct tests build their form
// inside the test function, which runs once per row, so no log or box state passes from one row to
// the next.
class TstDevicesOptionsRules : public QObject
{
    Q_OBJECT

private slots:
    void hooksCompleteBindingRows();
    void everyHookHasACase();
    void hooks_data();
    void hooks();
    void correctionModes_data();
    void correctionModes();
    void ports_data();
    void ports();
    void can_data();
    void can();
};

// Both tables come from the functions the dialog's code provides, not from copies, so a change to
// a hook or to a binding row reaches this check without an edit here.
void TstDevicesOptionsRules::hooksCompleteBindingRows()
{
    checkHooksCompleteRows(devicesOptionsHooks(), devicesOptionsBindings());
}

// A hook added to the dialog needs a row in kHookCases that names it in the second column; this
// test is what ties the two together.
void TstDevicesOptionsRules::everyHookHasACase()
{
    // The array becomes a bare pointer when it is passed, so its length goes along as an argument.
    // std::size reads it from the array type and follows added rows by itself.
    checkEveryHookHasACase(devicesOptionsHooks(), kHookCases, int(std::size(kHookCases)));
}

// A data row carries just the index of its case. The case stays in the static table, and its name
// becomes the row's name, so a failure is reported under words such as "port 2 COM" and one case
// can be run alone from the command line.
void TstDevicesOptionsRules::hooks_data()
{
    // QFETCH in hooks() looks this column up by name and type at run time, so a rename here must
    // be made there too; the compiler does not catch a mismatch.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kHookCases)); ++i)
        QTest::newRow(kHookCases[i].name) << i;
}

// Runs for one row of hooks_data() at a time, so a failing case does not stop the ones after it.
void TstDevicesOptionsRules::hooks()
{
    QFETCH(int, index);
    // The cases run as ptTELV, the INS, Tessary and Ondrel hooks included. A rule that depends on
    // the program type is therefore seen here from that one type; the port 2 rule is also tried
    // with ptBrevant in ports().
    runHookCase(devicesOptionsHooks(), devicesOptionsBindings(), ptTELV, kHookCases[index]);
}

// The logs fix the order as well as the outcome: SBAS first, then TerraStar, then DGPS, with a
// reset to item 0 directly after the disabling it belongs to. Reordering the rule's steps fails
// these rows even if the form ends up the same.
void TstDevicesOptionsRules::correctionModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("log");
    // A disabled SBAS or TerraStar input goes back to its first item; the DGPS format stays.
    QTest::newRow("none") << 0
                          << "useSBAS_CB disabled; useSBAS_CB@0; useTerraStar_CB disabled; useTerraStar_CB@0; "
                             "useDGPS_CB disabled";
    // Mode 1 opens all three inputs and changes no selection, so the log has no @ entry.
    QTest::newRow("auto") << 1 << "useSBAS_CB enabled; useTerraStar_CB enabled; useDGPS_CB enabled";
    // TerraStar alone goes back to item 0 here. SBAS stays open and keeps its item, and DGPS is
    // disabled without a reset.
    QTest::newRow("SBAS") << 2 << "useSBAS_CB enabled; useTerraStar_CB disabled; useTerraStar_CB@0; useDGPS_CB disabled";
    // SBAS and TerraStar are handled just as in mode 0; the two rows differ in the last entry,
    // where DGPS is enabled instead of disabled.
    QTest::newRow("DGPS") << 3 << "useSBAS_CB disabled; useSBAS_CB@0; useTerraStar_CB disabled; useTerraStar_CB@0; "
                                  "useDGPS_CB enabled";
    // The counterpart of the SBAS row: now SBAS is closed and reset while TerraStar keeps whatever
    // item it has.
    QTest::newRow("TerraStar") << 4 << "useSBAS_CB disabled; useSBAS_CB@0; useTerraStar_CB enabled; useDGPS_CB disabled";
    // A number past the last mode, 4, must leave the form alone. The empty log means that no box
    // was enabled, disabled or reset on the way.
    QTest::newRow("unknown mode") << 5 << "";
}

// The mode comes in as an argument and not from the radio buttons, so the form can start empty and
// the log shows what the rule did with that number.
void TstDevicesOptionsRules::correctionModes()
{
    QFETCH(int, mode);
    QFETCH(QString, log);
    FakeOptionForm f;
    DevicesOptionsRules::correctionMode(f, mode);
    // The whole text is compared, so an extra step fails the row just as a missing one does.
    QCOMPARE(f.logText(), log);
}

// The rule column picks the function that ports() calls, index is its argument, form is the state
// before the call and log the expected steps. The two port 3 data set rows carry an index of 0 as
// a filler, because that rule is given the item's text instead.
void TstDevicesOptionsRules::ports_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("log");
    // No is item 0 and 1 Hz is item 1, so @0 in a log means the rate was switched off and @1 that
    // it was raised to the first real rate. The rows append the item they start from.
    const QString rate2 = QStringLiteral("GNSS_COM2_DataRate_CB[No|1 Hz|2 Hz]");
    // The rate starts at item 2, 2 Hz, and ends at No because there is no data to send. The rate
    // list itself stays enabled; what closes is the speed and the NMEA group.
    QTest::newRow("port 2 no set") << "port2" << 0 << rate2 + ";GNSS_COM2_DataRate_CB@2"
                                   << "GNSS_COM2_DataRate_LB enabled; GNSS_COM2_DataRate_CB enabled; "
                                      "GNSS_COM2_bps_CB disabled; GNSS_COM2_bps_LB disabled; NMEA_Set_GB disabled; "
                                      "GNSS_COM2_DataRate_CB@0";
    // Raw data does not go with rate No, so item 0 is moved to item 1, 1 Hz. The move comes last,
    // after the boxes have been enabled or disabled.
    QTest::newRow("port 2 raw needs a rate") << "port2" << 1 << rate2 + ";GNSS_COM2_DataRate_CB@0"
                                             << "GNSS_COM2_DataRate_LB enabled; GNSS_COM2_DataRate_CB enabled; "
                                                "GNSS_COM2_bps_CB enabled; GNSS_COM2_bps_LB enabled; "
                                                "NMEA_Set_GB disabled; GNSS_COM2_DataRate_CB@1";
    // With the NMEA set chosen the rate list is closed but not reset: it starts at item 2 and the
    // log has no @ entry. This is the one port 2 row that opens the NMEA group.
    QTest::newRow("port 2 NMEA set") << "port2" << 2 << rate2 + ";GNSS_COM2_DataRate_CB@2"
                                     << "GNSS_COM2_DataRate_LB disabled; GNSS_COM2_DataRate_CB disabled; "
                                        "GNSS_COM2_bps_CB enabled; GNSS_COM2_bps_LB enabled; NMEA_Set_GB enabled";
    // The same data set as in the raw row, but for ptBrevant the two bps entries are absent: the
    // rule leaves the speed boxes as they are. The rate is already 1 Hz, so no @1 follows either.
    QTest::newRow("port 2 Brevant keeps speed") << "port2 Brevant" << 1 << rate2 + ";GNSS_COM2_DataRate_CB@1"
                                                << "GNSS_COM2_DataRate_LB enabled; GNSS_COM2_DataRate_CB enabled; "
                                                   "NMEA_Set_GB disabled";
    // The link in the other direction: choosing rate No takes the data set back to item 0.
    // Together with the raw row, this keeps the two boxes in agreement whichever of them the user
    // changes.
    QTest::newRow("port 2 rate No") << "port2 rate" << 0 << "" << "GNSS_COM2_DataSet_CB@0";
    // A real rate leaves the data set alone, even if none is chosen. Filling in a missing data set
    // belongs to the portFixes hook, whose load case expects GNSS_COM2_DataSet_CB@1.
    QTest::newRow("port 2 rate 1 Hz") << "port2 rate" << 1 << "" << "";
    // The items stand in the same order as for port 2, so @0 and @1 mean the same in the port 3
    // logs.
    const QString rate3 = QStringLiteral("GNSS_COM3_DataRate_CB[No|1 Hz|2 Hz]");
    // Unlike port 2, choosing No here disables the rate list too. It then goes from item 2 to No,
    // so a closed list does not go on showing a rate.
    QTest::newRow("port 3 No") << "port3 No" << 0 << rate3 + ";GNSS_COM3_DataRate_CB@2"
                               << "GNSS_COM3_DataRate_LB disabled; GNSS_COM3_DataRate_CB disabled; "
                                  "GNSS_COM3_bps_CB disabled; GNSS_COM3_bps_LB disabled; GNSS_COM3_DataRate_CB@0";
    // The reverse of the row above: the four boxes open, and rate No is raised to item 1 because
    // GPRMC needs a rate.
    QTest::newRow("port 3 GPRMC") << "port3 GPRMC" << 0 << rate3 + ";GNSS_COM3_DataRate_CB@0"
                                  << "GNSS_COM3_DataRate_LB enabled; GNSS_COM3_DataRate_CB enabled; "
                                     "GNSS_COM3_bps_CB enabled; GNSS_COM3_bps_LB enabled; GNSS_COM3_DataRate_CB@1";
    // While port 3 sends, it cannot take corrections in, so the auto and DGPS modes are closed
    // along with the second pair of speed boxes, and the first pair opens. Index 2 stands for a
    // running rate.
    QTest::newRow("port 3 sending") << "port3 rate" << 2 << ""
                                    << "GNSS_COM3_bps_LB enabled; GNSS_COM3_bps_CB enabled; "
                                       "GNSS_corr_type_AUTO_RB disabled; GNSS_corr_type_DGPS_RB disabled; "
                                       "GNSS_COM3_bps_LB_2 disabled; GNSS_COM3_bps_CB_2 disabled";
    // Rate No turns round all six entries of the sending row. In both rows one pair of speed boxes
    // is open and the other closed, so the port's speed is set in one place at a time.
    QTest::newRow("port 3 silent takes correction") << "port3 rate" << 0 << ""
                                                    << "GNSS_COM3_bps_LB disabled; GNSS_COM3_bps_CB disabled; "
                                                       "GNSS_corr_type_AUTO_RB enabled; GNSS_corr_type_DGPS_RB enabled; "
                                                       "GNSS_COM3_bps_LB_2 enabled; GNSS_COM3_bps_CB_2 enabled";
}

// One function serves five rules, so the rows can share their columns and the comparison at the
// end. The form text is parsed before the call, and the log is expected to hold the rule's steps
// alone, not the setting up of the form.
void TstDevicesOptionsRules::ports()
{
    QFETCH(QString, rule);
    QFETCH(int, index);
    QFETCH(QString, form);
    QFETCH(QString, log);
    FakeOptionForm f(form);
    // The names must match the rule column letter for letter. What is not matched falls through to
    // port3Rate, the branch meant for "port3 rate", so a row for a new rule needs a branch of its
    // own before the last else.
    if (rule == QLatin1String("port2"))
        DevicesOptionsRules::port2DataSet(f, index, ptTELV);
    else if (rule == QLatin1String("port2 Brevant"))
        DevicesOptionsRules::port2DataSet(f, index, ptBrevant);
    else if (rule == QLatin1String("port2 rate"))
        DevicesOptionsRules::port2Rate(f, index);
    else if (rule == QLatin1String("port3 No"))
        DevicesOptionsRules::port3DataSet(f, QStringLiteral("No"));
    else if (rule == QLatin1String("port3 GPRMC"))
        DevicesOptionsRules::port3DataSet(f, QStringLiteral("GPRMC"));
    else
        DevicesOptionsRules::port3Rate(f, index);
    QCOMPARE(f.logText(), log);
}

// which is the CAN channel in a transmit row and the signal number in a signal row; value is the
// item chosen in the box the rule reacts to. Item 1 is 2.0A and item 2 is 2.0B, and the two allow
// different identifier ranges.
void TstDevicesOptionsRules::can_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("log");
    // COM4 starts at item 2, GPRMC output, so that a rule which takes the port away has something
    // to reset. The reset shows as @0 in the log, and a missing @0 means that COM4 was left
    // running.
    const QString com4 = QStringLiteral("ODOM_COM4_enabled_CB[Disabled|OBDII odometer|GPRMC output];ODOM_COM4_enabled_CB@2");
    // Item 2 opens all three identifier parts and the message choices, and gives the device
    // identifier a ceiling of 0xff. The COM4 reset comes from CAN1: the CAN2 row starts from the
    // same COM4 state and expects none.
    QTest::newRow("CAN1 2.0B takes COM4") << "transmit" << 1 << 2 << com4
                                          << "CAN_1_Priority_EDP_DP_LB enabled; CAN_1_Priority_EDP_DP_HSB enabled; "
                                             "CAN_1_PDU_Format_LB enabled; CAN_1_PDU_Format_HSB enabled; "
                                             "CAN_1_DeviceIdentifier_LB enabled; CAN_1_DeviceIdentifier_HSB enabled; "
                                             "regular_CAN_1_Message_ChB enabled; CAN_1_MessageSet_GB enabled; "
                                             "ODOM_COM4_enabled_CB@0; CAN_1_DeviceIdentifier_HSB max 0xff";
    // Item 1 closes the priority and PDU format parts and lowers the device identifier's ceiling
    // to 0x7f. The message set group is expected closed in this row, where the regular message box
    // starts checked, and COM4 keeps its item 2.
    QTest::newRow("CAN2 2.0A regular message") << "transmit" << 2 << 1 << com4 + ";regular_CAN_2_Message_ChB:on"
                                               << "CAN_2_Priority_EDP_DP_LB disabled; CAN_2_Priority_EDP_DP_HSB disabled; "
                                                  "CAN_2_PDU_Format_LB disabled; CAN_2_PDU_Format_HSB disabled; "
                                                  "CAN_2_DeviceIdentifier_LB enabled; CAN_2_DeviceIdentifier_HSB enabled; "
                                                  "regular_CAN_2_Message_ChB enabled; CAN_2_MessageSet_GB disabled; "
                                                  "CAN_2_DeviceIdentifier_HSB max 0x7f";
    // With an item the rule does not know, no box is opened or closed and COM4 is not reset, but
    // the ceiling is still set, to 0x7f. The 0xff is thus tied to 2.0B and the lower limit covers
    // the rest.
    QTest::newRow("CAN1 unknown mode") << "transmit" << 1 << 7 << com4 << "CAN_1_DeviceIdentifier_HSB max 0x7f";
    // A 2.0B identifier has 29 bits, hence the ceiling 0x1fffffff. Signal 1 also takes the port
    // from COM4, and because it has a data type, item 1, the message types of signals 2 and 3
    // become available before its own fields are opened.
    QTest::newRow("signal 1 2.0B") << "signal" << 1 << 2
                                   << com4 + ";CAN_Sig1_MesType_CB@2;CAN_Sig1_DataType_CB@1"
                                   << "ODOM_COM4_enabled_CB@0; CAN_Sig2_MesType_CB enabled; CAN_Sig3_MesType_CB enabled; "
                                      "CAN_Sig1_MesID_HSB enabled; CAN_Sig1_MesID_HSB max 0x1fffffff; "
                                      "CAN_Sig1_DataType_CB enabled; CAN_Sig1_StartBit_SB enabled; "
                                      "CAN_Sig1_LenghtBit_SB enabled; CAN_Sig1_ByteOrder_CB enabled; "
                                      "CAN_Sig1_ValueType_CB enabled; CAN_Sig1_Factor_DSB enabled; "
                                      "CAN_Sig1_Offset_DSB enabled";
    // Signals 2 and 3 depend on signal 1, so both go to item 0 and are closed. Their item is
    // written before their reaction is called, so that the reaction finds the new state. The fake
    // form just logs a reaction: none of signal 2's own fields appear after it. The identifier
    // ceiling is set even though the box is closed, to 0x7ff, the 11 bits of a 2.0A identifier.
    QTest::newRow("signal 1 disabled drops 2 and 3") << "signal" << 1 << 0 << "CAN_Sig1_MesType_CB@0"
                                                     << "CAN_Sig2_MesType_CB@0; react CAN_Sig2_MesType_CB; "
                                                        "CAN_Sig2_MesType_CB disabled; CAN_Sig3_MesType_CB@0; "
                                                        "react CAN_Sig3_MesType_CB; CAN_Sig3_MesType_CB disabled; "
                                                        "CAN_Sig1_MesID_HSB disabled; CAN_Sig1_MesID_HSB max 0x7ff; "
                                                        "CAN_Sig1_DataType_CB disabled; CAN_Sig1_StartBit_SB disabled; "
                                                        "CAN_Sig1_LenghtBit_SB disabled; CAN_Sig1_ByteOrder_CB disabled; "
                                                        "CAN_Sig1_ValueType_CB disabled; CAN_Sig1_Factor_DSB disabled; "
                                                        "CAN_Sig1_Offset_DSB disabled";
    // Signal 3 is switched on, but signal 1 has data type item 0, so signal 3's data type stays
    // closed while its other fields open. This signal has the reverse gear boxes where signals 1
    // and 2 have a factor and an offset.
    QTest::newRow("signal 3 without signal 1's data") << "signal" << 3 << 1 << "CAN_Sig1_DataType_CB@0"
                                                      << "CAN_Sig3_MesID_HSB enabled; CAN_Sig3_MesID_HSB max 0x7ff; "
                                                         "CAN_Sig3_DataType_CB disabled; CAN_Sig3_StartBit_SB enabled; "
                                                         "CAN_Sig3_LenghtBit_SB enabled; CAN_Sig3_ByteOrder_CB enabled; "
                                                         "CAN_Sig3_ValueType_CB enabled; reverse_gear_LB enabled; "
                                                         "reverse_gear_SB enabled";
    // The same message type with signal 1's data type set, here item 2, opens the data type box as
    // well. The rule reads signal 1's box even when it is called for signal 2.
    QTest::newRow("signal 2 with signal 1's data") << "signal" << 2 << 1 << "CAN_Sig1_DataType_CB@2"
                                                   << "CAN_Sig2_MesID_HSB enabled; CAN_Sig2_MesID_HSB max 0x7ff; "
                                                      "CAN_Sig2_DataType_CB enabled; CAN_Sig2_StartBit_SB enabled; "
                                                      "CAN_Sig2_LenghtBit_SB enabled; CAN_Sig2_ByteOrder_CB enabled; "
                                                      "CAN_Sig2_ValueType_CB enabled; CAN_Sig2_Factor_DSB enabled; "
                                                      "CAN_Sig2_Offset_DSB enabled";
    // Speed from CAN and the encoder are rival odometer sources, so choosing data type 1 unchecks
    // the encoder box first. Signal 1 now has a message type and a data type, which opens the
    // message types of signals 2 and 3.
    QTest::newRow("speed leaves the encoder") << "data type" << 1 << 1
                                              << "CAN_Sig1_MesType_CB@1;CAN_Sig1_DataType_CB@1;encoderBasedOdometer_ChB:on"
                                              << "encoderBasedOdometer_ChB:off; CAN_Sig2_MesType_CB enabled; "
                                                 "CAN_Sig3_MesType_CB enabled";
    // Without a data type on signal 1 the others are dropped by the same six steps as when signal
    // 1 is disabled. After that their data types go to item 0 too, which the message type rule
    // does not do.
    QTest::newRow("no data type clears 2 and 3") << "data type" << 1 << 0 << "CAN_Sig1_MesType_CB@1;CAN_Sig1_DataType_CB@0"
                                                 << "CAN_Sig2_MesType_CB@0; react CAN_Sig2_MesType_CB; "
                                                    "CAN_Sig2_MesType_CB disabled; CAN_Sig3_MesType_CB@0; "
                                                    "react CAN_Sig3_MesType_CB; CAN_Sig3_MesType_CB disabled; "
                                                    "CAN_Sig2_DataType_CB@0; CAN_Sig3_DataType_CB@0";
}

// The form texts hold just the boxes a rule is meant to read or reset. The message type rows for
// signals 2 and 3, for example, give signal 1's data type and nothing else.
void TstDevicesOptionsRules::can()
{
    QFETCH(QString, rule);
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, form);
    QFETCH(QString, log);
    FakeOptionForm f(form);
    // The data type rule exists for signal 1 alone, so the which column is not passed to it; its
    // rows carry 1 there. The encoder box is passed by name because the dialog has more than one,
    // such as encoderBasedOdometer_ChB_INS. A rule name that is not matched ends in this last
    // branch.
    if (rule == QLatin1String("transmit"))
        DevicesOptionsRules::canTransmit(f, which, value);
    else if (rule == QLatin1String("signal"))
        DevicesOptionsRules::canSignalMessageType(f, which, value);
    else
        DevicesOptionsRules::canSignal1DataType(f, value, "encoderBasedOdometer_ChB");
    // Order matters in this log as well: the item of a dependent signal must be written before its
    // reaction is called.
    QCOMPARE(f.logText(), log);
}

// Starts the tests with a QCoreApplication, which needs no display; that is enough because the
// forms are plain values. The .moc file has to be included after the class, since the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDevicesOptionsRules)
#include "tst_devicesoptionsrules.moc"
