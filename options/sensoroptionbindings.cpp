/*
 * Holds the tables that tie widgets of the option dialogs to fields of the device record. Small
 * constexpr builders each make one row of widget name or stem, field name, element, bind kind and
 * shape. The rows sit in file-local arrays, and the functions at the end hand each array out with
 * its row count. Nothing here reads a widget or a record: the rows are data for the code that
 * walks them. The names are string literals, so the compiler cannot catch a misspelt widget or
 * field. Row order is load order, and some rows depend on rows above them.
 */
#include "options/sensoroptionbindings.h"

namespace SensorOptionBindings {

namespace {

// Binds one widget to one number. The element picks the entry of an array field and stays 0 for a
// plain one: targetPosRightSB, targetPosForwardSB and targetPosUpSB take entries 0, 1 and 2 of
// ro_tp.
constexpr BindingRow value(const char *widget, const char *field, int element = 0)
{
    // The element is narrowed to eight bits, so 256 would wrap round to 0 and name the wrong
    // entry.
    return {widget, field, quint8(element), Bind::Value, Shape::Scalar};
}
// One row covers the whole field. It carries no length, so the code that walks the table has to
// get that from the field or the widgets.
constexpr BindingRow vector(const char *stem, const char *field)
{
    return {stem, field, 0, Bind::Value, Shape::Vector};
}
// The stem is the common start of the cells' widget names, followed by a row digit and a column
// digit, as SensorsRules::matrixCell builds them. It may differ from the field's name: the widgets
// of H_c have the stem M_c.
constexpr BindingRow matrix(const char *stem, const char *field)
{
    return {stem, field, 0, Bind::Value, Shape::Matrix};
}
constexpr BindingRow check(const char *widget, const char *field)
{
    return {widget, field, 0, Bind::Check, Shape::Scalar};
}
// For a field whose sense is opposite to its widget's, as with roundTimeStamp_ChB and
// Alpha_K_est_Chb. Using check() instead would still compile, and would turn the setting round
// without an error.
constexpr BindingRow inverted(const char *widget, const char *field)
{
    return {widget, field, 0, Bind::CheckInverted, Shape::Scalar};
}
// What is bound is the position in the list, not the text, so the order of the widget's items is
// part of what a stored value means.
constexpr BindingRow index(const char *widget, const char *field)
{
    return {widget, field, 0, Bind::Index, Shape::Scalar};
}
// Differs from index() only in the bind kind, which leaves the special treatment of the value to
// the code that walks the table. Used for motionType_CB and pcbType_CB.
constexpr BindingRow indexOrLast(const char *widget, const char *field)
{
    return {widget, field, 0, Bind::IndexOrLast, Shape::Scalar};
}
// The first argument names a rule and need not be a widget: sensorsSet is one byte shown in two
// boxes. The field may be null, as it is for matrixSetters, so code handling these rows must check
// before looking the field up.
constexpr BindingRow special(const char *rule, const char *field)
{
    return {rule, field, 0, Bind::Special, Shape::Scalar};
}

// Takes the row count from the array's size, so a new row needs no second edit: the two rows of
// kCorrectionSolvaneWsMru give 2. It works only on the array itself; on a pointer, sizeof would
// measure the pointer and the count would be wrong.
#define TABLE(rows) BindingTable{rows, int(sizeof rows / sizeof rows[0])}

// --- correction options ----------------------------------------------------------------------

const BindingRow kCorrectionBefore[] = {
    // horizon correction
    special("cor_H", "cor_H"),
    special("A_abs", "A_abs"),
    value("kG", "kH"),
    value("kGi", "kHi"),
    value("Ta_cut_1", "Ta_cut_1"),
    value("Ta_cut_2", "Ta_cut_2"),
    value("A_cut", "A_cut"),
    value("wcG_max", "wcH_max"),
    value("wcG_max_gain_SB", "wcH_max_gain"),
    // azimuth correction
    special("cor_A", "cor_A"),
    value("kA", "kA"),
    value("kAi", "kAi"),
    value("Tm_cut_1", "Tm_cut_1"),
    value("Tm_cut_2", "Tm_cut_2"),
    value("M_cut", "M_cut"),
    value("wcA_max", "wcA_max"),
    value("wcA_max_gain_SB", "wcA_max_gain"),
    value("Mag_abs_cut", "Mag_abs_cut"),
    value("dI_cut", "dI_cut"),
    value("Td_cut_HP", "Td_cut_HP"),
    value("Td_cut_LP", "Td_cut_LP"),
    value("DUS_cut1", "Gyro_cut1"),
    value("DUS_cut2", "Gyro_cut2"),
    // Kalman filter, but for the heading misalignment group
    value("STDw", "STDw"),
    value("Sw", "Sw"),
    value("STDa", "STDa"),
    value("STDk", "STDk"),
    value("Sa_SB", "Sa"),
    value("Sa_rtk_DSB", "Sa_rtk"),
    value("STD_Fi_La_DSB", "STD_fi_la"),
    value("STD_h_DSB", "STD_h"),
    value("STD_Vh_DSB", "STD_Vh"),
    value("STD_Vv_DSB", "STD_Vv"),
    value("STD_Fi_La_RTK_DSB", "STD_fi_la_rtk"),
    value("STD_h_RTK_DSB", "STD_h_rtk"),
    value("STD_Vh_RTK_DSB", "STD_Vh_rtk"),
    value("STD_Vv_RTK_DSB", "STD_Vv_rtk"),
    value("kR_coord_SB", "kR_coord"),
    value("kR_V_SB", "kR_V"),
    value("kR_Ku_SB", "kR_Ku"),
    value("kR_coord_rtk_SB", "kR_coord_rtk"),
    value("kR_V_rtk_SB", "kR_V_rtk"),
    value("kR_Ku_rtk_SB", "kR_Ku_rtk"),
    value("k_Sigma_coord_SB", "k_Sigma_coord"),
    value("k_Sigma_V_SB", "k_Sigma_V"),
    value("k_Sigma_Ku_SB", "k_Sigma_Ku"),
    value("k_Sigma_Ku_2A_SB", "k_Sigma_Ku2A"),
    value("k_Sigma_coord_RTK_SB", "k_Sigma_coord_rtk"),
    value("k_Sigma_V_RTK_SB", "k_Sigma_V_rtk"),
    value("k_Sigma_Ku_RTK_SB", "k_Sigma_Ku_rtk"),
    value("k_Sigma_Ku_2A_RTK_SB", "k_Sigma_Ku2A_rtk"),
    value("e0_DSB", "e0"),
    value("koef_Sigma_Acc_SB", "koef_Sigma_Acc"),
    value("koef_Sigma_Mag_SB", "koef_Sigma_Mag"),
    value("STD_fi_la_init_SB", "STD_fi_la_init"),
    value("STD_Vh_init_SB", "STD_Vh_init"),
    value("Sw_init_SB", "Sw_init"),
    value("Sa_init_SB", "Sa_init"),
    value("STD_PR_init_DSB", "STD_PR_init"),
    value("STD_K_init_DSB", "STD_K_init"),
    check("gyroScaleEstimation_GB", "estimate_gyro_scale"),
    value("Sw_k_init_DSB", "Sw_k_init"),
    value("Sw_k_DSB", "Sw_k"),
    // estimator; its radio state follows both correction types, loaded above
    special("Estimator", "Estimator"),
    value("A_cut_dr_est", "A_cut_dr_est"),
    value("M_cut_dr_est", "M_cut_dr_est"),
    value("gainA", "gainA"),
    value("gainG", "gainH"),
    value("T_begin_est", "T_begin_est"),
    value("T_est", "T_est"),
    // heave calculation up to the FFT frequency
    value("fh_HP_SB", "fh_HP"),
    value("fh_LP_SB", "fh_LP"),
    value("targetPosRightSB", "ro_tp", 0),
    value("targetPosForwardSB", "ro_tp", 1),
    value("targetPosUpSB", "ro_tp", 2),
    value("Power_fft_min_SB", "Power_fft_min"),
    value("Power_fft_HSS_SB", "Power_fft_HSS"),
    value("F_fft_SB", "F_fft"),
};

// W_type is bound as a check mark here, as a number in kShotShockDetection and through a special
// rule in kVrSensor, so a change to what its values mean touches all three tables.
const BindingRow kCorrectionMain[] = {
    value("MultiType", "MultiType"),
    value("Fadc", "Fadc"),
    value("BIff", "BIff"),
    value("TdLP_DSB", "TdLP"),
    value("DUS_LP_cut_DSB", "Gyro_LP_cut"),
    value("Hk_ext", "hk_ext"),
    index("OSTREL1_data_CB", "OSTREL1_data"),
    special("T_Ins_Max_SB", "t_INS_max_new"),
    check("Use_mags_ChB", "Use_mags"),
    // after Use_mags_ChB: "Magnetometers" checks and locks it
    special("headingCorrectionType_CB", "KF_H_meas"),
    value("Vh_cut_SB", "Vh_cut"),
    check("ZuptOptions_GB", "ZUPT"),
    check("Freeze_PV_ChB", "Freeze_PV"),
    check("freezeOrientation_ChB", "W_type"),
    value("zuptDUS_cut3_DSB", "Gyro_cut3"),
    value("Vh_zupt_DSB", "Vh_zupt"),
    value("Vv_zupt_DSB", "Vv_zupt"),
    value("Tv_zupt_DSB", "Tv_zupt"),
    value("zuptSTD_Vh_DSB", "STD_Vh_zupt"),
    value("zuptSTD_Vv_DSB", "STD_Vv_zupt"),
    check("receiverNoiseEst_ChB", "Receiver_noise_est"),
    check("velocityConstraints_ChB", "Velocity_constraints"),
    check("stopOnFailure_ChB", "Stop_on_failure"),
    value("KF_RestartDelay_DSB", "KF_restart_delay"),
    value("timeStampCorr_DSB", "Time_stamp_corr"),
    check("msPosCorr_ChB", "ms_pos_corr"),
    inverted("roundTimeStamp_ChB", "Time_stamp_round"),
    value("T_Wdr_SB", "T_Wdr"),
    value("GyroF_Bandwidth_DSB", "GyroF_Bandwidth"),
    check("catapultStart_ChB", "catapult_start"),
    value("A_catapult_cut_DSB", "A_catapult_cut"),
};

// The four fields here are also bound in kCorrectionMain; only the widgets differ, by their
// suffix. This page has no Use_mags row, so its heading correction rule cannot count on one having
// been loaded before it, as the rule of the main page can.
const BindingRow kCorrectionTessary[] = {
    value("Hk_ext_DSB_Tessary", "hk_ext"),
    special("headingCorrectionType_CB_Tessary", "KF_H_meas"),
    value("Vh_cut_SB_Tessary", "Vh_cut"),
    value("GyroF_Bandwidth_DSB_Tessary", "GyroF_Bandwidth"),
};

// Binds just the two fields that both other settings pages have as well. KF_H_meas and Vh_cut have
// no row here, so nothing in this table touches them.
const BindingRow kCorrectionSolvaneWsMru[] = {
    value("Hk_ext_DSB_Solvane_WS_MRU", "hk_ext"),
    value("GyroF_Bandwidth_DSB_Solvane_WS_MRU", "GyroF_Bandwidth"),
};

// Carries on the heave tab where kCorrectionBefore leaves it at F_fft_SB. A heave row moved from
// one part to the other therefore also moves to the other side of the settings page in the load
// order. The leading underscore in names such as _gyroNoise belongs to the field's name and must
// stay.
const BindingRow kCorrectionAfter[] = {
    // the rest of the heave tab
    check("calcHsWave_ChB", "Hs_wave"),
    check("waveSensorMode_ChB", "Wave_sensor_mode"),
    value("WS_reset_period_SB", "WS_reset_period"),
    check("heaveHighResolution_ChB", "HSS_res"),
    value("T0heave_SB", "T0_heave"),
    index("heaveVariant_CB", "Heave_var"),
    value("T_LP_alt_DSB", "T_LP_alt"),
    // heading misalignment group of the Kalman filter tab
    inverted("Alpha_K_est_Chb", "Alpha_K_est"),
    value("Alpha_K_init_DSB", "Alpha_K_init"),
    value("Sw_alpha_DSB", "Sw_alpha"),
    // IMU tilt algorithm
    value("gyroNoiseRMS_DSB", "_gyroNoise"),
    value("gyroScaleFactorError_DSB", "_gyroSFstd"),
    value("gyroBiasDrift_DSB", "_gyroBiasMeasStd"),
    value("gyroBiasRMS_DSB", "_gyroBiasExcStd"),
    value("accNoiseRMS_DSB", "_accsNoiseRMS"),
    value("accDynamicGain_DSB", "_accDynamicGain"),
    value("dynamic_LPF_DSB", "VPEfilter_bandwidth"),
    check("ZUPT_IMU_P_ChB", "ZUPT_IMU_P"),
    indexOrLast("motionType_CB", "MotionType"),
};

// --- sensors options -------------------------------------------------------------------------

const BindingRow kSensors[] = {
    matrix("N_c", "N_c"),
    vector("Uw00", "Uw00"),
    matrix("B_c", "B_c"),
    matrix("Q_c", "Q_c"),
    vector("Ua00", "Ua00"),
    matrix("M_c", "H_c"),
    vector("Um00", "Um00"),
    matrix("Tm_c", "Tm_c"),
    vector("Hm0", "Hm0"),
    matrix("Tm_c_OptoKRY", "Tm_c_OptoKRY"),
    vector("Hm0_OptoKRY", "Hm0_OptoKRY"),
    matrix("Tm_c_2D2T", "Tm_c_2D2T"),
    vector("Hm0_2D2T", "Hm0_2D2T"),
    matrix("Tm_c_Z", "Tm_c_Z"),
    vector("Hm0_Z", "Hm0_Z"),
    matrix("Tm_c_AC", "Tm_c_AC"),
    vector("Hm0_AC", "Hm0_AC"),
    matrix("ga1", "ga1"),
    matrix("ga2", "ga2"),
    matrix("gpoly1", "gpoly1"),
    matrix("gpoly2", "gpoly2"),
    matrix("aa1", "aa1"),
    matrix("aa2", "aa2"),
    matrix("apoly1", "apoly1"),
    matrix("apoly2", "apoly2"),
    matrix("ma1", "ma1"),
    matrix("ma2", "ma2"),
    matrix("mpoly1", "mpoly1"),
    matrix("mpoly2", "mpoly2"),
    value("SFG", "SFG"),
    value("BiasG", "BiasG"),
    value("SFA", "SFA"),
    value("BiasA", "BiasA"),
    value("SFM", "SFM"),
    value("BiasM", "BiasM"),
    value("CalibrType", "CalibrType"),
    value("ClbCount", "ClbCount"),
    value("ClbSuccess", "ClbSuccess"),
    special("ThermoCompType", "ThermoCompType"),
    value("T_Nominal_0", "T_Nominal_0"),
    vector("T_Nominal_1_8", "T_Nominal_1_8"),
    special("sensorsSet", "sensorsSet"),
    index("accSensorVariant", "Accel_var"),
    special("magSensorVariant", "Mag_var"),
    check("rotateKalder_ADXL355_CB", "rotated_sensors"),
    special("gyroBandWidth_CB", "Gyro_Bandwidth"),
    index("outputVariant_CB", "Sensors_output_var"),
    index("IMU_Type_CB", "IMU_type"),
    check("IMU_IniVar_ChB", "IMU_ini_var"),
    indexOrLast("pcbType_CB", "ProcPCB_type"),
    // the block's calibration values derived from the three matrices, with B_c as stored above
    special("matrixSetters", nullptr),
    special("imuplLPF_CB", "IMUP_LPF_frq"),
    value("volt1min_DSB", "Volt1min"),
    value("volt1max_DSB", "Volt1max"),
};

// --- magnetometer calibration options ----------------------------------------------------------

const BindingRow kMagClb[] = {
    special("magAutoClb_CB", "Mag_auto_clb"),
    special("InitClbType", "InitClbType"),
    value("ClbMagDispThreshold", "ClbMagDispThreshold"),
    value("ClbInclinationThreshold", "ClbInclinationThreshold"),
    value("ClbSuccessThreshold", "ClbSuccessThreshold"),
    value("T_H", "T_H"),
    value("PR_treshold_LC", "PR_treshold_LC"),
    value("Az_Zone_min", "Az_Zone_min"),
    value("P_Zone_min", "P_Zone_min"),
    value("Zone_ctr_lim", "Zone_ctr_lim"),
    value("STmc_ii_DSB", "STmc_ii"),
    value("STmc_ij_DSB", "STmc_ij"),
    value("SHt0_SB", "SHt0"),
    value("QTmc_ii_DSB", "QTmc_ii"),
    value("QTmc_ij_DSB", "QTmc_ij"),
    value("QHt0_SB", "QHt0"),
    value("SErr_SB", "SErr"),
};

// --- motion options ----------------------------------------------------------------------------

const BindingRow kMagneticDisturbance[] = {
    value("Mag_abs_cut", "Mag_abs_cut"), value("dI_cut", "dI_cut"),     value("Td_cut_HP", "Td_cut_HP"),
    value("Td_cut_LP", "Td_cut_LP"),     value("DUS_cut1", "Gyro_cut1"), value("DUS_cut2", "Gyro_cut2"),
    value("Tm_cut_1", "Tm_cut_1"),       value("Tm_cut_2", "Tm_cut_2"),  value("M_cut", "M_cut"),
};

// Plain numbers throughout, with no special rule among them. Widget and field share one name
// except for delta_UaksY and D_aks, which go to delta_UaccY and D_acc.
const BindingRow kMultimodes[] = {
    value("T_f", "T_f"),
    value("ksi", "ksi"),
    value("Multi_Modes", "Multi_Modes"),
    value("t_delay_fa", "t_delay_fa"),
    value("t_delay_as", "t_delay_as"),
    value("t_delay_af", "t_delay_af"),
    value("T_limit_minsw", "T_limit_minsw"),
    value("T_limit_maxsw", "T_limit_maxsw"),
    value("G_limitsw", "G_limitsw"),
    value("koef_otkl", "koef_otkl"),
    value("T_limit_sleepsw", "T_limit_sleepsw"),
    value("G_limit_sleepsw", "G_limit_sleepsw"),
    value("delta_UaksY", "delta_UaccY"),
    value("time_average", "time_average"),
    value("D_aks", "D_acc"),
};

// Here ro is bound whole through a stem, unlike ro_tp in the correction tables, whose widgets have
// no common stem and so need a row for each element.
const BindingRow kRollingCompensation[] = {
    vector("ro", "ro"),
    value("T1aa", "T1aa"),
    value("DUS_p", "Gyro_p"),
    value("toff", "toff"),
};

// Acc_lim and DUS_lim are stems of vectors, the other rows single numbers. Take care with dDUS_lim
// and DUS_lim, which differ by one letter but also in shape.
const BindingRow kShotShockDetection[] = {
    value("Shot_detect", "Shot_detect"),
    value("W_type", "W_type"),
    vector("Acc_lim", "Acc_lim"),
    vector("DUS_lim", "Gyro_lim"),
    value("shot_lock_time", "shot_lock_time"),
    value("dDUS_lim", "dGyro_lim"),
    value("dMag_lim", "dMag_lim"),
    value("dMag2_lim", "dMag2_lim"),
    value("sbShockCountMax", "count_shock_max"),
};

// VRMode is the name of a rule; the field behind it is W_type. BIff is also bound in
// kCorrectionMain, and Gyro_cut1 and Gyro_cut2 in kCorrectionBefore and kMagneticDisturbance, so
// these dialogs edit the same record values.
const BindingRow kVrSensor[] = {
    value("BIff", "BIff"),
    special("VRMode", "W_type"),
    value("DUS_cut1", "Gyro_cut1"),
    value("DUS_cut2", "Gyro_cut2"),
};

} // namespace

// The arrays have static storage, so they outlive every table returned here. Their rows are
// constant expressions, which makes them ready even for a caller that runs while other static
// objects are still being set up.
BindingTable correctionBefore() { return TABLE(kCorrectionBefore); }
// Walk just one of the three settings pages between correctionBefore() and correctionAfter(). They
// bind some of the same fields, such as hk_ext, so with two of them walked, two widgets would
// compete for one value.
BindingTable correctionMain() { return TABLE(kCorrectionMain); }
BindingTable correctionTessary() { return TABLE(kCorrectionTessary); }
BindingTable correctionSolvaneWsMru() { return TABLE(kCorrectionSolvaneWsMru); }
BindingTable correctionAfter() { return TABLE(kCorrectionAfter); }
// The matrixSetters row has to stay below the rows of N_c, B_c, Q_c and H_c. Its hook reads the
// matrices back from the record, so a matrix row placed after it would leave the derived values
// based on the old numbers.
BindingTable sensors() { return TABLE(kSensors); }
BindingTable magClb() { return TABLE(kMagClb); }
// The nine rows repeat rows of kCorrectionBefore with the same widget names and fields, so a
// renamed widget or field may have to be changed in both tables.
BindingTable magneticDisturbance() { return TABLE(kMagneticDisturbance); }
BindingTable multimodes() { return TABLE(kMultimodes); }
BindingTable rollingCompensation() { return TABLE(kRollingCompensation); }
BindingTable shotShockDetection() { return TABLE(kShotShockDetection); }
BindingTable vrSensor() { return TABLE(kVrSensor); }

} // namespace SensorOptionBindings
