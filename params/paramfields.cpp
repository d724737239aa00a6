/*
 * Describes, as constant tables, where each named value lies in a device's parameter image, and
 * looks rows up by name or by byte. Three tables cover the device block, the program's own
 * settings behind it and the device-information record kept inside those settings. Callers take a
 * table from one of the three functions at the end and ask it through find() or at(), or call
 * findImageField(), which searches all three and answers with an offset in the whole image. The
 * name indexes are built on first use and only read afterwards.
 */
#include "params/paramfields.h"

#include <QByteArray>
#include <QHash>

#include <cstring>
#include <iterator>

// Device block layout; the order is the device's. The last column is how the address dump
// prints the row's values: its own choice per row, since neither the stored type nor the
// reserved flag decides it (the two reserved floats of the IMU range print as numbers).
static const ParamField kBlockFields[] = {
    {"Reserved0", 0, FieldType::Bytes, 6, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"f_calc", 6, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"n_avr", 8, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"T_Nominal_0", 10, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"A_abs", 12, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"cor_A", 14, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"cor_H", 16, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"f_out", 18, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"t_ia", 20, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"R_cp", 22, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"P_c", 58, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Uw00", 94, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"K_cp", 106, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Ua00", 142, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"M_cp", 154, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Um00", 190, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"kH", 202, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"wcH_max", 206, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"kA", 210, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"wcA_max", 214, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Latitude", 218, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"Ta_cut_1", 222, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Ta_cut_2", 226, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Tm_cut_1", 230, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Tm_cut_2", 234, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"A_cut", 238, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"M_cut", 242, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"kHi", 246, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"kAi", 250, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"STDw", 254, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Sw", 258, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"STDa", 262, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"STDk", 266, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"e0", 270, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"B_c", 274, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"ga1", 310, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"ga2", 334, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"aa1", 358, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"aa2", 382, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"ma1", 406, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"ma2", 430, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"K_cm0", 454, FieldType::F32, 3, 0, 0, 0, Dump::fix(8, 15)},
    {"ClbMagDispThreshold", 466, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"R_cm0", 470, FieldType::F32, 3, 0, 0, 0, Dump::fix(9, 15)},
    {"T_Nominal_1_8", 482, FieldType::I16, 8, 0, 0, 0, Dump::dec},
    {"M_cm0", 498, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"Tm_c", 510, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Hm0", 546, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"Mdec", 558, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"Longitude", 562, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"Altitude", 566, FieldType::F32, 1, 0, 0, 0, Dump::fix(3)},
    {"AlAngles", 570, FieldType::F32, 3, 0, 0, 0, Dump::fix(2)},
    {"Mdec_date", 582, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"SFG", 586, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"BiasG", 590, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"SFA", 594, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"BiasA", 598, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"SFM", 602, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"BiasM", 606, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"Device_Name", 610, FieldType::Char, 8, 0, 0, 0, Dump::text8},
    {"A_cut_dr_est", 618, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"M_cut_dr_est", 622, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"gainH", 626, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"gainA", 630, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"T_begin_est", 634, FieldType::F32, 1, 0, 0, 0, Dump::fix(0)},
    {"T_est", 638, FieldType::F32, 1, 0, 0, 0, Dump::fix(0)},
    {"MultiType", 642, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Fadc", 643, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"DeviceType", 644, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Estimator", 645, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"T_f", 646, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"ksi", 650, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Multi_Modes", 654, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"sensorsSet", 655, FieldType::U8, 1, 0, 0, 0, Dump::hex},
    {"t_delay_fa", 656, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"t_delay_as", 658, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"T_limit_minsw", 660, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"T_limit_maxsw", 662, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"G_limitsw", 664, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"BIff", 665, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"koef_otkl", 666, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"T_limit_sleepsw", 670, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"G_limit_sleepsw", 672, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"delta_UaccY", 674, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"time_average", 676, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"D_acc", 678, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Shot_detect", 682, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"W_type", 683, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ClbInclinationThreshold", 684, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Acc_lim", 686, FieldType::F32, 3, 0, 0, 0, Dump::fix(4)},
    {"Gyro_lim", 698, FieldType::F32, 2, 0, 0, 0, Dump::fix(4)},
    {"shot_lock_time", 706, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"ClbSuccessThreshold", 708, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Mag_abs_cut", 710, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Gyro_cut2", 714, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"CalibrType", 718, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ClbCount", 719, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ClbSuccess", 720, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Reserved1", 721, FieldType::Bytes, 1, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"koef_Sigma_Acc", 722, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"koef_Sigma_Mag", 723, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"TargetOffsets", 724, FieldType::F32, 2, 0, 0, 0, Dump::fix(4)},
    {"N_ma", 732, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ro", 733, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"T1aa", 739, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Gyro_p", 740, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"toff", 744, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"gpoly1", 745, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"gpoly2", 769, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"apoly1", 793, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"apoly2", 817, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"mpoly1", 841, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"mpoly2", 865, FieldType::F32, 6, 3, 0, 0, Dump::fix(6, 15)},
    {"ThermoCompType", 889, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"dGyro_lim", 890, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"dMag_lim", 892, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"dMag2_lim", 894, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Gyro_cut1", 896, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"Td_cut_HP", 900, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"Td_cut_LP", 904, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"t_delay_af", 908, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"T_Wdr", 910, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"dt_GE", 912, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"dK_id_GE", 914, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"dI_cut", 918, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"T_H", 920, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"PR_treshold_LC", 921, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Az_Zone_min", 922, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"P_Zone_min", 923, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Zone_ctr_lim", 924, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"count_shock_max", 925, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"R_Sun", 926, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"R_Star1", 927, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"R_Star2", 928, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IStar_min", 929, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IStar_out_max", 930, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"StarPredict", 931, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CornerX", 932, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"CornerY", 934, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"HalvoryVariant", 936, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"AutoStart", 937, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"SBAScontrol", 938, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_COM2_data_rate", 939, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GyroXYZ", 940, FieldType::U8, 3, 0, 0, 0, Dump::dec},
    {"hk_ext", 943, FieldType::U8, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"no_data_avr", 944, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"COM1_bps", 945, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"COM1_bps_TELV", 946, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Mdec_AUTO", 947, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Accel_var", 948, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Mag_var", 949, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Mag_sn", 950, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Algorithm_type", 952, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"OSTREL1_data", 953, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"h_bar_mode_change", 954, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"TdLP", 955, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"Gyro_LP_cut", 959, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"wcH_max_gain", 963, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"wcA_max_gain", 964, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"rotated_sensors", 965, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"InitAlign_block_type", 966, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"NMEA_logs_COM2", 967, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"catapult_start", 969, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"A_catapult_cut", 970, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"GNSS_type", 971, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Stop_on_failure", 972, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Gyro_Bandwidth", 973, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Accel_Bandwidth", 974, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Sensors_output_axes", 975, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Sensors_output_var", 976, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IMU_type", 977, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Fixed_data_rate", 978, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ProcPCB_type", 979, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STD_PR_init", 980, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_K_init", 981, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"IMUP_ODR", 982, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IMUP_LPF_frq", 983, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Ext_GNSS_protocol", 984, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Ext_GNSS_COM_bps", 985, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Volt1min", 986, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Volt1max", 988, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Fgps_ext", 990, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"DVL_frame", 991, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_regular_msg", 992, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Output_data_avrg", 993, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"External_AlAngles", 994, FieldType::F32, 3, 0, 0, 0, Dump::fix(3, 15)},
    {"_gyroNoise", 1006, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"_gyroSFstd", 1010, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"_gyroBiasMeasStd", 1014, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"_gyroBiasExcStd", 1018, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 17)},
    {"Reserved_IMU_P", 1022, FieldType::F32, 1, 0, 0, FieldFlag::Reserved, Dump::fix(0, 15)},
    {"Reserved_IMU_P", 1026, FieldType::F32, 1, 0, 0, FieldFlag::Reserved, Dump::fix(0, 15)},
    {"_accsNoiseRMS", 1030, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"_accDynamicGain", 1034, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"VPEfilter_bandwidth", 1038, FieldType::F32, 1, 0, 0, 0, Dump::fix(2, 15)},
    {"MotionType", 1042, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ZUPT_IMU_P", 1043, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Reserved_IMU_P", 1044, FieldType::Bytes, 90, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"Ext_MC", 1134, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Priority_EDP_DP", 1135, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PDU_Format", 1136, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Frq_SYNHRO", 1137, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IMU_sn_var", 1138, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IMU_ini_var", 1139, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Mag_auto_clb", 1140, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"RHor", 1141, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"RZ", 1145, FieldType::F32, 1, 0, 0, 0, Dump::fix(8, 15)},
    {"GyroF_Bandwidth", 1149, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Air_speed_sourse", 1151, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"V_air_cut", 1152, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"DiffPress_bandwidth", 1153, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"T_air_offset", 1154, FieldType::I16, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"KF_restart_delay", 1156, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"Reserved2", 1157, FieldType::Bytes, 95, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"DiffPress_var", 1252, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"communication_mode", 1253, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_Ethernet_ini", 1254, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_Ethernet_status", 1255, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"RS485_bus_addr", 1256, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"firmware_version", 1257, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"kA_ext", 1259, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"mb_IMU_gateway", 1261, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"mb_IMU_masks", 1265, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"estimate_gyro_scale", 1269, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Sw_k_init", 1270, FieldType::F32, 1, 0, 0, 0, Dump::fix(2, 15)},
    {"Sw_k", 1274, FieldType::F32, 1, 0, 0, 0, Dump::fix(2, 15)},
    {"IA_Mag_threshold", 1278, FieldType::U16, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"IA_Gyro_threshold", 1280, FieldType::U16, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"mb_UART4_f", 1282, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART4_IP", 1283, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"mb_UART4_Port", 1287, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"mb_UART4_WorkMode", 1289, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART4_FunctionCode", 1290, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART4_OutputData", 1291, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART4_FirstRegister", 1292, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_f", 1296, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_IP", 1297, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"mb_UART8_Port", 1301, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_WorkMode", 1303, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_FunctionCode", 1304, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_OutputData", 1305, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_UART8_FirstRegister", 1306, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"mb_USART1_IP", 1310, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"mb_USART1_Port", 1314, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"mb_USART1_WorkMode", 1316, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_IMU_SettingsIP", 1317, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"mb_IMU_IP", 1318, FieldType::U8, 4, 0, 0, 0, Dump::dec},
    {"mb_IMU_Port", 1322, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Freeze_PV", 1324, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Gyro_cut3", 1325, FieldType::F32, 1, 0, 0, 0, Dump::fix(2)},
    {"Enable_PDPFILTER", 1329, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"kR_coord_rtk", 1330, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"kR_V_rtk", 1331, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"kR_Ku_rtk", 1332, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Use_CAN2", 1333, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN2_bps", 1334, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN2_dev_ID", 1335, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN2_Priority_EDP_DP", 1336, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN2_PDU_Format", 1337, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN2_regular_msg", 1338, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PPS_pulse_width_long", 1339, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"Save_last_pos", 1343, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Reverse_gear", 1344, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"WS_reset_period", 1345, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Receiver_noise_est", 1347, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Sa_rtk", 1348, FieldType::U16, 1, 0, 0.000001, 0, Dump::scaled(6)},
    {"CAN_Sig1_MesType", 1350, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_MesID", 1351, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_DataType", 1355, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_Startbit", 1356, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_Lenght", 1357, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_ByteOrder", 1358, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_ValueType", 1359, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig1_Factor", 1360, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"CAN_Sig1_Offset", 1364, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"CAN_Sig2_MesType", 1368, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_MesID", 1369, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_DataType", 1373, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_Startbit", 1374, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_Lenght", 1375, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_ByteOrder", 1376, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_ValueType", 1377, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig2_Factor", 1378, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"CAN_Sig2_Offset", 1382, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"CAN_Sig3_MesType", 1386, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_MesID", 1387, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_DataType", 1391, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_Startbit", 1392, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_Lenght", 1393, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_ByteOrder", 1394, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_ValueType", 1395, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_Sig3_Factor", 1396, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"CAN_Sig3_Offset", 1400, FieldType::F32, 1, 0, 0, 0, Dump::fix(11, 20)},
    {"COM5_data", 1404, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"TerraStarType", 1405, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STD_Vh_zupt", 1406, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"STD_Vv_zupt", 1408, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"Velocity_constraints", 1410, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Preset_param_var", 1411, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Encoder_pins", 1412, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Wave_sensor_mode", 1413, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Wheel_circ", 1414, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"Ticks_per_rev", 1416, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Receiver_ports_23", 1418, FieldType::U8, 1, 0, 0, 0, Dump::bin8},
    {"Receiver_init", 1419, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"T_LP_alt", 1420, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Heave_var", 1422, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STDk_aux", 1423, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Time_stamp_round", 1425, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Time_stamp_corr", 1426, FieldType::I16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"T0_heave", 1428, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_coord_ext", 1429, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"STD_Vv_ext", 1431, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_h_ext", 1433, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_fi_la_ext", 1435, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"ro_pv", 1437, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"pulse_length", 1443, FieldType::F32, 1, 0, 0, 0, Dump::fix(6)},
    {"Encoder_ZUPT_threshold", 1447, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"ro_odom", 1448, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"Odometer_type", 1454, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"P_w", 1455, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"P_as0", 1456, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Q_w", 1457, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"Q_as0", 1461, FieldType::F32, 1, 0, 0, 0, Dump::fix(4)},
    {"R_w", 1465, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"COM1_Aiding_data", 1466, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Ant_baseline_set", 1467, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Alpha_gps", 1468, FieldType::I16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Beta_gps", 1470, FieldType::I16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"ro_gps_second", 1472, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_Vh_rtk", 1478, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"STD_Vv_rtk", 1480, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"k_Sigma_coord_rtk", 1482, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_V_rtk", 1484, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_Ku_rtk", 1486, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_Ku2A_rtk", 1488, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Altitude_var", 1490, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GGA_data_rate", 1491, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GSA_data_rate", 1492, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"RMC_data_rate", 1493, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"VTG_data_rate", 1494, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ZDA_data_rate", 1495, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Sw_alpha", 1496, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Alpha_K_init", 1497, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"Alpha_K_est", 1498, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ODOM_COM4_enabled", 1499, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ODOM_COM4_data_rate", 1500, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ODOM_COM4_bps", 1501, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_V_ext", 1502, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STD_Vh_ext", 1503, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"GNSS_COM3_data_set", 1504, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"HSS_res", 1505, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Power_fft_HSS", 1506, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_COM2_data_set", 1507, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"dig_P9", 1508, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"dig_P10", 1510, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"Hs_wave", 1512, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"t_INS_max_new", 1513, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"CAN_bps", 1515, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Use_CAN", 1516, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CAN_dev_ID", 1517, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_Ku2A", 1518, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STD_fi_la_rtk", 1519, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_h_rtk", 1521, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"ms_pos_corr", 1523, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ZUPT", 1524, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Vh_zupt", 1525, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Vv_zupt", 1526, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Tv_zupt", 1527, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Use_mags", 1528, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ext_info", 1529, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"MARK_switch", 1530, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"MARK_polarity", 1531, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"MARK_timebias", 1532, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"MARK_timeguard", 1534, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"PPS_switch", 1536, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PPS_polarity", 1537, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PPS_period", 1538, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PPS_pulse_width", 1539, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"GNSS_COM3_data_rate", 1541, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_COM2_bps", 1542, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Vh_cut", 1543, FieldType::U8, 1, 0, 0.1, 0, Dump::scaled(1)},
    {"KF_H_meas", 1544, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_corr_type", 1545, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_corr_format", 1546, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_COM3_bps", 1547, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Power_fft_min", 1548, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"F_fft", 1549, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Sa", 1550, FieldType::U8, 1, 0, 0.0001, 0, Dump::scaled(4)},
    {"STD_fi_la", 1551, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_h", 1553, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_Vh", 1555, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_Vv", 1556, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STD_h_bar", 1557, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"kR_coord", 1558, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"kR_V", 1559, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"kR_Ku", 1560, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_coord", 1561, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_V", 1562, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"k_Sigma_Ku", 1563, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STD_fi_la_init", 1564, FieldType::U8, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"STD_Vh_init", 1565, FieldType::U8, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"Sw_init", 1566, FieldType::U8, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"Sa_init", 1567, FieldType::U8, 1, 0, 0.0001, 0, Dump::scaled(4)},
    {"Angl_var", 1568, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"t_INS_max", 1569, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ro_gps", 1570, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"ro_tp", 1576, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"fh_HP", 1582, FieldType::U8, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"fh_LP", 1583, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"h_bar_mode", 1585, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"baro_enabled", 1586, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"GNSS_enabled", 1587, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Fgps", 1588, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"AC1 / dig_T1", 1589, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"AC2 / dig_T2", 1591, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"AC3 / dig_T3", 1593, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"AC4 / dig_P1", 1595, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"AC5 / dig_P2", 1597, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"AC6 / dig_P3", 1599, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"B1 / dig_P4", 1601, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"B2 / dig_P5", 1603, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"MB / dig_P6", 1605, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"MC / dig_P7", 1607, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"MD / dig_P8", 1609, FieldType::I16, 1, 0, 0, 0, Dump::dec},
    {"QTmc_ii", 1611, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"QTmc_ij", 1613, FieldType::U16, 1, 0, 0.001, 0, Dump::scaled(3)},
    {"FlyZoneType", 1615, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"BoresightingCountSuccess", 1616, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"InitClbType", 1617, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"STmc_ii", 1618, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"STmc_ij", 1620, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"SHt0", 1622, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"SErr", 1624, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"ISunMax", 1626, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"IOutMin", 1627, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"SunPredict", 1628, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"FramesAverage", 1629, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"QHt0", 1630, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"Tm_c_OptoKRY", 1632, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Hm0_OptoKRY", 1668, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"Tm_c_2D2T", 1680, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Hm0_2D2T", 1716, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"Tm_c_Z", 1728, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Hm0_Z", 1764, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"Tm_c_AC", 1776, FieldType::F32, 9, 3, 0, 0, Dump::fix(6, 15)},
    {"Hm0_AC", 1812, FieldType::F32, 3, 0, 0, 0, Dump::fix(6, 15)},
    {"PLSFramesForOneFix", 1824, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PLSLogicalLevelThreshold", 1825, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"PLSLogicalCutOffThreshold", 1826, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"PLSDiffCutOffThreshold", 1828, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"QuorvexIntrinsics_2", 1830, FieldType::F32, 10, 5, 0, 0, Dump::fix(13)},
    {"CamClbModel_2", 1870, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"ReservedForZJ", 1871, FieldType::Bytes, 39, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"CKRY_time_delay", 1910, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CKRY_rate", 1911, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamResolution", 1912, FieldType::I8, 1, 0, 0, 0, Dump::dec},
    {"CamClbModel_1", 1913, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamBinning", 1914, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamClock", 1915, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamExposureTarget", 1916, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"CamExposure", 1918, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"CamExposureAuto", 1920, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamGain", 1921, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamBlacklevel", 1922, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamBlacklevelAuto", 1923, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamGamma", 1924, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"CamContrast", 1925, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"CamBrightness", 1927, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"QuorvexIntrinsics_1", 1928, FieldType::F64, 10, 5, 0, 0, Dump::fix(13)},
    {"LumicamSN_1", 2008, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"LumicamSN_2", 2012, FieldType::U32, 1, 0, 0, 0, Dump::dec},
    {"Do_H", 2016, FieldType::U16, 1, 0, 0.00000001, 0, Dump::scaled(8)},
    {"count_optic_threshold_H", 2018, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"RefCovLim_H", 2020, FieldType::U16, 1, 0, 0.00000001, 0, Dump::scaled(8)},
    {"RMS_optic_threshold_H", 2022, FieldType::U16, 1, 0, 0.01, 0, Dump::scaled(2)},
    {"Gyro_threshold_H", 2024, FieldType::U16, 1, 0, 0, 0, Dump::dec},
    {"optic_time_delay_H", 2026, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"RFlimit", 2027, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"RFlimitAllowance", 2028, FieldType::U8, 1, 0, 0, 0, Dump::dec},
    {"Reserved5", 2029, FieldType::Bytes, 2, 0, 0, FieldFlag::Reserved, Dump::dash},
    {"Extrinsics_1", 2031, FieldType::I8, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"Extrinsics_2", 2034, FieldType::I16, 3, 0, 0.01, 0, Dump::scaled(2)},
    {"IDN", 2040, FieldType::Char, 8, 0, 0, 0, Dump::text8},
};

// Program settings area: what the program keeps beside a device's block.
static const ParamField kProgramFields[] = {
    {"N_c", 2048, FieldType::F32, 9, 3, 0, 0},
    {"Q_c", 2084, FieldType::F32, 9, 3, 0, 0},
    {"H_c", 2120, FieldType::F32, 9, 3, 0, 0},
    {"paramDate", 2156, FieldType::F64, 1, 0, 0, 0},
    {"firmwareVersion", 2164, FieldType::Char, 40, 0, 0, 0},
    {"outputDataFormat", 2204, FieldType::U8, 1, 0, 0, 0},
    {"programType", 2205, FieldType::U8, 1, 0, 0, 0},
    {"portName", 2206, FieldType::Char, 40, 0, 0, 0},
    {"runDuration", 2246, FieldType::I32, 1, 0, 0, 0},
    {"averageData", 2250, FieldType::U16, 1, 0, 0, 0},
    {"outputMode", 2252, FieldType::U8, 1, 0, 0, 0},
    {"", 2253, FieldType::Bytes, 1, 0, 0, FieldFlag::Reserved},
    {"gyroDataScale", 2254, FieldType::U16, 1, 0, 0, 0},
    {"accelDataScale", 2256, FieldType::U16, 1, 0, 0, 0},
    {"magDataScale", 2258, FieldType::U16, 1, 0, 0, 0},
    {"interfaceColour", 2260, FieldType::U8, 3, 0, 0, 0},
    {"allowDataSaving", 2263, FieldType::U8, 1, 0, 0, 0},
    {"writeData", 2264, FieldType::U8, 1, 0, 0, 0},
    {"", 2265, FieldType::Bytes, 4, 0, 0, FieldFlag::Reserved},
    {"windowMaximized", 2269, FieldType::U8, 1, 0, 0, 0},
    {"windowWidth", 2270, FieldType::I16, 1, 0, 0, 0},
    {"windowHeight", 2272, FieldType::I16, 1, 0, 0, 0},
    {"windowX", 2274, FieldType::I16, 1, 0, 0, 0},
    {"windowY", 2276, FieldType::I16, 1, 0, 0, 0},
    {"", 2278, FieldType::Bytes, 1, 0, 0, FieldFlag::Reserved},
    {"allowAutoStart", 2279, FieldType::U8, 1, 0, 0, 0},
    {"enableDebugLog", 2280, FieldType::U8, 1, 0, 0, 0},
    {"deviceInfo", 2281, FieldType::Bytes, 166, 0, 0, 0},
    {"allowCreateSeparateRunFolder", 2447, FieldType::U8, 1, 0, 0, 0},
    {"portBaudCode", 2448, FieldType::U8, 1, 0, 0, 0},
    {"flashWritingExtTimeout", 2449, FieldType::U8, 1, 0, 0, 0},
    {"vapkPacketCode", 2450, FieldType::U8, 1, 0, 0, 0},
    {"useTcp", 2451, FieldType::U8, 1, 0, 0, 0},
    {"ipAddress", 2452, FieldType::U8, 4, 0, 0, 0},
    {"tcpPort", 2456, FieldType::U16, 1, 0, 0, 0},
    {"remoteHeaveCode", 2458, FieldType::U16, 1, 0, 0, 0},
    {"", 2460, FieldType::Bytes, 612, 0, 0, FieldFlag::Reserved},
};

// Device-information record (the device's reply, kept inside the program settings area).
static const ParamField kDeviceInfoFields[] = {
    {"serialNumber", 0, FieldType::Char, 8, 0, 0, 0},
    {"firmwareVersion", 8, FieldType::Char, 40, 0, 0, 0},
    {"pressureSensorType", 48, FieldType::U8, 1, 0, 0, 0},
    {"imuType", 49, FieldType::U8, 1, 0, 0, 0},
    {"imuSerialNumber", 50, FieldType::Char, 8, 0, 0, 0},
    {"imuFirmwareVersion", 58, FieldType::Char, 40, 0, 0, 0},
    {"gnssModel", 98, FieldType::Char, 16, 0, 0, 0},
    {"gnssSerialNumber", 114, FieldType::Char, 16, 0, 0, 0},
    {"gnssReceiver", 130, FieldType::Char, 16, 0, 0, 0},
    {"gnssFirmwareVersion", 146, FieldType::Char, 16, 0, 0, 0},
    {"gpsWeek", 162, FieldType::U16, 1, 0, 0, 0},
    {"maxDataRate", 164, FieldType::U8, 1, 0, 0, 0},
    {"externalSensorType", 165, FieldType::U8, 1, 0, 0, 0},
};

// Gives the bytes one element takes in the image; a row's length is this times its element count.
// The table offsets rest on these sizes: R_cp at 22 holds nine floats, 9 x 4 = 36 bytes, so the
// next row, P_c, starts at 58. The starts are written out as numbers and do not follow a size
// changed here, so the rows would no longer meet.
int fieldTypeSize(FieldType type)
{
    switch (type) {
    // Bytes and Char rows give their length as the element count, so a text of eight characters
    // such as IDN is eight elements, from 2040 to 2047, right before the first program row at
    // 2048.
    case FieldType::Bytes:
    case FieldType::Char:
    case FieldType::U8:
    case FieldType::I8:
        return 1;
    // Two-byte values may start at an odd offset: NMEA_logs_COM2 takes 967 and 968, and
    // catapult_start follows at 969. The image is packed, so code that reads such a value has to
    // copy or assemble its bytes rather than cast a pointer to them.
    case FieldType::U16:
    case FieldType::I16:
        return 2;
    // Whole numbers and single-precision floats share this size, so the type alone tells them
    // apart: ClbMagDispThreshold at 466 is a U32, and the R_cm0 values that follow it from 470 are
    // floats.
    case FieldType::U32:
    case FieldType::I32:
    case FieldType::F32:
        return 4;
    // QuorvexIntrinsics_1 holds ten doubles, 80 bytes from 1928 to 2007, while QuorvexIntrinsics_2
    // holds ten floats, 40 bytes from 1830 to 1869. Despite the like names the two cannot be read
    // by the same element size.
    case FieldType::F64:
        return 8;
    }
    // Reached by a value that no case names. The switch has no default, so a compiler can warn
    // when the enumeration gains a type without a size; until it gets one, that type counts as one
    // byte.
    return 1;
}

// Turns the stored type into a word. The pointer leads to a string literal, valid for the whole
// run and not to be freed. The word tells how a value is stored, not what it amounts to:
// GyroF_Bandwidth, a U16 with the scale 0.01, is still "uint16".
const char *fieldTypeName(FieldType type)
{
    switch (type) {
    // Bytes and Char have the same size but different words, which keeps raw space such as
    // Reserved0 apart from text such as Device_Name.
    case FieldType::Bytes: return "bytes";
    case FieldType::Char: return "char";
    case FieldType::U8: return "uint8";
    case FieldType::I8: return "int8";
    case FieldType::U16: return "uint16";
    case FieldType::I16: return "int16";
    case FieldType::U32: return "uint32";
    case FieldType::I32: return "int32";
    case FieldType::F32: return "float";
    case FieldType::F64: return "double";
    }
    // Matches the fallback of fieldTypeSize(), where a type that no case names also counts as raw
    // bytes. A type added to one switch needs its case in the other, or its word and its size
    // would disagree.
    return "bytes";
}

// The size of one element, not of the row: 1 for mb_IMU_IP, whose four U8 lie from 1318 to 1321,
// and 2 for ro_gps with its three I16. An element lies at the row's offset plus its index times
// this size, so the third ro_gps value is at 1570 + 2 x 2 = 1574, and the next row starts at 1576.
int ParamField::elementSize() const
{
    return fieldTypeSize(type);
}

namespace {

using FieldIndex = QHash<QByteArray, const ParamField *>;

// The first row of each name, as the linear search finds it.
FieldIndex indexByName(const ParamField *rows, int size)
{
    // The keys are copies of the names, made as each const char pointer turns into a QByteArray,
    // but the values are bare pointers into the caller's array. That array must outlive the index,
    // which holds for the static tables passed in here.
    FieldIndex index;
    // Room for all rows at once spares the hash from growing while it fills. Unnamed and repeated
    // rows leave a little of it unused.
    index.reserve(size);
    // Walks upwards and keeps the first of equal names. Reserved_IMU_P stands three times in the
    // block table, at 1022, 1026 and 1044, and the index answers with the row at 1022; insert()
    // without the check would replace it twice and leave the one at 1044. Rows with an empty name
    // get no entry.
    for (int i = 0; i < size; ++i)
        if (*rows[i].name && !index.contains(rows[i].name))
            index.insert(rows[i].name, &rows[i]);
    return index;
}

} // namespace

// Finds a row by its exact name and gives null for a null, empty or unknown one. One of the three
// whole tables is answered from a hash, any other by a walk over its rows, and both ways give the
// same row. The name must match to the last character, case included: the sensor words are stored
// under names such as "AC1 / dig_T1", so "AC1" alone finds nothing. The result points into the
// table and is not the caller's to delete.
const ParamField *ParamFieldTable::find(const char *name) const
{
    // An empty name must not reach the walk below, where strcmp() would match it with an unnamed
    // row such as the one at 2253. A null one may be given neither to strlen() nor to strcmp().
    if (!name || !*name)
        return nullptr;
    // The options dialogs look up every bound field by name on each load and store, a few
    // hundred a dialog: the three whole tables are indexed once.
    static const struct
    {
        // The address of the first row tells which table the index belongs to; the rows themselves
        // are not compared.
        const ParamField *rows;
        // The count is needed too, because a table can begin at the same row and be shorter. In
        // one that held only the first ten block rows, "IDN" must not be found, though the full
        // index knows that name.
        int size;
        // Built when the first call with a usable name gets here, then kept until the program
        // ends. C++ runs the initialisation of a local static once even when several threads
        // arrive together, and afterwards the index is only read, so lookups take no lock of their
        // own.
        FieldIndex index;
    } indexes[] = {{kBlockFields, int(std::size(kBlockFields)), indexByName(kBlockFields, int(std::size(kBlockFields)))},
                   {kProgramFields, int(std::size(kProgramFields)),
                    indexByName(kProgramFields, int(std::size(kProgramFields)))},
                   {kDeviceInfoFields, int(std::size(kDeviceInfoFields)),
                    indexByName(kDeviceInfoFields, int(std::size(kDeviceInfoFields)))}};
    // A whole table is settled here, found or not: value() gives a null pointer for a name the
    // hash lacks, and the walk below is not tried. fromRawData() wraps the caller's characters
    // without copying them. That is enough because the key lives just for this lookup, so the text
    // may go away once the call returns.
    for (const auto &whole : indexes)
        if (rows == whole.rows && size == whole.size)
            return whole.index.value(QByteArray::fromRawData(name, int(std::strlen(name))));
    // Serves a table that is not one of the three whole ones, such as a slice of one. A new table
    // that is searched often needs its own entry in indexes for the faster way; without it the
    // answers are the same, at the cost of one strcmp() for each row passed.
    for (const ParamField &f : *this) {
        // Each row needs a name that is not null, since strcmp() reads it and indexByName() looks
        // at its first character. A row without a name therefore carries an empty string.
        if (std::strcmp(f.name, name) == 0)
            return &f;
    }
    return nullptr;
}

// Finds the row whose bytes include the offset, so an address in the middle of an array leads to
// the array's row. The offset counts as the table's own rows do: from the image's start for the
// block and the program settings, from the record's start for the device information. The same 60
// is therefore P_c (58 to 93) in the block table and imuFirmwareVersion (58 to 97) in the
// device-information table.
const ParamField *ParamFieldTable::at(int offset) const
{
    // The rows are tried in table order and the first that fits is taken, with no index to shorten
    // the way. Unnamed rows count here, unlike in a search by name: any offset from 2265 to 2268
    // gives the four-byte program row with the empty name.
    for (const ParamField &f : *this) {
        // Both ends belong to the row, since lastByte() is compared with <=. For T_f, a float at
        // 646, offset 649 is still inside, and 650 belongs to ksi.
        if (offset >= f.offset && offset <= f.lastByte())
            return &f;
    }
    // Null means that no row of this table holds the byte: a negative offset, or one past the end
    // such as 166 in the device-information table, whose last row is the single byte at 165.
    return nullptr;
}

// Finds a name anywhere in the image and gives its row together with the offset from the image's
// start. The row's own offset is not enough, because device-information rows count from the start
// of their record: gpsWeek, at 162 there, comes back with ParamOffset::deviceInfo + 162, while
// Latitude in the device block keeps its 218. To reach the bytes, use the offset in the
// ImageField, not the one in the row.
ImageField findImageField(const char *name)
{
    // The report printer asks for a few hundred names a report: one index, made once.
    static const QHash<QByteArray, ImageField> index = [] {
        // Filling a local hash inside the lambda lets the finished index be const: all inserts are
        // done before the first lookup, and nothing can change it later.
        QHash<QByteArray, ImageField> h;
        // The order decides which row a name shared by two areas means, since the first one
        // entered stays. firmwareVersion stands in the device information at 8 and in the program
        // settings at 2164; the device information comes first, so the name gives
        // ParamOffset::deviceInfo + 8. The row at 2164 is reached through
        // programAreaFields().find(). Swapping these entries would change what such a name reads,
        // with no error to show it.
        const struct
        {
            // Only a view, the address of the first row and a count, so holding it by value copies
            // no rows.
            ParamFieldTable table;
            // What has to be added to a row's offset to count from the image's start. The program
            // rows already count that way, so their base is 0 like the block's; a base of 2048
            // would add the start twice and put N_c at 4096.
            int base;
        } areas[] = {{deviceBlockFields(), 0}, {deviceInfoFields(), ParamOffset::deviceInfo}, {programAreaFields(), 0}};
        // A repeated name keeps its first place within a table as well as across the three. The
        // stored address of f leads into the static array, not into the view in areas, so it stays
        // valid after the lambda has returned.
        for (const auto &area : areas)
            for (const ParamField &f : area.table)
                if (*f.name && !h.contains(f.name))
                    h.insert(f.name, ImageField{&f, area.base + f.offset});
        return h;
    }();
    // Gives the same default ImageField as an unknown name does below, so callers have one case to
    // test. The check also keeps a null pointer away from strlen().
    if (!name || !*name)
        return ImageField();
    // The key borrows the caller's characters, so the several hundred lookups of a report copy no
    // names. The result is a value of its own, and the row it points to stays valid for the whole
    // run.
    return index.value(QByteArray::fromRawData(name, int(std::strlen(name))));
}

// The whole device block, from Reserved0 at 0 to IDN, which ends at 2047. The table may be passed
// by value and kept as long as wanted, because its rows are static. find() recognises it by
// exactly this address and count.
ParamFieldTable deviceBlockFields()
{
    // The count comes from the array itself, so a row added above is included without a change
    // here. It equals the std::size() that find() compares with; a count written as a number could
    // drift from it and send each search through the slower walk.
    return {kBlockFields, int(sizeof(kBlockFields) / sizeof(kBlockFields[0]))};
}

// The program's settings, from 2048 to 3071: the last row starts at 2460 and fills 612 bytes.
// Offsets count from the start of the whole image, so for a buffer holding this area alone 2048
// has to be taken off first. The rows follow each other without a gap, the unnamed reserved ones
// filling the places between. A new setting has to be cut out of such a row, which then starts
// later or gets shorter by the same number of bytes.
ParamFieldTable programAreaFields()
{
    // Rows of this table and of the device information end before the dump column, which then
    // takes its default. A row meant to print in a particular form has to name it, as the block
    // rows do.
    return {kProgramFields, int(sizeof(kProgramFields) / sizeof(kProgramFields[0]))};
}

// The device-information record, 166 bytes with offsets from its own start. The program table
// holds it as the single row deviceInfo, 166 bytes from 2281 to 2446, so the two lengths have to
// change together. For an image address in that range the program table's at() gives just that one
// row; to learn the field, take off the row's start and ask this table: 2331 - 2281 = 50 is
// imuSerialNumber.
ParamFieldTable deviceInfoFields()
{
    return {kDeviceInfoFields, int(sizeof(kDeviceInfoFields) / sizeof(kDeviceInfoFields[0]))};
}
