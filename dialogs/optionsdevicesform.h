/*
 * Declares the form object of a device options dialog by expanding one list of (class, name) rows
 * into null-initialised pointers, so that other passes over the widgets can reuse the same list.
 * Repeated groups are short lists of their own, stamped with a suffix or number and joined into
 * the master list. setupUi has to run first, because until then the pointers are null and there is
 * nothing for retranslateUi to change. The recorded texts link the two: building notes each source
 * text with its target, and a later language change sets it again. A row, its object name and a
 * slot named after it must stay in step.
 */
#ifndef OPTIONSDEVICESFORM_H
#define OPTIONSDEVICESFORM_H

#include <QList>
#include <QStringList>

// Pointers and references need only a declared name, so the widget headers stay out of every file
// that includes this one. Code that calls a member, or converts a pointer to a base such as
// QWidget, must include the full header itself. HexSpinBox is the one class here that does not
// come from Qt. A row with a class not yet listed needs a forward declaration here too, or the
// expansion in the form class does not compile.
class HexSpinBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFrame;
// Layouts can stand in the rows beside widgets because QLayout also derives from QObject and
// therefore carries an object name.
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
// The common base of widgets and layouts, needed by name for the target of a recorded text.
class QObject;
class QPushButton;
class QRadioButton;
// A spacer is a QLayoutItem but not a QObject, so it has no object name and a search by name
// cannot find it. This is why the spacer pointer is declared by hand in the form class instead of
// appearing as a row.
class QSpacerItem;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QWidget;

// The widget tree of the devices options dialog, built in code. Every widget and named layout
// is a member named like its object. A device family's copy of a group carries the group's
// names with the family's suffix: each group is listed once below, as X(class, name) rows
// stamped per family, and built once by a builder that takes the suffix. setupUi builds the
// tree by object name and then fills the members from it in one walk, so a member without
// its object is found at once.

// Encoder-based odometer: the full group of the main page.
#define TELV_OD_ENCODER_MEMBERS(X)                                                                    \
    X(QGroupBox, encoderBasedOdometer_GB)                                                            \
    X(QCheckBox, encoderBasedOdometer_ChB)                                                           \
    X(QGroupBox, encoderPins_GB)                                                                     \
    X(QLabel, label_5)                                                                               \
    X(QComboBox, encoderPins_CB)                                                                     \
    X(QGroupBox, pulseLength_GB)                                                                     \
    X(QLabel, wheelCirc_LB)                                                                          \
    X(QDoubleSpinBox, wheelCirc_DSB)                                                                 \
    X(QLabel, ticksPerRev_LB)                                                                        \
    X(QSpinBox, ticksPerRev_SB)                                                                      \
    X(QLabel, label_4)                                                                               \
    X(QDoubleSpinBox, pulseLength_DSB)                                                               \
    X(QPushButton, calcEncoderPulseLength_PB_TELV_PRO)                                               \
    X(QLabel, encoderZUPT_Threshold_LB)                                                              \
    X(QDoubleSpinBox, encoderZUPT_Threshold_DSB)

// Encoder-based odometer of the INS page: no encoder pins.
#define TELV_OD_ENCODER_INS_MEMBERS(X)                                                                \
    X(QGroupBox, encoderBasedOdometer_GB_INS)                                                        \
    X(QCheckBox, encoderBasedOdometer_ChB_INS)                                                       \
    X(QGroupBox, pulseLength_GB_INS)                                                                 \
    X(QLabel, wheelCirc_LB_INS)                                                                      \
    X(QDoubleSpinBox, wheelCirc_DSB_INS)                                                             \
    X(QLabel, ticksPerRev_LB_INS)                                                                    \
    X(QSpinBox, ticksPerRev_SB_INS)                                                                  \
    X(QLabel, pulseLength_LB_INS)                                                                    \
    X(QDoubleSpinBox, pulseLength_DSB_INS)                                                           \
    X(QPushButton, calcEncoderPulseLength_PB_INS)                                                    \
    X(QLabel, encoderZUPT_Threshold_LB_INS)                                                          \
    X(QDoubleSpinBox, encoderZUPT_Threshold_DSB_INS)

