/*
 * Holds the expected make-up of a device options form as data: widgets with their class, parent
 * and spin-box limits, the item texts of combo boxes, and layout names. A widget row can stand for
 * several similar widgets, and expand() turns it into one record per family by splitting its
 * strings with words(), mapping the family mark with suffix() and filling in the placeholder. Each
 * record points back to its row, so the limits are read from there and not copied. The widget
 * table and the shared item lists are namespace-scope objects built at start-up, so the accessors
 * must not be called from the static initialisers of another source file.
 */
#include "tests/dialogs/optionsdevicesrows.h"

namespace optionsdevicesrows {

namespace {

// Families of the external sensors copies and the pages that hold them, in the same order.
#define COMPASS_F "- _Tessary _MRU _Ondrel _INS _Brevant"
// Entry i here is the parent of family i in COMPASS_F, so the two strings must keep the same
// length and order. The INS copy shows why both are needed: "_INS" is at index 4, and so is
// "page", the object name of the page that holds it, so extMC_GB_INS is expected under page. Being
// macros, these names are not confined by the namespace and stay defined to the end of the file.
#define COMPASS_P "main Tessary MRU Ondrel page Brevant"
#define DVL_F "- _MRU _Ondrel _INS _Brevant"
// Same pairing as for the compass, without the Tessary page. Always use it with DVL_F: with
// COMPASS_P the parent list would be longer than the family list, no index would fail, and the
// _MRU copy at index 1 would quietly be expected on the Tessary page.
#define DVL_P "main MRU Ondrel page Brevant"
#define OFFSET_F "- _MRU _Ondrel _INS"
// Pairs with OFFSET_F, which has neither a Tessary nor a Brevant copy. Only the outer group
// odometerPositionRelToIMU_GB needs this page list; the labels and spin boxes inside it name their
// parent with %S and so follow the suffix of their own group.
#define OFFSET_P "main MRU Ondrel page"
// These copies have the inner kalmanFilter_STD_GB frame. It has no matching page list because its
// users give one parent with %S. Pages without the frame put the same editors directly into
// kalmanFilter_GB through separate rows, for example STD_Vh_ext_DSB for "_Tessary _MRU". The
// families of such paired rows must not overlap, or one object name would be expected under two
// parents.
#define KFSTD_F "- _Ondrel _INS _Brevant"
// Parents for families "1 2", written out because the two tab names do not follow one pattern:
// CAN_%S_Adapter_TransmitTab would give CAN_2_Adapter_TransmitTab for the second, without its
// final _2. Widgets deeper in the tabs, such as those in CAN_%S_MessageSet_GB, have regular parent
// names and use the placeholder instead.
#define TX_P "CAN_1_Adapter_TransmitTab CAN_2_Adapter_TransmitTab_2"
// Families of the Ethernet tab whose rows share the single parent EthernetTab. Fields that exist
// for two of the three sockets, such as the function code or the first register, spell out "UART4
// UART8" in their rows. A new socket therefore has to be added here and, where it has those
// fields, in each of those rows and in the matching combo-box entries as well.
#define SOCKETS "USART1 UART4 UART8"

// Limit for both signs of the CAN factor and offset boxes. It is a whole number far below 2^53, so
// a double holds it exactly and -kBig is its exact mirror. Those boxes show 8 decimals, so the
// widest text has 12 digits before the point and 8 after it.
const double kBig = 100000000000.0;

// Columns are name, class, parent and families, then for spin boxes decimals, minimum, maximum and
// step. The fields are filled by position, so a single spin box must write "-" for its families
// before its numbers: Period reads as 0 decimals, 1 to 800, step 1. Rows are not sorted parent
// first: the _Tessary antenna groups name ExtGNSSReceiverProtocol_Tessary_GB, whose own row comes
// much later, so a reader must not expect to have met a parent already. Parents are object names,
// so renaming a container means changing its children's rows too.
const QList<Row> kRows = {
    // frame
    {"optionsDeviceTabs", "QTabWidget", "OptionsDevices"},
    {"buttonBox", "QDialogButtonBox", "OptionsDevices"},
    {"telvTab", "QWidget", "optionsDeviceTabs"},
    {"gnssReceiverTab", "QWidget", "optionsDeviceTabs"},
    {"airDataTab", "QWidget", "optionsDeviceTabs"},
    {"ExternalSensorTab", "QWidget", "optionsDeviceTabs"},
    {"CAN_COM_Tab", "QWidget", "optionsDeviceTabs"},
    {"EthernetTab", "QWidget", "optionsDeviceTabs"},
    {"TriggersTab", "QWidget", "optionsDeviceTabs"},

    // device tab
    {"kryPreferences", "QGroupBox", "telvTab"},
    {"DeviceTypeLabel", "QLabel", "kryPreferences"},
    {"DeviceType", "QComboBox", "kryPreferences"},
    {"COM1_bps_LB", "QLabel", "kryPreferences"},
    {"COM1_bps_CB", "QComboBox", "kryPreferences"},
    {"algorithmType_LB", "QLabel", "kryPreferences"},
    {"algorithmType_CB", "QComboBox", "kryPreferences"},
    {"PeriodLabel", "QLabel", "kryPreferences"},
    {"Period", "QSpinBox", "kryPreferences", "-", 0, 1, 800, 1},
    {"fixedDataRate_ChB", "QCheckBox", "kryPreferences"},
    {"averagedOutputData_LB", "QLabel", "kryPreferences"},
    {"averagedOutputData_ChB", "QCheckBox", "kryPreferences"},
    {"ptnvLabel", "QLabel", "kryPreferences"},
    {"ptnv", "QSpinBox", "kryPreferences", "-", 0, 0, 600, 1},
    {"extInitAlignedData_LB", "QLabel", "kryPreferences"},
    {"extInitAlignedData_CB", "QComboBox", "kryPreferences"},
    {"IA_Thresholds_LB", "QLabel", "kryPreferences"},
    {"IA_GyroThreshold_LB", "QLabel", "kryPreferences"},
    {"IA_GyroThreshold_DSB", "QDoubleSpinBox", "kryPreferences", "-", 1, 0, 6553.5, 0.1},
    {"IA_MagThreshold_LB", "QLabel", "kryPreferences"},
    {"IA_MagThreshold_DSB", "QDoubleSpinBox", "kryPreferences", "-", 1, 0, 6553.5, 0.1},
    {"Device_NameLabel", "QLabel", "kryPreferences"},
    {"Device_Name", "QLineEdit", "kryPreferences"},
    {"IMU_sn_var_ChB", "QCheckBox", "kryPreferences"},
    {"IDNLabel", "QLabel", "kryPreferences"},
    {"IDN", "QLineEdit", "kryPreferences"},
    {"firmwareLabel", "QLabel", "kryPreferences"},
    {"firmware", "QLineEdit", "kryPreferences"},
    {"magneticModel", "QGroupBox", "telvTab"},
    {"LatitudeLabel", "QLabel", "magneticModel"},
    {"Latitude", "QDoubleSpinBox", "magneticModel", "-", 6, -90, 90, 1},
    {"LongitudeLabel", "QLabel", "magneticModel"},
    {"Longitude", "QDoubleSpinBox", "magneticModel", "-", 6, -179.99, 180, 1},
    {"AltitudeLabel", "QLabel", "magneticModel"},
    {"Altitude", "QDoubleSpinBox", "magneticModel", "-", 3, -1000000, 1000000, 1},
    {"Mdec_dateLabel", "QLabel", "magneticModel"},
    {"Mdec_date", "QDateEdit", "magneticModel"},
    {"saveLastPosition_LB", "QLabel", "magneticModel"},
    {"saveLastPosition_ChB", "QCheckBox", "magneticModel"},
    {"Mdec_GroupBox", "QGroupBox", "magneticModel"},
    {"MdecLabel", "QLabel", "Mdec_GroupBox"},
    {"MdecAuto_CB", "QCheckBox", "Mdec_GroupBox"},
    {"Mdec", "QDoubleSpinBox", "Mdec_GroupBox", "-", 2, -360, 1000, 1},
    {"autoButton", "QPushButton", "Mdec_GroupBox"},
    {"alignmentAngles", "QGroupBox", "telvTab"},
    {"AlAngles_0_Label", "QLabel", "alignmentAngles"},
    {"AlAngles_0", "QDoubleSpinBox", "alignmentAngles", "-", 2, -180, 180, 1},
    {"AlAngles_1_Label", "QLabel", "alignmentAngles"},
    {"AlAngles_1", "QDoubleSpinBox", "alignmentAngles", "-", 2, -90, 90, 1},
    {"AlAngles_2_Label", "QLabel", "alignmentAngles"},
    {"AlAngles_2", "QDoubleSpinBox", "alignmentAngles", "-", 2, -180, 180, 1},
    {"sensorsOutputAxes_ChB", "QCheckBox", "alignmentAngles"},
    {"autoStart_GroupBox", "QGroupBox", "telvTab"},
    {"autoStart_CB", "QComboBox", "autoStart_GroupBox"},
    {"verticalPosition_GroupBox", "QGroupBox", "telvTab"},
    {"hBarModeChangeAllowing_CB", "QCheckBox", "verticalPosition_GroupBox"},
    {"verticalPosition_CB", "QComboBox", "verticalPosition_GroupBox"},
    {"pvMeasPoint_GB", "QGroupBox", "telvTab"},
    {"roPV_Right_LB", "QLabel", "pvMeasPoint_GB"},
    {"roPV_Right_SB", "QDoubleSpinBox", "pvMeasPoint_GB", "-", 2, -100, 100, 1},
    {"roPV_Forward_LB", "QLabel", "pvMeasPoint_GB"},
    {"roPV_Forward_SB", "QDoubleSpinBox", "pvMeasPoint_GB", "-", 2, -100, 100, 1},
    {"roPV_Up_LB", "QLabel", "pvMeasPoint_GB"},
    {"roPV_Up_SB", "QDoubleSpinBox", "pvMeasPoint_GB", "-", 2, -100, 100, 1},
    // the antenna groups of the device tab and their copies on the Tessary page
    {"primaryAntennaPosition_GB%S", "QGroupBox", "telvTab ExtGNSSReceiverProtocol_Tessary_GB", "- _Tessary"},
    {"secondAntennaPosition_GB%S", "QGroupBox", "telvTab ExtGNSSReceiverProtocol_Tessary_GB", "- _Tessary"},
    {"antenasBaselineOrientation_GB%S", "QGroupBox", "telvTab ExtGNSSReceiverProtocol_Tessary_GB", "- _Tessary"},
    {"roGpsRight_LB%S", "QLabel", "primaryAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsRight_SB%S", "QDoubleSpinBox", "primaryAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"roGpsForward_LB%S", "QLabel", "primaryAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsForward_SB%S", "QDoubleSpinBox", "primaryAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"roGpsUp_LB%S", "QLabel", "primaryAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsUp_SB%S", "QDoubleSpinBox", "primaryAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"roGpsRight_2_LB%S", "QLabel", "secondAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsRight_2_SB%S", "QDoubleSpinBox", "secondAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"roGpsForward_2_LB%S", "QLabel", "secondAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsForward_2_SB%S", "QDoubleSpinBox", "secondAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"roGpsUp_2_LB%S", "QLabel", "secondAntennaPosition_GB%S", "- _Tessary"},
    {"roGpsUp_2_SB%S", "QDoubleSpinBox", "secondAntennaPosition_GB%S", "- _Tessary", 2, -100, 100, 1},
    {"alpha_LB%S", "QLabel", "antenasBaselineOrientation_GB%S", "- _Tessary"},
    {"alpha_DSB%S", "QDoubleSpinBox", "antenasBaselineOrientation_GB%S", "- _Tessary", 2, -180, 180, 1},
    {"beta_LB%S", "QLabel", "antenasBaselineOrientation_GB%S", "- _Tessary"},
    {"beta_DSB%S", "QDoubleSpinBox", "antenasBaselineOrientation_GB%S", "- _Tessary", 2, -90, 90, 1},

    // GNSS receiver tab
    {"groupBox_2", "QGroupBox", "gnssReceiverTab"},
    {"GNSSInfo_LB", "QLabel", "groupBox_2"},
    {"groupBox_3", "QGroupBox", "gnssReceiverTab"},
    {"gnssEnabled_ChB", "QCheckBox", "groupBox_3"},
    {"receiverInit_ChB", "QCheckBox", "groupBox_3"},
    {"Fgps_LB", "QLabel", "groupBox_3"},
    {"Fgps_SB", "QSpinBox", "groupBox_3", "-", 0, 0, 255, 1},
    {"label", "QLabel", "groupBox_3"},
    {"altitude_var_CB", "QComboBox", "groupBox_3"},
    {"PDP_Filter_ChB", "QCheckBox", "groupBox_3"},
    {"groupBox_6", "QGroupBox", "gnssReceiverTab"},
    {"groupBox_8", "QGroupBox", "gnssReceiverTab"},
    {"receiverPorts_%S_COM_RB", "QRadioButton", "groupBox_6 groupBox_8", "2 3"},
    {"receiverPorts_%S_Ethernet_RB", "QRadioButton", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_DataSet_LB", "QLabel", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_DataSet_CB", "QComboBox", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_DataRate_LB", "QLabel", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_DataRate_CB", "QComboBox", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_bps_LB", "QLabel", "groupBox_6 groupBox_8", "2 3"},
    {"GNSS_COM%S_bps_CB", "QComboBox", "groupBox_6 groupBox_8", "2 3"},
    {"NMEA_Set_GB", "QGroupBox", "gnssReceiverTab"},
    {"%S_CB", "QCheckBox", "NMEA_Set_GB", "GGA GSA RMC VTG ZDA HDT"},
    {"%S_DataRate_CB", "QComboBox", "NMEA_Set_GB", "GGA GSA RMC VTG ZDA"},
    {"groupBox_4", "QGroupBox", "gnssReceiverTab"},
    {"GNSS_corr_type_%S_RB", "QRadioButton", "groupBox_4", "NO AUTO SBAS TerraStar DGPS"},
    {"use%S_CB", "QComboBox", "groupBox_4", "SBAS TerraStar DGPS"},
    {"GNSS_COM3_bps_LB_2", "QLabel", "groupBox_4"},
    {"GNSS_COM3_bps_CB_2", "QComboBox", "groupBox_4"},
    {"gnssExtendedInfo_ChB", "QCheckBox", "groupBox_4"},
    {"COM4_On_GNSS_Tab_GB", "QGroupBox", "gnssReceiverTab"},
    {"COM4_DataRate_LB_2", "QLabel", "COM4_On_GNSS_Tab_GB"},
    {"ODOM_COM4_DataRate_On_GNSS_Tab_CB", "QComboBox", "COM4_On_GNSS_Tab_GB"},
    {"COM4_bps_LB_2", "QLabel", "COM4_On_GNSS_Tab_GB"},
    {"ODOM_COM4_bps_On_GNSS_Tab_CB", "QComboBox", "COM4_On_GNSS_Tab_GB"},
    {"receiverType_GB", "QGroupBox", "gnssReceiverTab"},
    {"receiverType_CB", "QComboBox", "receiverType_GB"},
    {"GNSSReceiverModels_GroupBox", "QGroupBox", "gnssReceiverTab"},
    {"GNSSModelsList_Button", "QPushButton", "GNSSReceiverModels_GroupBox"},
    {"GNSSModels_ComboBox", "QComboBox", "GNSSReceiverModels_GroupBox"},

    // air data tab
    {"groupBox", "QGroupBox", "airDataTab"},
    {"baroAltimeter_CB", "QComboBox", "groupBox"},
    {"STD_h_bar_LB", "QLabel", "groupBox"},
    {"STD_h_bar_DSB", "QDoubleSpinBox", "groupBox", "-", 2, 0, 2.55, 0.01},
    {"differentialPressureSensor_GB", "QGroupBox", "airDataTab"},
    {"differentialPressureSensor_CB", "QComboBox", "differentialPressureSensor_GB"},
    {"DiffPress_bandwidth_LB", "QLabel", "differentialPressureSensor_GB"},
    {"DiffPress_bandwidth_SB", "QSpinBox", "differentialPressureSensor_GB", "-", 0, 0, 255, 1},
    {"airSpeed_GB", "QGroupBox", "airDataTab"},
    {"airSpeedSourse_LB", "QLabel", "airSpeed_GB"},
    {"airSpeedSourse_CB", "QComboBox", "airSpeed_GB"},
    {"v_air_cut_LB", "QLabel", "airSpeed_GB"},
    {"v_air_cut_DSB", "QDoubleSpinBox", "airSpeed_GB", "-", 1, 0, 25.5, 0.1},
    {"t_air_offset_LB", "QLabel", "airDataTab"},
    {"t_air_offset_DSB", "QDoubleSpinBox", "airDataTab", "-", 1, -200, 200, 0.1},

    // external sensors tab: pages
    {"externalSensors_StackedWidget", "QStackedWidget", "ExternalSensorTab"},
    {"%S", "QWidget", "externalSensors_StackedWidget", "main Tessary MRU Ondrel Solvane page Brevant"},
    // encoder-based odometer: main page, and the INS page without pins
    {"encoderBasedOdometer_GB%S", "QGroupBox", "main page", "- _INS"},
    {"encoderBasedOdometer_ChB%S", "QCheckBox", "encoderBasedOdometer_GB%S", "- _INS"},
    {"encoderPins_GB", "QGroupBox", "encoderBasedOdometer_GB"},
    {"label_5", "QLabel", "encoderPins_GB"},
    {"encoderPins_CB", "QComboBox", "encoderPins_GB"},
    {"pulseLength_GB%S", "QGroupBox", "encoderBasedOdometer_GB%S", "- _INS"},
    {"wheelCirc_LB%S", "QLabel", "pulseLength_GB%S", "- _INS"},
    {"wheelCirc_DSB%S", "QDoubleSpinBox", "pulseLength_GB%S", "- _INS", 3, 0, 65, 0.001},
    {"ticksPerRev_LB%S", "QLabel", "pulseLength_GB%S", "- _INS"},
    {"ticksPerRev_SB%S", "QSpinBox", "pulseLength_GB%S", "- _INS", 0, 1, 10000, 1},
    {"label_4", "QLabel", "pulseLength_GB"},
    {"pulseLength_LB_INS", "QLabel", "pulseLength_GB_INS"},
    {"pulseLength_DSB%S", "QDoubleSpinBox", "pulseLength_GB%S", "- _INS", 6, -1, 1, 0.000001},
    {"calcEncoderPulseLength_PB_%S", "QPushButton", "pulseLength_GB pulseLength_GB_INS", "TELV_PRO INS"},
    {"encoderZUPT_Threshold_LB%S", "QLabel", "pulseLength_GB%S", "- _INS"},
    {"encoderZUPT_Threshold_DSB%S", "QDoubleSpinBox", "pulseLength_GB%S", "- _INS", 2, 0, 2.55, 0.01},
    // Kalman filter for external data: the full and five-editor copies in frames, the reduced rows
    {"kalmanFilter_GB%S", "QGroupBox", "main Tessary MRU Ondrel Solvane page Brevant",
     "- _Tessary _MRU _Ondrel _Solvane _INS _Brevant"},
    {"kalmanFilter_STD_GB%S", "QGroupBox", "kalmanFilter_GB%S", KFSTD_F},
    {"STD_Fi_La_ext_LB%S", "QLabel", "kalmanFilter_STD_GB%S", KFSTD_F},
    {"STD_Fi_La_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", KFSTD_F, 2, 0, 655.35, 0.01},
    {"STD_Vh_ext_LB%S", "QLabel", "kalmanFilter_STD_GB%S", KFSTD_F},
    {"STD_Vh_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", KFSTD_F, 2, 0, 2.55, 0.01},
    {"STD_Vh_ext_LB%S", "QLabel", "kalmanFilter_GB%S", "_Tessary _MRU"},
    {"STD_Vh_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_GB%S", "_Tessary _MRU", 2, 0, 2.55, 0.01},
    {"STD_h_ext_LB%S", "QLabel", "kalmanFilter_STD_GB%S", KFSTD_F},
    {"STD_h_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", KFSTD_F, 2, 0, 655.35, 0.01},
    {"STD_Vv_ext_LB%S", "QLabel", "kalmanFilter_STD_GB%S", KFSTD_F},
    {"STD_Vv_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", KFSTD_F, 2, 0, 655.35, 0.01},
    {"STDk_aux_LB%S", "QLabel", "kalmanFilter_STD_GB%S", KFSTD_F},
    {"STDk_aux_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", KFSTD_F, 2, 0, 655.35, 0.01},
    {"kA_ext_LB%S", "QLabel", "kalmanFilter_STD_GB%S", "- _Ondrel"},
    {"kA_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_STD_GB%S", "- _Ondrel", 2, 0, 655.35, 0.01},
    {"kA_ext_LB%S", "QLabel", "kalmanFilter_GB%S", "_Tessary _Solvane"},
    {"kA_ext_DSB%S", "QDoubleSpinBox", "kalmanFilter_GB%S", "_Tessary _Solvane", 2, 0, 655.35, 0.01},
    {"residualsThreshols_GB%S", "QGroupBox", "kalmanFilter_GB%S", KFSTD_F},
    {"k_Sigma_V_ODOM_LB%S", "QLabel", "residualsThreshols_GB%S", KFSTD_F},
    {"k_Sigma_V_ext_SB%S", "QSpinBox", "residualsThreshols_GB%S", KFSTD_F, 0, 0, 255, 1},
    {"k_Sigma_coord_ext_LB%S", "QLabel", "residualsThreshols_GB%S", KFSTD_F},
    {"k_Sigma_coord_ext_SB%S", "QSpinBox", "residualsThreshols_GB%S", KFSTD_F, 0, 0, 65535, 1},
    // compass, aiding data, DVL frame, data offset
    {"extMC_GB%S", "QGroupBox", COMPASS_P, COMPASS_F},
    {"extMC_CB%S", "QComboBox", "extMC_GB%S", COMPASS_F},
    {"externalMagAlignmentAngles%S", "QGroupBox", "extMC_GB%S", COMPASS_F},
    {"extMagAlAngles_0_LB%S", "QLabel", "externalMagAlignmentAngles%S", COMPASS_F},
    {"extMagAlAngles_0_DSB%S", "QDoubleSpinBox", "externalMagAlignmentAngles%S", COMPASS_F, 3, -180, 180, 0.001},
    {"extMagAlAngles_1_LB%S", "QLabel", "externalMagAlignmentAngles%S", COMPASS_F},
    {"extMagAlAngles_1_DSB%S", "QDoubleSpinBox", "externalMagAlignmentAngles%S", COMPASS_F, 3, -90, 90, 0.001},
    {"extMagAlAngles_2_LB%S", "QLabel", "externalMagAlignmentAngles%S", COMPASS_F},
    {"extMagAlAngles_2_DSB%S", "QDoubleSpinBox", "externalMagAlignmentAngles%S", COMPASS_F, 3, -180, 180, 0.001},
    {"aidingData_GB%S", "QGroupBox", COMPASS_P, COMPASS_F},
    {"enableAidingData_ChB%S", "QCheckBox", "aidingData_GB%S", COMPASS_F},
    {"dvlRefFrame_GB%S", "QGroupBox", DVL_P, DVL_F},
    {"dvlRefFrame_LB%S", "QLabel", "dvlRefFrame_GB%S", DVL_F},
    {"dvlRefFrame_CB%S", "QComboBox", "dvlRefFrame_GB%S", DVL_F},
    {"odometerPositionRelToIMU_GB%S", "QGroupBox", OFFSET_P, OFFSET_F},
    {"roOdomRight_LB%S", "QLabel", "odometerPositionRelToIMU_GB%S", OFFSET_F},
    {"roOdomRight_SB%S", "QDoubleSpinBox", "odometerPositionRelToIMU_GB%S", OFFSET_F, 2, -100, 100, 0.01},
    {"roOdomForward_LB%S", "QLabel", "odometerPositionRelToIMU_GB%S", OFFSET_F},
    {"roOdomForward_SB%S", "QDoubleSpinBox", "odometerPositionRelToIMU_GB%S", OFFSET_F, 2, -100, 100, 0.01},
    {"roOdomUp_LB%S", "QLabel", "odometerPositionRelToIMU_GB%S", OFFSET_F},
    {"roOdomUp_SB%S", "QDoubleSpinBox", "odometerPositionRelToIMU_GB%S", OFFSET_F, 2, -100, 100, 0.01},
    // wind estimation: full on the main page, measurement noise only on the INS and Brevant pages
    {"kfWindEstim_GB%S", "QGroupBox", "main page Brevant", "- _INS _Brevant"},
    {"groupBox_10", "QGroupBox", "kfWindEstim_GB"},
    {"groupBox_11", "QGroupBox", "kfWindEstim_GB"},
    {"groupBox_%S", "QGroupBox", "kfWindEstim_GB kfWindEstim_GB_INS kfWindEstim_GB_Brevant", "12 18 21"},
    {"p_w_LB", "QLabel", "groupBox_10"},
    {"p_w_DSB", "QDoubleSpinBox", "groupBox_10", "-", 2, 0, 2.55, 0.01},
    {"p_as0_LB", "QLabel", "groupBox_10"},
    {"p_as0_DSB", "QDoubleSpinBox", "groupBox_10", "-", 2, 0, 2.55, 0.01},
    {"q_w_LB", "QLabel", "groupBox_11"},
    {"q_w_DSB", "QDoubleSpinBox", "groupBox_11", "-", 6, -1000, 1000, 1},
    {"q_as0_LB", "QLabel", "groupBox_11"},
    {"q_as0_DSB", "QDoubleSpinBox", "groupBox_11", "-", 6, -1000, 1000, 1},
    {"r_w_LB%S", "QLabel", "groupBox_12 groupBox_18 groupBox_21", "- _INS _Brevant"},
    {"r_w_DSB%S", "QDoubleSpinBox", "groupBox_12 groupBox_18 groupBox_21", "- _INS _Brevant", 2, 0, 2.55, 0.01},
    // external GNSS receiver: main page, and the Tessary, Ondrel and INS copies
    {"%S", "QGroupBox", "main Tessary Ondrel page",
     "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB ExtGNSSReceiverProtocol_GB_Ondrel "
     "ExtGNSSReceiverProtocol_GB_INS"},
    {"receiverPorts_2_COM_RB%S", "QRadioButton", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "_Main _Tessary _Ondrel _INS"},
    {"receiverPorts_2_Ethernet_RB%S", "QRadioButton", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "_Main _Tessary _Ondrel _INS"},
    {"line%S", "QFrame", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_Tessary_GB ExtGNSSReceiverProtocol_GB_INS ExtGNSSReceiverProtocol_GB_INS "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_Ondrel", "- _2 _3 _4 _5 _6 _7 _8"},
    {"ExtGNSS_Protocol_LB%S", "QLabel", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "- _Tessary _Ondrel _INS"},
    {"ExtGNSS_Protocol_CB%S", "QComboBox", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "- _Tessary _Ondrel _INS"},
    {"ExtGNSS_COM_bps_LB%S", "QLabel", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "- _Tessary _Ondrel _INS"},
    {"ExtGNSS_COM_bps_CB%S", "QComboBox", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "- _Tessary _Ondrel _INS"},
    {"Fgps_ext_GB%S", "QGroupBox", "ExtGNSSReceiverProtocol_GB ExtGNSSReceiverProtocol_Tessary_GB "
     "ExtGNSSReceiverProtocol_GB_Ondrel ExtGNSSReceiverProtocol_GB_INS", "- _2 _Ondrel _INS"},
    {"Fgps_ext_LB%S", "QLabel", "Fgps_ext_GB Fgps_ext_GB_2 Fgps_ext_GB_Ondrel Fgps_ext_GB_INS",
     "- _Tessary _Ondrel _INS"},
    {"Fgps_ext_SB%S", "QSpinBox", "Fgps_ext_GB Fgps_ext_GB_2 Fgps_ext_GB_Ondrel Fgps_ext_GB_INS",
     "- _Tessary _Ondrel _INS", 0, 0, 255, 1},

    // CAN and COM tab
    {"CAN_Adapter_Tabs", "QTabWidget", "CAN_COM_Tab"},
    {"tab%S", "QWidget", "CAN_Adapter_Tabs", "- _2"},
    {"CAN_%S_Bps_LB", "QLabel", "tab tab_2", "1 2"},
    {"CAN_%S_Bps_CB", "QComboBox", "tab tab_2", "1 2"},
    {"CAN_%S_Adapter_Tabs", "QTabWidget", "tab tab_2", "1 2"},
    {"CAN_1_Adapter_%S", "QWidget", "CAN_1_Adapter_Tabs", "TransmitTab ReceiveTab"},
    {"CAN_2_Adapter_TransmitTab_2", "QWidget", "CAN_2_Adapter_Tabs"},
    {"useCAN_%S_Transmit_CB", "QComboBox", TX_P, "1 2"},
    {"CAN_%S_Priority_EDP_DP_LB", "QLabel", TX_P, "1 2"},
    {"CAN_%S_Priority_EDP_DP_HSB", "HexSpinBox", TX_P, "1 2", 0, 0, 0x1F, 1},
    {"CAN_%S_PDU_Format_LB", "QLabel", TX_P, "1 2"},
    {"CAN_%S_PDU_Format_HSB", "HexSpinBox", TX_P, "1 2", 0, 0, 0xFF, 1},
    {"CAN_%S_DeviceIdentifier_LB", "QLabel", TX_P, "1 2"},
    {"CAN_%S_DeviceIdentifier_HSB", "HexSpinBox", TX_P, "1 2", 0, 0, 0x7F, 1},
    {"regular_CAN_%S_Message_ChB", "QCheckBox", TX_P, "1 2"},
    {"CAN_%S_MessageSet_GB", "QGroupBox", TX_P, "1 2"},
    {"CAN_%S_MessSet_LoadFromFile_PB", "QToolButton", "CAN_%S_MessageSet_GB", "1 2"},
    {"CAN_%S_MessSet_SaveToFile_PB", "QToolButton", "CAN_%S_MessageSet_GB", "1 2"},
    {"CAN_%S_MessSet_Info_LB", "QLabel", "CAN_%S_MessageSet_GB", "1 2"},
    {"CAN_%S_MessSet_SelectDataTypes_GB", "QGroupBox", "CAN_%S_MessageSet_GB", "1 2"},
    {"CAN_%S_SelectMessages_LB", "QLabel", "CAN_%S_MessSet_SelectDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_DataTypes_TW", "QTreeWidget", "CAN_%S_MessSet_SelectDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_Read_PB", "QPushButton", "CAN_%S_MessSet_SelectDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_Write_PB", "QPushButton", "CAN_%S_MessSet_SelectDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_SelectedDataTypes_GB", "QGroupBox", "CAN_%S_MessageSet_GB", "1 2"},
    {"CAN_%S_SelectedMessages_LB", "QLabel", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_SelectedDataTypes_LW", "QListWidget", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_ClearItem_PB", "QToolButton", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_Clear_PB", "QToolButton", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_Up_PB", "QToolButton", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_%S_MessSet_Down_PB", "QToolButton", "CAN_%S_MessSet_SelectedDataTypes_GB", "1 2"},
    {"CAN_Signal%S_LB", "QLabel", "CAN_1_Adapter_ReceiveTab", "1 2 3"},
    {"CAN_Sig1_%S", "QLabel", "CAN_1_Adapter_ReceiveTab",
     "MesType_LB MesID_LB DataType_LB StartBit_LB LenghtBit_LB_2 ByteOrder_LB ValueType_LB Factor_LB Offset_LB"},
    {"CAN_Sig%S_MesType_CB", "QComboBox", "CAN_1_Adapter_ReceiveTab", "1 2 3"},
    {"CAN_Sig%S_MesID_HSB", "HexSpinBox", "CAN_1_Adapter_ReceiveTab", "1 2 3", 0, 0, 0x7FF, 1},
    {"CAN_Sig%S_DataType_CB", "QComboBox", "CAN_1_Adapter_ReceiveTab", "1 2 3"},
    {"CAN_Sig%S_StartBit_SB", "QSpinBox", "CAN_1_Adapter_ReceiveTab", "1 2 3", 0, 0, 63, 1},
    {"CAN_Sig%S_LenghtBit_SB", "QSpinBox", "CAN_1_Adapter_ReceiveTab", "1 2 3", 0, 1, 64, 1},
    {"CAN_Sig%S_ByteOrder_CB", "QComboBox", "CAN_1_Adapter_ReceiveTab", "1 2 3"},
    {"CAN_Sig%S_ValueType_CB", "QComboBox", "CAN_1_Adapter_ReceiveTab", "1 2 3"},
    {"CAN_Sig%S_Factor_DSB", "QDoubleSpinBox", "CAN_1_Adapter_ReceiveTab", "1 2", 8, -kBig, kBig, 0.01},
    {"CAN_Sig%S_Offset_DSB", "QDoubleSpinBox", "CAN_1_Adapter_ReceiveTab", "1 2", 8, -kBig, kBig, 0.01},
    {"reverse_gear_LB", "QLabel", "CAN_1_Adapter_ReceiveTab"},
    {"reverse_gear_SB", "QSpinBox", "CAN_1_Adapter_ReceiveTab", "-", 0, 0, 255, 1},
    {"COM_Port4_GB", "QGroupBox", "CAN_COM_Tab"},
    {"ODOM_COM4_enabled_CB", "QComboBox", "COM_Port4_GB"},
    {"COM4_DataRate_LB", "QLabel", "COM_Port4_GB"},
    {"ODOM_COM4_DataRate_CB", "QComboBox", "COM_Port4_GB"},
    {"COM4_bps_LB", "QLabel", "COM_Port4_GB"},
    {"ODOM_COM4_bps_CB", "QComboBox", "COM_Port4_GB"},
    {"COM_Port5_GB", "QGroupBox", "CAN_COM_Tab"},
    {"COM5_Data_ChB", "QCheckBox", "COM_Port5_GB"},
    {"COM_Port5_bps_GB", "QGroupBox", "COM_Port5_GB"},
    {"COM5_bps_LB", "QLabel", "COM_Port5_bps_GB"},
    {"COM5_bps_CB", "QComboBox", "COM_Port5_bps_GB"},

    // Ethernet tab
    {"groupBox_5", "QGroupBox", "EthernetTab"},
    {"mb_Ethernet_ini_LB", "QLabel", "groupBox_5"},
    {"mb_Ethernet_ini_CB", "QComboBox", "groupBox_5"},
    {"mb_Ethernet_status_LB", "QLabel", "groupBox_5"},
    {"localSocket_GB", "QGroupBox", "EthernetTab"},
    {"mb_IMU_SettingsIP_ChB", "QCheckBox", "localSocket_GB"},
    {"mb_IMU_%S_LB", "QLabel", "localSocket_GB", "IP Port mask gateway"},
    {"mb_IMU_%S_LE", "QLineEdit", "localSocket_GB", "IP mask gateway"},
    {"mb_IMU_Port_SB", "QSpinBox", "localSocket_GB", "-", 0, 1, 65535, 1},
    {"CAN_Signal1_LB_2", "QLabel", "EthernetTab"},
    {"label_%S", "QLabel", "EthernetTab", "6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
    {"mb_%S_IP_LE", "QLineEdit", "EthernetTab", SOCKETS},
    {"mb_%S_Port_SB", "QSpinBox", "EthernetTab", SOCKETS, 0, 1, 65535, 1},
    {"mb_%S_WorkMode_CB", "QComboBox", "EthernetTab", SOCKETS},
    {"mb_%S_f_CB", "QComboBox", "EthernetTab", "UART4 UART8"},
    {"mb_%S_FunctionCode_SB", "QSpinBox", "EthernetTab", "UART4 UART8", 0, 16, 16, 1},
    {"mb_%S_OutputData_CB", "QComboBox", "EthernetTab", "UART4 UART8"},
    {"mb_%S_FirstRegister_SB", "QSpinBox", "EthernetTab", "UART4 UART8", 0, 400001, 465536, 1},

    // triggers tab
    {"markInputsControl_GB", "QGroupBox", "TriggersTab"},
    {"mark%S_LB", "QLabel", "markInputsControl_GB", "Polarity Offset Period"},
    {"markPolarity_CB", "QComboBox", "markInputsControl_GB"},
    {"markOffset_SB", "QSpinBox", "markInputsControl_GB", "-", 0, 0, 65535, 1},
    {"markPeriod_SB", "QSpinBox", "markInputsControl_GB", "-", 0, 2, 65535, 1},
    {"ppsControl_GB", "QGroupBox", "TriggersTab"},
    {"pps%S_LB", "QLabel", "ppsControl_GB", "Switch ControlPolarity ControlPeriod ControlPulseWidth"},
    {"pps%S_CB", "QComboBox", "ppsControl_GB", "Switch ControlPolarity ControlPeriod"},
    {"ppsControlPulseWidth_SB", "QSpinBox", "ppsControl_GB", "-", 0, 0, 10000000, 1},
    {"frqSynchrol_GB", "QGroupBox", "TriggersTab"},
    {"frqSynchrol_LB", "QLabel", "frqSynchrol_GB"},
    {"frqSynchrol_SB", "QSpinBox", "frqSynchrol_GB", "-", 0, 0, 200, 1},
};

// Splits the space-separated lists used in the table, both families and parents. No name or family
// may itself contain a space. Text that is null, empty or only blanks gives an empty list and not
// a list with one empty word.
QStringList words(const char *text)
{
    // Skipping empty parts makes doubled or trailing spaces harmless, which matters where a long
    // parent list is joined from several string literals. It also means an empty suffix cannot be
    // written as nothing between two spaces: it would vanish and shift the later families against
    // their parents. That is why the table needs a visible mark for it.
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Turns a family word into the text that replaces %S. The word is used as written, with its
// underscore if it has one: "_INS" makes roOdomUp_SB_INS from roOdomUp_SB%S, while "2" makes
// GNSS_COM2_bps_CB from GNSS_COM%S_bps_CB.
QString suffix(const QString &family)
{
    // Only a word that is exactly "-" counts as the mark. The null string returned for it acts as
    // an empty replacement, so extMC_GB%S becomes extMC_GB, and the family still holds its place
    // in the list for the pairing with parents.
    return family == QLatin1String("-") ? QString() : family;
}

// Shared by the message rate boxes and by the COM4 rate box on the GNSS tab. There is no HDT entry
// among the users: HDT has a check box in the table but no rate box.
const QStringList kNmeaRates{"1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz"};
// The rates of kNmeaRates with "No" in front, so each rate sits one index later: "1 Hz" is item 0
// there and item 1 here. The lists are therefore not interchangeable wherever an index is used.
const QStringList kPortRates{"No", "1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz"};
// Used for both COM3 speed boxes, GNSS_COM3_bps_CB and GNSS_COM3_bps_CB_2. It starts at 9600 and
// has no 14400, so it is not just the tail of kTo460800 and cannot be cut from it.
const QStringList kCom3Bauds{"9600", "19200", "38400", "57600", "115200", "230400", "460800"};
// Serves both COM4 speed boxes, the one on the GNSS tab and the one on the CAN and COM tab, and is
// the base of the next list. Adding or reordering a speed here thus also changes what is expected
// of every box that uses kTo921600.
const QStringList kTo460800{"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400", "460800"};
// Must stay below kTo460800: namespace-scope objects in one source file are initialised from top
// to bottom, and this one reads the other while being built. The nine speeds plus one give ten
// items, with 921600 last.
const QStringList kTo921600 = kTo460800 + QStringList{"921600"};

} // namespace

// Builds the widgets one row stands for, in family order. GNSS_COM%S_DataSet_LB with parents
// "groupBox_6 groupBox_8" and families "2 3" gives GNSS_COM2_DataSet_LB in groupBox_6, then
// GNSS_COM3_DataSet_LB in groupBox_8. The results keep the address of the argument, so the row
// must outlive them: pass an element of rows() by reference, never a temporary or a loop copy.
QList<Widget> expand(const Row &row)
{
    QList<Widget> out;
    const QStringList families = words(row.families);
    // Must hold either one name, shared by all families, or as many names as there are families.
    // The count is not checked here: a list of two or more that is shorter than the family list
    // would be read past its end, and surplus names at the end would be ignored without notice.
    const QStringList parents = words(row.parent);
    // The index ties a family to its parent, so the loop runs over positions and not over values.
    // With no family at all the result is empty and the row describes no widget.
    for (int i = 0; i < families.size(); ++i) {
        const QString s = suffix(families.at(i));
        // A fresh copy is made for every family because replace() edits the string in place. A
        // name kept from one pass to the next would have lost its placeholder after the first
        // family, and all later widgets would carry that first name.
        QString name = QString::fromLatin1(row.name);
        // With several parents the one at the family's position is taken; a single parent serves
        // every family. Some lists are written out because the suffixes differ between levels:
        // Fgps_ext_SB_Tessary lies in Fgps_ext_GB_2, so putting the child's own suffix into the
        // parent name would give Fgps_ext_GB_Tessary, a group the table does not have.
        QString parent = parents.size() > 1 ? parents.at(i) : parents.first();
        name.replace(QLatin1String("%S"), s);
        // The placeholder is filled in the parent too, which keeps copies apart with one short
        // entry: roGpsUp_SB%S for "_Tessary" gets the parent primaryAntennaPosition_GB_Tessary. A
        // parent without %S is left as it is, so mb_USART1_Port_SB, mb_UART4_Port_SB and
        // mb_UART8_Port_SB all stay in EthernetTab.
        parent.replace(QLatin1String("%S"), s);
        // Name and parent are stored expanded, while the row is held by address and shared by all
        // copies of the family. Decimals, range and step are thus stated once and hold for each of
        // them.
        out << Widget{name, QString::fromLatin1(row.cls), parent, &row};
    }
    return out;
}

// Hands out the one table by reference. Because its elements live for the whole run, pointers to
// them kept in expanded widgets stay valid; elements of a caller's own copy would last only as
// long as that copy.
const QList<Row> &rows()
{
    return kRows;
}

// Expected item texts, in display order. The first field can list several box names that share one
// list, and both it and the family field use the notation of the widget table, such as
// "GNSS_COM%S_DataRate_CB" with "2 3". Nothing is expanded here, and expand() takes only widget
// rows, so a reader has to split the names and fill the placeholder itself.
const QList<ComboItems> &comboItems()
{
    // Built on the first call and kept for later ones, copying in the shared rate and speed lists,
    // which must exist by then. The texts are literal, spaces included: "PC6,PC7 " and the COM1
    // data rate item end in blanks, and trimming them would change what an exact comparison sees.
    // Six boxes, among them verticalPosition_CB and ppsSwitch_CB, are given together with an empty
    // item list.
    static const QList<ComboItems> items = {
        {"DeviceType", "-", {"Reserved1", "AHRS", "VG", "MC", "QUELLI", "QUELLM", "QUELLA"}},
        {"COM1_bps_CB", "-", kTo921600},
        {"algorithmType_CB", "-", {"DEFAULT", "INS", "AHRS", "Ostrel", "VG", "IMU", "VR", "IMU & GNSS"}},
        {"autoStart_CB", "-", {"No Auto start"}},
        {"extInitAlignedData_CB verticalPosition_CB GNSSModels_ComboBox ODOM_COM4_enabled_CB COM5_bps_CB ppsSwitch_CB",
         "-", {}},
        {"altitude_var_CB", "-", {"MSL", "WGS84"}},
        {"GNSS_COM2_DataSet_CB", "-", {"No", "Raw GNSS", "NMEA Set", "Min Raw GNSS"}},
        {"GNSS_COM3_DataSet_CB", "-", {"No", "Raw GNSS", "GPRMC", "Min Raw GNSS"}},
        {"GNSS_COM%S_DataRate_CB", "2 3", kPortRates},
        {"GNSS_COM2_bps_CB", "-", {"9600", "115200", "230400", "460800"}},
        {"GNSS_COM3_bps_CB GNSS_COM3_bps_CB_2", "-", kCom3Bauds},
        {"%S_DataRate_CB", "GGA GSA RMC VTG ZDA", kNmeaRates},
        {"useSBAS_CB", "-", {"Disabled", "Auto SBAS", "Any SBAS", "WAAS", "EGNOS", "MSAS", "GAGAN", "QZSS"}},
        {"useTerraStar_CB", "-",
         {"Disabled", "TerraStar auto", "TerraStar-L", "TerraStar-C", "TerraStar-C-PRO", "TerraStar-X", "Oceanix"}},
        {"useDGPS_CB", "-", {"Auto", "RTCMv2", "RTCMv3"}},
        {"ODOM_COM4_DataRate_On_GNSS_Tab_CB", "-", kNmeaRates},
        {"ODOM_COM4_bps_On_GNSS_Tab_CB ODOM_COM4_bps_CB", "-", kTo460800},
        {"receiverType_CB", "-", {"NovAtel", "Tersus", "Skelvane", "Hemisphere", "Unicore", "Ublox", "Bynav"}},
        {"baroAltimeter_CB", "-", {"Disabled", "Primary altitude sensor", "Secondary altitude sensor"}},
        {"differentialPressureSensor_CB", "-", {"Disabled", "Honeywell"}},
        {"airSpeedSourse_CB", "-", {"Aiding data", "Diff. pressure sensor"}},
        {"encoderPins_CB", "-", {"PC6,PC7 ", "PA6,PA7, Ethernet", "PA6,PA7, RS422"}},
        {"extMC_CB%S", COMPASS_F, {"Disabled", "Brask-FG", "Lumbrix"}},
        {"dvlRefFrame_CB%S", DVL_F, {"Object", "East, North, Up"}},
        {"ExtGNSS_Protocol_CB%S", "- _Tessary _Ondrel _INS", {"Disabled", "NMEA", "Novatel bin"}},
        {"ExtGNSS_COM_bps_CB%S", "- _Tessary _Ondrel _INS", kTo921600},
        {"CAN_%S_Bps_CB", "1 2", {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "1M"}},
        {"useCAN_%S_Transmit_CB", "1 2", {"Disabled", "CAN 2.0A", "CAN 2.0B"}},
        {"CAN_Sig%S_MesType_CB", "1 2 3", {"Disabled", "CAN 2.0A", "CAN 2.0B"}},
        {"CAN_Sig1_DataType_CB", "-", {"None", "Vel. [km/h]"}},
        {"CAN_Sig2_DataType_CB", "-", {"None", "Vel. decimal"}},
        {"CAN_Sig3_DataType_CB", "-", {"None", "Transmission"}},
        {"CAN_Sig%S_ByteOrder_CB", "1 2 3", {"Little-endian", "Big-endian"}},
        {"CAN_Sig%S_ValueType_CB", "1 2 3", {"Unsigned", "Signed"}},
        {"ODOM_COM4_DataRate_CB", "-",
         {"1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz", "50 Hz", "Maximum", "COM1 data rate           "}},
        {"mb_Ethernet_ini_CB", "-", {"Disabled", "Enabled"}},
        {"mb_%S_f_CB", "UART4 UART8", {"1", "2", "4", "5", "8", "10", "20", "25", "40", "50", "100", "200"}},
        {"mb_%S_WorkMode_CB", SOCKETS, {"UDP", "TCP Client", "TCP Server"}},
        {"mb_%S_OutputData_CB", "UART4 UART8", {"None", "Heave Local & Remote", "Heave Local"}},
        {"markPolarity_CB ppsControlPolarity_CB", "-", {"Negative", "Positive"}},
        {"ppsControlPeriod_CB", "-",
         {"0.05", "0.1",  "0.2",  "0.25", "0.5",  "1.0",  "2.0",  "3.0",  "4.0",  "5.0",  "6.0",  "7.0", "8.0",
          "9.0",  "10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0"}},
    };
    return items;
}

// Object names of the layouts, 27 in all and without duplicates. They stand apart from the widget
// table: a QLayout is not a QWidget, so a search for child widgets does not find it, and no class
// or parent is recorded for it here.
QStringList layouts()
{
    // Every call makes a new list, so keep the result in a variable before iterating: begin() from
    // one call and end() from another would belong to different objects. The names follow no
    // numeric order and have gaps, so they cannot be produced by counting.
    return {"gridLayout_3",  "gridLayout_18", "gridLayout",    "magneticModelGridLayout", "horizontalLayout_17",
            "gridLayout_6",  "gridLayout_14", "gridLayout_16", "gridLayout_12",           "gridLayout_4",
            "gridLayout_19", "gridLayout_7",  "gridLayout_2",  "gridLayout_23",           "gridLayout_27",
            "gridLayout_40", "gridLayout_42", "gridLayout_41", "gridLayout_45",           "gridLayout_22",
            "gridLayout_43", "gridLayout_46", "gridLayout_38", "gridLayout_29",           "gridLayout_8",
            "gridLayout_30", "gridLayout_33"};
}

} // namespace optionsdevicesrows