// Kalman filter for external data, in parts: the frame, the six standard deviations, the
// residual thresholds. Each family's copy takes the parts it has.
#define TELV_OD_KF_GROUP_MEMBERS(X, S) X(QGroupBox, kalmanFilter_GB##S)
// Kept apart from the outer group because the _Tessary, _MRU and _Solvane copies have the outer
// group without this inner one. The suffix is pasted onto the name: _INS gives
// kalmanFilter_STD_GB_INS, while the empty argument in (X, ) leaves kalmanFilter_STD_GB. Empty
// macro arguments are valid from C++11 on.
#define TELV_OD_KF_STD_FRAME_MEMBERS(X, S) X(QGroupBox, kalmanFilter_STD_GB##S)
// Four label and spin box pairs, taken by the unsuffixed, _Ondrel, _INS and _Brevant copies, the
// same four that take the inner frame. For the other families no such member is declared, so code
// that names STD_h_ext_DSB_MRU fails to compile instead of meeting a null pointer at run time. The
// remaining two pairs of the six have lists of their own because their families differ.
#define TELV_OD_KF_STD_MEMBERS(X, S)                                                                  \
    X(QLabel, STD_Fi_La_ext_LB##S)                                                                   \
    X(QDoubleSpinBox, STD_Fi_La_ext_DSB##S)                                                          \
    X(QLabel, STD_h_ext_LB##S)                                                                       \
    X(QDoubleSpinBox, STD_h_ext_DSB##S)                                                              \
    X(QLabel, STD_Vv_ext_LB##S)                                                                      \
    X(QDoubleSpinBox, STD_Vv_ext_DSB##S)                                                             \
    X(QLabel, STDk_aux_LB##S)                                                                        \
    X(QDoubleSpinBox, STDk_aux_DSB##S)
// Separate because six of the seven copies have this pair, all but _Solvane. For _MRU it is the
// only pair: the outer group plus these two rows make three members in total.
#define TELV_OD_KF_VH_MEMBERS(X, S)                                                                   \
    X(QLabel, STD_Vh_ext_LB##S)                                                                      \
    X(QDoubleSpinBox, STD_Vh_ext_DSB##S)
// Taken by the unsuffixed, _Ondrel, _Tessary and _Solvane copies. It is the only pair in the
// _Solvane group, while _Tessary has both this one and the STD_Vh_ext pair directly with the outer
// group, five members in all. Code shared between families must check which pairs a family has
// before it names them.
#define TELV_OD_KF_KA_MEMBERS(X, S)                                                                   \
    X(QLabel, kA_ext_LB##S)                                                                          \
    X(QDoubleSpinBox, kA_ext_DSB##S)
// Goes with the same four families as the full set of deviations. The thresholds are QSpinBox, so
// they hold whole numbers, unlike the QDoubleSpinBox deviations. The first label is
// k_Sigma_V_ODOM_LB while its box is k_Sigma_V_ext_SB, so one name cannot be derived from the
// other by swapping the ending. The spelling residualsThreshols is part of the object name and has
// to match wherever the object is created or looked up.
#define TELV_OD_KF_RESIDUAL_MEMBERS(X, S)                                                             \
    X(QGroupBox, residualsThreshols_GB##S)                                                           \
    X(QLabel, k_Sigma_V_ODOM_LB##S)                                                                  \
    X(QSpinBox, k_Sigma_V_ext_SB##S)                                                                 \
    X(QLabel, k_Sigma_coord_ext_LB##S)                                                               \
    X(QSpinBox, k_Sigma_coord_ext_SB##S)

// Nine members, stamped for six families: unsuffixed, _Tessary, _MRU, _Ondrel, _INS and _Brevant,
// which makes 54 pointers. There is no _Solvane copy. The angle index comes before the kind and
// the family suffix last, so angle 1 for _MRU is extMagAlAngles_1_DSB_MRU. The inner group box has
// no _GB in its name, so a search by that ending misses it.
#define TELV_OD_COMPASS_MEMBERS(X, S)                                                                 \
    X(QGroupBox, extMC_GB##S)                                                                        \
    X(QComboBox, extMC_CB##S)                                                                        \
    X(QGroupBox, externalMagAlignmentAngles##S)                                                      \
    X(QLabel, extMagAlAngles_0_LB##S)                                                                \
    X(QDoubleSpinBox, extMagAlAngles_0_DSB##S)                                                       \
    X(QLabel, extMagAlAngles_1_LB##S)                                                                \
    X(QDoubleSpinBox, extMagAlAngles_1_DSB##S)                                                       \
    X(QLabel, extMagAlAngles_2_LB##S)                                                                \
    X(QDoubleSpinBox, extMagAlAngles_2_DSB##S)

// Stamped for the same six families as the compass group, again without _Solvane. With the suffix
// _INS the rows become aidingData_GB_INS and enableAidingData_ChB_INS. A new family needs its own
// line in the master list as well as matching objects in the built tree.
#define TELV_OD_AIDING_MEMBERS(X, S)                                                                  \
    X(QGroupBox, aidingData_GB##S)                                                                   \
    X(QCheckBox, enableAidingData_ChB##S)

// Five copies: unsuffixed, _MRU, _Ondrel, _INS and _Brevant. _Tessary has the compass and aiding
// groups but not this one, so the set of families has to be looked up group by group and not
// assumed from a neighbouring group.
#define TELV_OD_DVL_MEMBERS(X, S)                                                                     \
    X(QGroupBox, dvlRefFrame_GB##S)                                                                  \
    X(QLabel, dvlRefFrame_LB##S)                                                                     \
    X(QComboBox, dvlRefFrame_CB##S)

// Four copies, unsuffixed, _MRU, _Ondrel and _INS, of seven members each, 28 pointers together.
// _Brevant has the dvlRefFrame group but not this one. The boxes end in _SB although they are
// QDoubleSpinBox, so the class column decides the type and the name ending does not. Code that
// connects to their valueChanged signal has to expect a double.
#define TELV_OD_OFFSET_MEMBERS(X, S)                                                                  \
    X(QGroupBox, odometerPositionRelToIMU_GB##S)                                                     \
    X(QLabel, roOdomRight_LB##S)                                                                     \
    X(QDoubleSpinBox, roOdomRight_SB##S)                                                             \
    X(QLabel, roOdomForward_LB##S)                                                                   \
    X(QDoubleSpinBox, roOdomForward_SB##S)                                                           \
    X(QLabel, roOdomUp_LB##S)                                                                        \
    X(QDoubleSpinBox, roOdomUp_SB##S)

// The two antenna positions and the baseline orientation: the device tab's groups and the
// Tessary page's copies.
#define TELV_OD_ANTENNA_MEMBERS(X, S)                                                                 \
    X(QGroupBox, primaryAntennaPosition_GB##S)                                                       \
    X(QLabel, roGpsRight_LB##S)                                                                      \
    X(QDoubleSpinBox, roGpsRight_SB##S)                                                              \
    X(QLabel, roGpsForward_LB##S)                                                                    \
    X(QDoubleSpinBox, roGpsForward_SB##S)                                                            \
    X(QLabel, roGpsUp_LB##S)                                                                         \
    X(QDoubleSpinBox, roGpsUp_SB##S)                                                                 \
    X(QGroupBox, secondAntennaPosition_GB##S)                                                        \
    X(QLabel, roGpsRight_2_LB##S)                                                                    \
    X(QDoubleSpinBox, roGpsRight_2_SB##S)                                                            \
    X(QLabel, roGpsForward_2_LB##S)                                                                  \
    X(QDoubleSpinBox, roGpsForward_2_SB##S)                                                          \
    X(QLabel, roGpsUp_2_LB##S)                                                                       \
    X(QDoubleSpinBox, roGpsUp_2_SB##S)                                                               \
    X(QGroupBox, antenasBaselineOrientation_GB##S)                                                   \
    X(QLabel, alpha_LB##S)                                                                           \
    X(QDoubleSpinBox, alpha_DSB##S)                                                                  \
    X(QLabel, beta_LB##S)                                                                            \
    X(QDoubleSpinBox, beta_DSB##S)

// The external GNSS receiver group; its frames and lines are named apart on each page.
#define TELV_OD_EXTGNSS_MEMBERS(X, G, S, R, L1, L2, F)                                                   \
    X(QGroupBox, G)                                                                                  \
    X(QRadioButton, receiverPorts_2_COM_RB##R)                                                       \
    X(QRadioButton, receiverPorts_2_Ethernet_RB##R)                                                  \
    X(QFrame, L1)                                                                                    \
    X(QFrame, L2)                                                                                    \
    X(QLabel, ExtGNSS_Protocol_LB##S)                                                                \
    X(QComboBox, ExtGNSS_Protocol_CB##S)                                                             \
    X(QLabel, ExtGNSS_COM_bps_LB##S)                                                                 \
    X(QComboBox, ExtGNSS_COM_bps_CB##S)                                                              \
    X(QGroupBox, F)                                                                                  \
    X(QLabel, Fgps_ext_LB##S)                                                                        \
    X(QSpinBox, Fgps_ext_SB##S)

// One CAN adapter's transmit page (N is 1 or 2).
#define TELV_OD_CAN_TRANSMIT_MEMBERS(X, N)                                                            \
    X(QComboBox, useCAN_##N##_Transmit_CB)                                                           \
    X(QLabel, CAN_##N##_Priority_EDP_DP_LB)                                                          \
    X(HexSpinBox, CAN_##N##_Priority_EDP_DP_HSB)                                                     \
    X(QLabel, CAN_##N##_PDU_Format_LB)                                                               \
    X(HexSpinBox, CAN_##N##_PDU_Format_HSB)                                                          \
    X(QLabel, CAN_##N##_DeviceIdentifier_LB)                                                         \
    X(HexSpinBox, CAN_##N##_DeviceIdentifier_HSB)                                                    \
    X(QCheckBox, regular_CAN_##N##_Message_ChB)                                                      \
    X(QGroupBox, CAN_##N##_MessageSet_GB)                                                            \
    X(QToolButton, CAN_##N##_MessSet_LoadFromFile_PB)                                                \
    X(QToolButton, CAN_##N##_MessSet_SaveToFile_PB)                                                  \
    X(QGroupBox, CAN_##N##_MessSet_SelectDataTypes_GB)                                               \
    X(QLabel, CAN_##N##_SelectMessages_LB)                                                           \
    X(QTreeWidget, CAN_##N##_MessSet_DataTypes_TW)                                                   \
    X(QPushButton, CAN_##N##_MessSet_Read_PB)                                                        \
    X(QPushButton, CAN_##N##_MessSet_Write_PB)                                                       \
    X(QGroupBox, CAN_##N##_MessSet_SelectedDataTypes_GB)                                             \
    X(QLabel, CAN_##N##_SelectedMessages_LB)                                                         \
    X(QListWidget, CAN_##N##_MessSet_SelectedDataTypes_LW)                                           \
    X(QToolButton, CAN_##N##_MessSet_ClearItem_PB)                                                   \
    X(QToolButton, CAN_##N##_MessSet_Clear_PB)                                                       \
    X(QToolButton, CAN_##N##_MessSet_Up_PB)                                                          \
    X(QToolButton, CAN_##N##_MessSet_Down_PB)                                                        \
    X(QLabel, CAN_##N##_MessSet_Info_LB)

// One received CAN signal's column (N is 1, 2 or 3).
#define TELV_OD_CAN_SIGNAL_MEMBERS(X, N)                                                              \
    X(QLabel, CAN_Signal##N##_LB)                                                                    \
    X(QComboBox, CAN_Sig##N##_MesType_CB)                                                            \
    X(HexSpinBox, CAN_Sig##N##_MesID_HSB)                                                            \
    X(QComboBox, CAN_Sig##N##_DataType_CB)                                                           \
    X(QSpinBox, CAN_Sig##N##_StartBit_SB)                                                            \
    X(QSpinBox, CAN_Sig##N##_LenghtBit_SB)                                                           \
    X(QComboBox, CAN_Sig##N##_ByteOrder_CB)                                                          \
    X(QComboBox, CAN_Sig##N##_ValueType_CB)

// One remote socket of the Ethernet module with its data settings (UART4 and UART8).
#define TELV_OD_SOCKET_MEMBERS(X, U)                                                                  \
    X(QComboBox, mb_##U##_f_CB)                                                                      \
    X(QLineEdit, mb_##U##_IP_LE)                                                                     \
    X(QSpinBox, mb_##U##_Port_SB)                                                                    \
    X(QComboBox, mb_##U##_WorkMode_CB)                                                               \
    X(QSpinBox, mb_##U##_FunctionCode_SB)                                                            \
    X(QComboBox, mb_##U##_OutputData_CB)                                                             \
    X(QSpinBox, mb_##U##_FirstRegister_SB)

// Every widget and named layout of the form, as X(class, object name).
#define TELV_OD_FORM_MEMBERS(X) \
    /* frame */ \
    X(QGridLayout, gridLayout_3) \
    X(QTabWidget, optionsDeviceTabs) \
    X(QWidget, telvTab) \
    X(QWidget, gnssReceiverTab) \
    X(QWidget, airDataTab) \
    X(QWidget, ExternalSensorTab) \
    X(QWidget, CAN_COM_Tab) \
    X(QWidget, EthernetTab) \
    X(QWidget, TriggersTab) \
    X(QDialogButtonBox, buttonBox) \
    /* device tab */ \
    X(QGridLayout, gridLayout_18) \
    X(QGroupBox, kryPreferences) \
    X(QGridLayout, gridLayout) \
    X(QLabel, DeviceTypeLabel) \
    X(QComboBox, DeviceType) \
    X(QLabel, COM1_bps_LB) \
    X(QComboBox, COM1_bps_CB) \
    X(QLabel, algorithmType_LB) \
    X(QComboBox, algorithmType_CB) \
    X(QLabel, PeriodLabel) \
    X(QSpinBox, Period) \
    X(QCheckBox, fixedDataRate_ChB) \
    X(QLabel, averagedOutputData_LB) \
    X(QCheckBox, averagedOutputData_ChB) \
    X(QLabel, ptnvLabel) \
    X(QSpinBox, ptnv) \
    X(QLabel, extInitAlignedData_LB) \
    X(QComboBox, extInitAlignedData_CB) \
    X(QLabel, IA_Thresholds_LB) \
    X(QLabel, IA_GyroThreshold_LB) \
    X(QDoubleSpinBox, IA_GyroThreshold_DSB) \
    X(QLabel, IA_MagThreshold_LB) \
    X(QDoubleSpinBox, IA_MagThreshold_DSB) \
    X(QLabel, Device_NameLabel) \
    X(QLineEdit, Device_Name) \
    X(QCheckBox, IMU_sn_var_ChB) \
    X(QLabel, IDNLabel) \
    X(QLineEdit, IDN) \
    X(QLabel, firmwareLabel) \
    X(QLineEdit, firmware) \
    X(QGroupBox, magneticModel) \
    X(QGridLayout, magneticModelGridLayout) \
    X(QLabel, LatitudeLabel) \
    X(QDoubleSpinBox, Latitude) \
    X(QLabel, LongitudeLabel) \
    X(QDoubleSpinBox, Longitude) \
    X(QLabel, AltitudeLabel) \
    X(QDoubleSpinBox, Altitude) \
    X(QLabel, Mdec_dateLabel) \
    X(QDateEdit, Mdec_date) \
    X(QLabel, saveLastPosition_LB) \
    X(QCheckBox, saveLastPosition_ChB) \
    X(QGroupBox, Mdec_GroupBox) \
    X(QHBoxLayout, horizontalLayout_17) \
    X(QLabel, MdecLabel) \
    X(QCheckBox, MdecAuto_CB) \
    X(QDoubleSpinBox, Mdec) \
    X(QPushButton, autoButton) \
    X(QGroupBox, alignmentAngles) \
    X(QLabel, AlAngles_0_Label) \
    X(QDoubleSpinBox, AlAngles_0) \
    X(QLabel, AlAngles_1_Label) \
    X(QDoubleSpinBox, AlAngles_1) \
    X(QLabel, AlAngles_2_Label) \
    X(QDoubleSpinBox, AlAngles_2) \
    X(QCheckBox, sensorsOutputAxes_ChB) \
    X(QGroupBox, autoStart_GroupBox) \
    X(QComboBox, autoStart_CB) \
    X(QGroupBox, verticalPosition_GroupBox) \
    X(QCheckBox, hBarModeChangeAllowing_CB) \
    X(QComboBox, verticalPosition_CB) \
    TELV_OD_ANTENNA_MEMBERS(X, ) \
    X(QGroupBox, pvMeasPoint_GB) \
    X(QLabel, roPV_Right_LB) \
    X(QDoubleSpinBox, roPV_Right_SB) \
    X(QLabel, roPV_Forward_LB) \
    X(QDoubleSpinBox, roPV_Forward_SB) \
    X(QLabel, roPV_Up_LB) \
    X(QDoubleSpinBox, roPV_Up_SB) \
    /* GNSS receiver tab */ \
    X(QGridLayout, gridLayout_6) \
    X(QGroupBox, groupBox_2) \
    X(QLabel, GNSSInfo_LB) \
    X(QGroupBox, groupBox_3) \
    X(QCheckBox, gnssEnabled_ChB) \
    X(QCheckBox, receiverInit_ChB) \
    X(QLabel, Fgps_LB) \
    X(QSpinBox, Fgps_SB) \
    X(QLabel, label) \
    X(QComboBox, altitude_var_CB) \
    X(QCheckBox, PDP_Filter_ChB) \
    X(QGroupBox, groupBox_6) \
    X(QGridLayout, gridLayout_14) \
    X(QRadioButton, receiverPorts_2_COM_RB) \
    X(QRadioButton, receiverPorts_2_Ethernet_RB) \
    X(QLabel, GNSS_COM2_DataSet_LB) \
    X(QComboBox, GNSS_COM2_DataSet_CB) \
    X(QLabel, GNSS_COM2_DataRate_LB) \
    X(QComboBox, GNSS_COM2_DataRate_CB) \
    X(QLabel, GNSS_COM2_bps_LB) \
    X(QComboBox, GNSS_COM2_bps_CB) \
    X(QGroupBox, groupBox_8) \
    X(QGridLayout, gridLayout_16) \
    X(QRadioButton, receiverPorts_3_COM_RB) \
    X(QRadioButton, receiverPorts_3_Ethernet_RB) \
    X(QLabel, GNSS_COM3_DataSet_LB) \
    X(QComboBox, GNSS_COM3_DataSet_CB) \
    X(QLabel, GNSS_COM3_DataRate_LB) \
    X(QComboBox, GNSS_COM3_DataRate_CB) \
    X(QLabel, GNSS_COM3_bps_LB) \
    X(QComboBox, GNSS_COM3_bps_CB) \
    X(QGroupBox, NMEA_Set_GB) \
    X(QGridLayout, gridLayout_12) \
    X(QCheckBox, GGA_CB) \
    X(QComboBox, GGA_DataRate_CB) \
    X(QCheckBox, GSA_CB) \
    X(QComboBox, GSA_DataRate_CB) \
    X(QCheckBox, RMC_CB) \
    X(QComboBox, RMC_DataRate_CB) \
    X(QCheckBox, VTG_CB) \
    X(QComboBox, VTG_DataRate_CB) \
    X(QCheckBox, ZDA_CB) \
    X(QComboBox, ZDA_DataRate_CB) \
    X(QCheckBox, HDT_CB) \
    X(QGroupBox, groupBox_4) \
    X(QGridLayout, gridLayout_4) \
    X(QRadioButton, GNSS_corr_type_NO_RB) \
    X(QRadioButton, GNSS_corr_type_AUTO_RB) \
    X(QRadioButton, GNSS_corr_type_SBAS_RB) \
    X(QComboBox, useSBAS_CB) \
    X(QRadioButton, GNSS_corr_type_TerraStar_RB) \
    X(QComboBox, useTerraStar_CB) \
    X(QRadioButton, GNSS_corr_type_DGPS_RB) \
    X(QComboBox, useDGPS_CB) \
    X(QLabel, GNSS_COM3_bps_LB_2) \
    X(QComboBox, GNSS_COM3_bps_CB_2) \
    X(QCheckBox, gnssExtendedInfo_ChB) \
    X(QGroupBox, COM4_On_GNSS_Tab_GB) \
    X(QGridLayout, gridLayout_19) \
    X(QLabel, COM4_DataRate_LB_2) \
    X(QComboBox, ODOM_COM4_DataRate_On_GNSS_Tab_CB) \
    X(QLabel, COM4_bps_LB_2) \
    X(QComboBox, ODOM_COM4_bps_On_GNSS_Tab_CB) \
    X(QGroupBox, receiverType_GB) \
    X(QComboBox, receiverType_CB) \
    X(QGroupBox, GNSSReceiverModels_GroupBox) \
    X(QGridLayout, gridLayout_7) \
    X(QPushButton, GNSSModelsList_Button) \
    X(QComboBox, GNSSModels_ComboBox) \
    /* air data tab */ \
    X(QGridLayout, gridLayout_2) \
    X(QGroupBox, groupBox) \
    X(QComboBox, baroAltimeter_CB) \
    X(QLabel, STD_h_bar_LB) \
    X(QDoubleSpinBox, STD_h_bar_DSB) \
    X(QGroupBox, differentialPressureSensor_GB) \
    X(QComboBox, differentialPressureSensor_CB) \
    X(QLabel, DiffPress_bandwidth_LB) \
    X(QSpinBox, DiffPress_bandwidth_SB) \
    X(QGroupBox, airSpeed_GB) \
    X(QLabel, airSpeedSourse_LB) \
    X(QComboBox, airSpeedSourse_CB) \
    X(QLabel, v_air_cut_LB) \
    X(QDoubleSpinBox, v_air_cut_DSB) \
    X(QLabel, t_air_offset_LB) \
    X(QDoubleSpinBox, t_air_offset_DSB) \
    /* external sensors tab: the pages and each family's groups */ \
    X(QStackedWidget, externalSensors_StackedWidget) \
    X(QWidget, main) \
    X(QWidget, Tessary) \
    X(QWidget, MRU) \
    X(QWidget, Ondrel) \
    X(QWidget, Solvane) \
    X(QWidget, page) \
    X(QWidget, Brevant) \
    TELV_OD_ENCODER_MEMBERS(X) \
    TELV_OD_ENCODER_INS_MEMBERS(X) \
    TELV_OD_KF_GROUP_MEMBERS(X, ) \
    TELV_OD_KF_STD_FRAME_MEMBERS(X, ) \
    TELV_OD_KF_STD_MEMBERS(X, ) \
    TELV_OD_KF_VH_MEMBERS(X, ) \
    TELV_OD_KF_KA_MEMBERS(X, ) \
    TELV_OD_KF_RESIDUAL_MEMBERS(X, ) \
    TELV_OD_KF_GROUP_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_STD_FRAME_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_STD_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_VH_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_KA_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_RESIDUAL_MEMBERS(X, _Ondrel) \
    TELV_OD_KF_GROUP_MEMBERS(X, _INS) \
    TELV_OD_KF_STD_FRAME_MEMBERS(X, _INS) \
    TELV_OD_KF_STD_MEMBERS(X, _INS) \
    TELV_OD_KF_VH_MEMBERS(X, _INS) \
    TELV_OD_KF_RESIDUAL_MEMBERS(X, _INS) \
    TELV_OD_KF_GROUP_MEMBERS(X, _Brevant) \
    TELV_OD_KF_STD_FRAME_MEMBERS(X, _Brevant) \
    TELV_OD_KF_STD_MEMBERS(X, _Brevant) \
    TELV_OD_KF_VH_MEMBERS(X, _Brevant) \
    TELV_OD_KF_RESIDUAL_MEMBERS(X, _Brevant) \
    TELV_OD_KF_GROUP_MEMBERS(X, _Tessary) \
    TELV_OD_KF_VH_MEMBERS(X, _Tessary) \
    TELV_OD_KF_KA_MEMBERS(X, _Tessary) \
    TELV_OD_KF_GROUP_MEMBERS(X, _MRU) \
    TELV_OD_KF_VH_MEMBERS(X, _MRU) \
    TELV_OD_KF_GROUP_MEMBERS(X, _Solvane) \
    TELV_OD_KF_KA_MEMBERS(X, _Solvane) \
    TELV_OD_COMPASS_MEMBERS(X, ) \
    TELV_OD_COMPASS_MEMBERS(X, _Tessary) \
    TELV_OD_COMPASS_MEMBERS(X, _MRU) \
    TELV_OD_COMPASS_MEMBERS(X, _Ondrel) \
    TELV_OD_COMPASS_MEMBERS(X, _INS) \
    TELV_OD_COMPASS_MEMBERS(X, _Brevant) \
    TELV_OD_AIDING_MEMBERS(X, ) \
    TELV_OD_AIDING_MEMBERS(X, _Tessary) \
    TELV_OD_AIDING_MEMBERS(X, _MRU) \
    TELV_OD_AIDING_MEMBERS(X, _Ondrel) \
    TELV_OD_AIDING_MEMBERS(X, _INS) \
    TELV_OD_AIDING_MEMBERS(X, _Brevant) \
    X(QGroupBox, kfWindEstim_GB) \
    X(QGroupBox, groupBox_10) \
    X(QLabel, p_w_LB) \
    X(QDoubleSpinBox, p_w_DSB) \
    X(QLabel, p_as0_LB) \
    X(QDoubleSpinBox, p_as0_DSB) \
    X(QGroupBox, groupBox_11) \
    X(QLabel, q_w_LB) \
    X(QDoubleSpinBox, q_w_DSB) \
    X(QLabel, q_as0_LB) \
    X(QDoubleSpinBox, q_as0_DSB) \
    X(QGroupBox, groupBox_12) \
    X(QLabel, r_w_LB) \
    X(QDoubleSpinBox, r_w_DSB) \
    X(QGroupBox, kfWindEstim_GB_INS) \
    X(QGroupBox, groupBox_18) \
    X(QLabel, r_w_LB_INS) \
    X(QDoubleSpinBox, r_w_DSB_INS) \
    X(QGroupBox, kfWindEstim_GB_Brevant) \
    X(QGroupBox, groupBox_21) \
    X(QLabel, r_w_LB_Brevant) \
    X(QDoubleSpinBox, r_w_DSB_Brevant) \
    TELV_OD_DVL_MEMBERS(X, ) \
    TELV_OD_DVL_MEMBERS(X, _MRU) \
    TELV_OD_DVL_MEMBERS(X, _Ondrel) \
    TELV_OD_DVL_MEMBERS(X, _INS) \
    TELV_OD_DVL_MEMBERS(X, _Brevant) \
    TELV_OD_OFFSET_MEMBERS(X, ) \
    TELV_OD_OFFSET_MEMBERS(X, _MRU) \
    TELV_OD_OFFSET_MEMBERS(X, _Ondrel) \
    TELV_OD_OFFSET_MEMBERS(X, _INS) \
    TELV_OD_EXTGNSS_MEMBERS(X, ExtGNSSReceiverProtocol_GB, , _Main, line, line_2, Fgps_ext_GB) \
    TELV_OD_EXTGNSS_MEMBERS(X, ExtGNSSReceiverProtocol_Tessary_GB, _Tessary, _Tessary, line_3, line_4, Fgps_ext_GB_2) \
    TELV_OD_EXTGNSS_MEMBERS(X, ExtGNSSReceiverProtocol_GB_Ondrel, _Ondrel, _Ondrel, line_7, line_8, Fgps_ext_GB_Ondrel) \
    TELV_OD_EXTGNSS_MEMBERS(X, ExtGNSSReceiverProtocol_GB_INS, _INS, _INS, line_5, line_6, Fgps_ext_GB_INS) \
    TELV_OD_ANTENNA_MEMBERS(X, _Tessary) \
    /* CAN and COM tab */ \
    X(QGridLayout, gridLayout_23) \
    X(QTabWidget, CAN_Adapter_Tabs) \
    X(QWidget, tab) \
    X(QWidget, tab_2) \
    X(QLabel, CAN_1_Bps_LB) \
    X(QComboBox, CAN_1_Bps_CB) \
    X(QTabWidget, CAN_1_Adapter_Tabs) \
    X(QWidget, CAN_1_Adapter_TransmitTab) \
    X(QWidget, CAN_1_Adapter_ReceiveTab) \
    X(QGridLayout, gridLayout_27) \
    X(QGridLayout, gridLayout_40) \
    X(QGridLayout, gridLayout_42) \
    X(QGridLayout, gridLayout_41) \
    TELV_OD_CAN_TRANSMIT_MEMBERS(X, 1) \
    X(QGridLayout, gridLayout_45) \
    X(QLabel, CAN_Sig1_MesType_LB) \
    X(QLabel, CAN_Sig1_MesID_LB) \
    X(QLabel, CAN_Sig1_DataType_LB) \
    X(QLabel, CAN_Sig1_StartBit_LB) \
    X(QLabel, CAN_Sig1_LenghtBit_LB_2) \
    X(QLabel, CAN_Sig1_ByteOrder_LB) \
    X(QLabel, CAN_Sig1_ValueType_LB) \
    X(QLabel, CAN_Sig1_Factor_LB) \
    X(QLabel, CAN_Sig1_Offset_LB) \
    TELV_OD_CAN_SIGNAL_MEMBERS(X, 1) \
    TELV_OD_CAN_SIGNAL_MEMBERS(X, 2) \
    TELV_OD_CAN_SIGNAL_MEMBERS(X, 3) \
    X(QDoubleSpinBox, CAN_Sig1_Factor_DSB) \
    X(QDoubleSpinBox, CAN_Sig1_Offset_DSB) \
    X(QDoubleSpinBox, CAN_Sig2_Factor_DSB) \
    X(QDoubleSpinBox, CAN_Sig2_Offset_DSB) \
    X(QLabel, reverse_gear_LB) \
    X(QSpinBox, reverse_gear_SB) \
    X(QLabel, CAN_2_Bps_LB) \
    X(QComboBox, CAN_2_Bps_CB) \
    X(QTabWidget, CAN_2_Adapter_Tabs) \
    X(QWidget, CAN_2_Adapter_TransmitTab_2) \
    TELV_OD_CAN_TRANSMIT_MEMBERS(X, 2) \
    X(QGroupBox, COM_Port4_GB) \
    X(QGridLayout, gridLayout_22) \
    X(QComboBox, ODOM_COM4_enabled_CB) \
    X(QLabel, COM4_DataRate_LB) \
    X(QComboBox, ODOM_COM4_DataRate_CB) \
    X(QLabel, COM4_bps_LB) \
    X(QComboBox, ODOM_COM4_bps_CB) \
    X(QGroupBox, COM_Port5_GB) \
    X(QCheckBox, COM5_Data_ChB) \
    X(QGroupBox, COM_Port5_bps_GB) \
    X(QLabel, COM5_bps_LB) \
    X(QComboBox, COM5_bps_CB) \
    /* Ethernet tab */ \
    X(QGridLayout, gridLayout_43) \
    X(QGroupBox, groupBox_5) \
    X(QGridLayout, gridLayout_46) \
    X(QLabel, mb_Ethernet_ini_LB) \
    X(QComboBox, mb_Ethernet_ini_CB) \
    X(QLabel, mb_Ethernet_status_LB) \
    X(QGroupBox, localSocket_GB) \
    X(QGridLayout, gridLayout_38) \
    X(QCheckBox, mb_IMU_SettingsIP_ChB) \
    X(QLabel, mb_IMU_IP_LB) \
    X(QLineEdit, mb_IMU_IP_LE) \
    X(QLabel, mb_IMU_Port_LB) \
    X(QSpinBox, mb_IMU_Port_SB) \
    X(QLabel, mb_IMU_mask_LB) \
    X(QLineEdit, mb_IMU_mask_LE) \
    X(QLabel, mb_IMU_gateway_LB) \
    X(QLineEdit, mb_IMU_gateway_LE) \
    X(QGridLayout, gridLayout_29) \
    X(QLabel, CAN_Signal1_LB_2) \
    X(QLabel, label_7) \
    X(QLabel, label_8) \
    X(QLabel, label_6) \
    X(QLabel, label_9) \
    X(QLabel, label_10) \
    X(QLabel, label_11) \
    X(QLabel, label_12) \
    X(QLabel, label_13) \
    X(QLabel, label_14) \
    X(QLabel, label_15) \
    X(QLabel, label_16) \
    X(QLabel, label_17) \
    X(QLabel, label_18) \
    X(QLabel, label_19) \
    X(QLabel, label_20) \
    X(QLineEdit, mb_USART1_IP_LE) \
    X(QSpinBox, mb_USART1_Port_SB) \
    X(QComboBox, mb_USART1_WorkMode_CB) \
    TELV_OD_SOCKET_MEMBERS(X, UART4) \
    TELV_OD_SOCKET_MEMBERS(X, UART8) \
    /* triggers tab */ \
    X(QGridLayout, gridLayout_8) \
    X(QGroupBox, markInputsControl_GB) \
    X(QGridLayout, gridLayout_30) \
    X(QLabel, markPolarity_LB) \
    X(QComboBox, markPolarity_CB) \
    X(QLabel, markOffset_LB) \
    X(QSpinBox, markOffset_SB) \
    X(QLabel, markPeriod_LB) \
    X(QSpinBox, markPeriod_SB) \
    X(QGroupBox, ppsControl_GB) \
    X(QGridLayout, gridLayout_33) \
    X(QLabel, ppsSwitch_LB) \
    X(QComboBox, ppsSwitch_CB) \
    X(QLabel, ppsControlPolarity_LB) \
    X(QComboBox, ppsControlPolarity_CB) \
    X(QLabel, ppsControlPeriod_LB) \
    X(QComboBox, ppsControlPeriod_CB) \
    X(QLabel, ppsControlPulseWidth_LB) \
    X(QSpinBox, ppsControlPulseWidth_SB) \
    X(QGroupBox, frqSynchrol_GB) \
    X(QLabel, frqSynchrol_LB) \
    X(QSpinBox, frqSynchrol_SB)

// Holds pointers only and declares no destructor, so destroying this object deletes no widget.
// Widgets in a Qt tree are deleted by their parent, so once the dialog is gone these pointers
// dangle and must not be used. A copy of this object points at the same widgets and does not
// create a second form. Object names are also half of the automatic slot names: a slot for
// DeviceType begins with on_DeviceType_, and renaming the row and object without the slot breaks
// that connection, which the compiler does not notice.
class Ui_OptionsDevices
{
public:
// Turns one row into one member: X(QLabel, COM1_bps_LB) becomes QLabel *COM1_bps_LB = nullptr;
// with the semicolon supplied here, because the rows of the lists are separated by nothing but
// white space. Any other macro passed as X must likewise end its own statement. The null
// initialiser gives a defined value to a member read before setupUi has filled it.
#define TELV_OD_DECLARE(Class, name) Class *name = nullptr;
    // All rows land in one class scope, so a name used twice is a compile error. This is why the
    // external receiver group takes a separate suffix for its radio buttons: its unsuffixed copy
    // passes _Main and yields receiverPorts_2_COM_RB_Main, since the GNSS receiver tab already
    // owns receiverPorts_2_COM_RB. Section notes inside the list must be block comments, because
    // continued lines are joined before comments are removed and a line comment would swallow
    // every row after it. A member called main is legal, as C++ reserves that name only at global
    // scope.
    TELV_OD_FORM_MEMBERS(TELV_OD_DECLARE)
#undef TELV_OD_DECLARE
    // Beside receiverInit_ChB; the dialog collapses it.
    QSpacerItem *receiverInitSpacer = nullptr;

    // Builds the whole tree on the dialog, retranslates it once, connects the button box and
    // the dialog's on_<object>_<signal> slots.
    void setupUi(QDialog *OptionsDevices);
    // Sets every text through the translator in the context "OptionsDevices"; a combo box with
    // items of its own is cleared and given its list again.
    void retranslateUi(QDialog *OptionsDevices);

    // A text of the form, kept so that retranslateUi can set it again. Public only so that the
    // builder's helpers can record what they make.
    struct Text
    {
        // Says which property of the target the text belongs to, which the pointer cannot tell
        // because QObject has no text setter of its own. One widget may need several records, for
        // example its caption and its tool tip, so the kind belongs to the record and not to the
        // widget. In Qt the button classes share setText through QAbstractButton, so push buttons,
        // tool buttons, check boxes and radio buttons need no separate kinds. A new value also
        // needs handling where the records are applied.
        enum Kind { WindowTitle, Label, Button, Group, TabText, ToolTip, Items, LineText };
        // Not owned, and a plain pointer rather than a QPointer, so it does not become null when
        // the object is destroyed. Its real class must fit the kind: Items, for instance, needs a
        // combo box.
        QObject *target;
        Kind kind;
        // Stays the untranslated string because that is the key a Qt translator looks up together
        // with the context; text already shown in another language would find no entry at the next
        // change. Without an entry, Qt returns the source itself. Only the pointer is stored, so
        // the characters must outlive the record, as string literals do. Unlike tabPage, the first
        // three fields have no default, so whoever makes a record has to set them.
        const char *source;         // untranslated text; unused for Items
        // The order matters, since a position in this list becomes the item's index in the combo
        // box. Refilling replaces the whole content, so entries added at run time to a combo box
        // that has such a record are lost at the next retranslation. QComboBox::clear also drops
        // the current selection and any item data, and it can emit index signals, which slots
        // connected to the box have to tolerate.
        QList<const char *> items;  // the combo box's own list
        // A tab title belongs to the QTabWidget and is set by index, not on the page itself.
        // Keeping the page lets the index be looked up at the moment of use, so a record stays
        // right after tabs are moved or removed, where a stored number could then name the wrong
        // tab. It stays null for the other kinds.
        QWidget *tabPage = nullptr; // the page whose tab a TabText names
    };
    // Filled while the tree is built and read again at each retranslation, so a text set directly
    // on a widget without a record here keeps its old language. The recorded targets must live as
    // long as retranslateUi may still be called; a widget deleted earlier has to have its records
    // removed first.
    QList<Text> texts;
};

namespace Ui {
// Adds no state, only the name Ui::OptionsDevices that Qt forms conventionally use. Because it is
// a real class and not an alias, a dialog header can forward-declare it inside namespace Ui and
// hold just a pointer, which keeps this long member list out of the files that include the dialog.
// The class must be complete where that pointer is created and deleted.
class OptionsDevices : public Ui_OptionsDevices
{
};
} // namespace Ui

#endif
