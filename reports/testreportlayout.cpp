// The test report's tables: every field it prints, with the way it prints, then the lines of
// each section and the four layouts that order them. A field is named as the record's field
// tables name it; its place, type and element count are theirs.
#include "reports/testreportlayout.h"

#include "params/pparam.h"
#include "params/programtypes.h"

#include <initializer_list>
#include <iterator>

// Describes the test report as data that buildTestReport walks through: a program type selects a
// layout, the layout is a run of steps, and a step is a header, the altimeter text or a run of
// lines. A line pairs a title and a format of %1, %2 markers with pointers to fields, whose values
// fill the markers in the order listed. A field keeps only a name and a way of printing; its
// offset, type and element count are looked up in the record's tables when a value is printed. The
// accessors at the end do those look-ups, decide whether a step prints for a type and find its
// layout.
const char kReportContinuation[] = "                                         ";

namespace {

// An integer, a scaled integer (decimals of its factor) or a float with its decimals.
constexpr ReportField num(const char *name, quint8 decimals = 0)
{
    // The stored type decides what decimals does: a float is printed with that many digits after
    // the point, while an integer has its point moved left by that many digits, so with 2 decimals
    // 1234 prints as 12.34 and 5 as 0.05. With 0 an integer prints as it is stored.
    return {name, decimals, ReportForm::Number, nullptr, false};
}

// The one word the report reads unsigned where the address dump shows the same bytes signed.
constexpr ReportField unsignedNum(const char *name)
{
    // The last member makes ReportField::type() answer with the unsigned type of the same width,
    // so two bytes of FF stored as I16 print as 65535 and not as -1.
    return {name, 0, ReportForm::Number, nullptr, true};
}

// A field printed as words: the stored integer is handed to the given function and its text goes
// into the line. The function must not be null, as valueText calls it without a check.
constexpr ReportField code(const char *name, QString (*text)(int))
{
    return {name, 0, ReportForm::Text, text, false};
}

// For the forms that need neither decimals nor a text function. ReportForm::Text must not be
// passed here, because the function pointer stays null; such fields go through code().
constexpr ReportField shaped(const char *name, ReportForm form)
{
    return {name, 0, form, nullptr, false};
}

// A matrix or a table of floats printed with six decimals.
constexpr ReportField floats(const char *name)
{
    // Six decimals suit the fixed column widths of the sensor blocks, where a value such as
    // -12.345678 takes 10 characters.
    return num(name, 6);
}

} // namespace

// The fields, named as in the record's field tables.
namespace fld {

// Device information (program settings area) and the serial number at the end of the block
constexpr ReportField IDN = shaped("IDN", ReportForm::Latin1);
// With the Latin1 form the element count is the length of the text: the whole field is read from
// its start as one value and fills one marker, whatever its length.
constexpr ReportField firmwareVersion = shaped("firmwareVersion", ReportForm::Latin1);
constexpr ReportField pressureSensorType = code("pressureSensorType", &PParam::pressureSensorTypeText);
// Uses the same text function as DeviceType further down, so a new device name appears in both
// places at once.
constexpr ReportField imuType = code("imuType", &PParam::deviceTypeText);
constexpr ReportField imuSerialNumber = shaped("imuSerialNumber", ReportForm::Latin1);
constexpr ReportField imuFirmwareVersion = shaped("imuFirmwareVersion", ReportForm::Latin1);
constexpr ReportField gnssModel = shaped("gnssModel", ReportForm::Latin1);
constexpr ReportField gnssSerialNumber = shaped("gnssSerialNumber", ReportForm::Latin1);
constexpr ReportField gnssReceiver = shaped("gnssReceiver", ReportForm::Latin1);
constexpr ReportField gnssFirmwareVersion = shaped("gnssFirmwareVersion", ReportForm::Latin1);
constexpr ReportField maxDataRate = num("maxDataRate");
constexpr ReportField externalSensorType = code("externalSensorType", &PParam::externalSensorText);

// Settings sections
constexpr ReportField f_calc = num("f_calc");
constexpr ReportField n_avr = num("n_avr");
constexpr ReportField f_out = num("f_out");
constexpr ReportField t_ia = num("t_ia");
// Decimals belong to the field and not to the line, so a field used in several lines prints alike
// in each of them.
constexpr ReportField Latitude = num("Latitude", 6);
constexpr ReportField Mdec = num("Mdec", 2);
constexpr ReportField Longitude = num("Longitude", 6);
constexpr ReportField Altitude = num("Altitude", 3);
constexpr ReportField AlAngles = num("AlAngles", 2);
constexpr ReportField Mdec_date = num("Mdec_date", 4);
constexpr ReportField ro = num("ro", 2);
constexpr ReportField T1aa = num("T1aa", 2);
constexpr ReportField Gyro_p = num("Gyro_p", 2);
constexpr ReportField toff = num("toff");
// Fills the brackets after the declination in kDeclination with words instead of the stored
// number.
constexpr ReportField Mdec_AUTO = code("Mdec_AUTO", &PParam::mdecModeText);
constexpr ReportField GNSS_type = num("GNSS_type");
constexpr ReportField Sensors_output_axes = code("Sensors_output_axes", &PParam::sensorsOutputAxesText);
constexpr ReportField Sensors_output_var = code("Sensors_output_var", &PParam::sensorsOutputVarText);
constexpr ReportField Ext_GNSS_protocol = num("Ext_GNSS_protocol");
constexpr ReportField DVL_frame = num("DVL_frame");
constexpr ReportField Air_speed_sourse = num("Air_speed_sourse");
constexpr ReportField V_air_cut = num("V_air_cut", 1);
constexpr ReportField T_air_offset = num("T_air_offset", 1);
constexpr ReportField Enable_PDPFILTER = num("Enable_PDPFILTER");
constexpr ReportField WS_reset_period = num("WS_reset_period");
constexpr ReportField COM5_data = num("COM5_data");
constexpr ReportField Wave_sensor_mode = num("Wave_sensor_mode");
constexpr ReportField T_LP_alt = num("T_LP_alt", 2);
constexpr ReportField Heave_var = num("Heave_var");
constexpr ReportField T0_heave = num("T0_heave");
// A field of several elements takes one marker per element: ro_pv alone fills the three markers of
// kMeasuringPoint.
constexpr ReportField ro_pv = num("ro_pv", 2);
constexpr ReportField pulse_length = num("pulse_length", 6);
constexpr ReportField Encoder_ZUPT_threshold = num("Encoder_ZUPT_threshold", 2);
constexpr ReportField ro_odom = num("ro_odom", 2);
constexpr ReportField Odometer_type = num("Odometer_type");
constexpr ReportField COM1_Aiding_data = num("COM1_Aiding_data");
constexpr ReportField Ant_baseline_set = num("Ant_baseline_set");
constexpr ReportField Alpha_gps = num("Alpha_gps", 2);
constexpr ReportField Beta_gps = num("Beta_gps", 2);
constexpr ReportField ro_gps_second = num("ro_gps_second", 2);
constexpr ReportField ODOM_COM4_enabled = num("ODOM_COM4_enabled");
constexpr ReportField Power_fft_HSS = num("Power_fft_HSS");
// Prints this word unless it is 0, and then the byte of t_INS_max: a word of 0 with a byte of 60
// prints 60, a word of 300 prints 300 whatever the byte holds.
constexpr ReportField t_INS_max_new = shaped("t_INS_max_new", ReportForm::SinsTime);
// A stored 1 prints the word with a blank on either side, any other value a single blank. That is
// why the GNSS formats have no blanks of their own around this marker.
constexpr ReportField ext_info = shaped("ext_info", ReportForm::ExtWord);
constexpr ReportField Power_fft_min = num("Power_fft_min");
constexpr ReportField F_fft = num("F_fft", 2);
constexpr ReportField ro_gps = num("ro_gps", 2);
constexpr ReportField ro_tp = num("ro_tp", 2);
constexpr ReportField fh_HP = num("fh_HP", 2);
constexpr ReportField fh_LP = num("fh_LP", 2);
constexpr ReportField h_bar_mode = num("h_bar_mode");
constexpr ReportField baro_enabled = code("baro_enabled", &PParam::baroEnabledText);
constexpr ReportField GNSS_enabled = code("GNSS_enabled", &PParam::gnssReceiverStateText);
constexpr ReportField Fgps = num("Fgps");

// Orientation filter sections
constexpr ReportField A_abs = num("A_abs");
// cor_A and cor_H share one text function, so a change to its wording alters both correction type
// lines.
constexpr ReportField cor_A = code("cor_A", &PParam::correctionTypeText);
constexpr ReportField cor_H = code("cor_H", &PParam::correctionTypeText);
constexpr ReportField kH = num("kH", 4);
constexpr ReportField wcH_max = num("wcH_max", 4);
constexpr ReportField kA = num("kA", 4);
constexpr ReportField wcA_max = num("wcA_max", 4);
// Ta_cut_1, Ta_cut_2, the Td_cut and Gyro_cut fields and A_cut each appear in two tables,
// kCorrectionCuts and kZuptFilters, under different labels. A change of decimals here shows in
// both.
constexpr ReportField Ta_cut_1 = num("Ta_cut_1", 4);
constexpr ReportField Ta_cut_2 = num("Ta_cut_2", 4);
constexpr ReportField Tm_cut_1 = num("Tm_cut_1", 4);
constexpr ReportField Tm_cut_2 = num("Tm_cut_2", 4);
constexpr ReportField A_cut = num("A_cut", 4);
constexpr ReportField M_cut = num("M_cut", 2);
constexpr ReportField kHi = num("kHi", 4);
constexpr ReportField kAi = num("kAi", 4);
constexpr ReportField A_cut_dr_est = num("A_cut_dr_est", 4);
constexpr ReportField M_cut_dr_est = num("M_cut_dr_est", 4);
constexpr ReportField gainH = num("gainH", 4);
constexpr ReportField gainA = num("gainA", 4);
constexpr ReportField T_begin_est = num("T_begin_est");
constexpr ReportField T_est = num("T_est");
constexpr ReportField MultiType = num("MultiType");
constexpr ReportField Fadc = num("Fadc");
constexpr ReportField DeviceType = code("DeviceType", &PParam::deviceTypeText);
constexpr ReportField Estimator = code("Estimator", &PParam::estimatorText);
constexpr ReportField T_f = num("T_f", 4);
constexpr ReportField ksi = num("ksi", 4);
constexpr ReportField Multi_Modes = num("Multi_Modes");
// Printed in base 16 with lower-case letters and at least two digits: 10 gives 0a, 255 gives ff
// and 300 gives 12c.
constexpr ReportField sensorsSet = shaped("sensorsSet", ReportForm::Hex);
constexpr ReportField t_delay_fa = num("t_delay_fa");
constexpr ReportField t_delay_as = num("t_delay_as");
// The only field that goes through unsignedNum; its partner T_limit_maxsw is read with the type
// the field table gives it.
constexpr ReportField T_limit_minsw = unsignedNum("T_limit_minsw");
constexpr ReportField T_limit_maxsw = num("T_limit_maxsw");
constexpr ReportField G_limitsw = num("G_limitsw");
constexpr ReportField BIff = num("BIff", 2);
constexpr ReportField koef_otkl = num("koef_otkl", 4);
constexpr ReportField T_limit_sleepsw = num("T_limit_sleepsw");
constexpr ReportField G_limit_sleepsw = num("G_limit_sleepsw");
constexpr ReportField delta_UaccY = num("delta_UaccY");
constexpr ReportField time_average = num("time_average");
constexpr ReportField D_acc = num("D_acc", 4);
constexpr ReportField Shot_detect = num("Shot_detect");
constexpr ReportField W_type = num("W_type");
constexpr ReportField Acc_lim = num("Acc_lim", 4);
constexpr ReportField Gyro_lim = num("Gyro_lim", 4);
constexpr ReportField shot_lock_time = num("shot_lock_time");
constexpr ReportField Mag_abs_cut = num("Mag_abs_cut", 4);
constexpr ReportField Gyro_cut2 = num("Gyro_cut2", 2);
constexpr ReportField dGyro_lim = num("dGyro_lim");
constexpr ReportField dMag_lim = num("dMag_lim");
constexpr ReportField dMag2_lim = num("dMag2_lim");
constexpr ReportField Gyro_cut1 = num("Gyro_cut1", 2);
constexpr ReportField Td_cut_HP = num("Td_cut_HP", 2);
constexpr ReportField Td_cut_LP = num("Td_cut_LP", 2);
constexpr ReportField t_delay_af = num("t_delay_af");
constexpr ReportField T_Wdr = num("T_Wdr");
constexpr ReportField dt_GE = num("dt_GE", 2);
constexpr ReportField dK_id_GE = num("dK_id_GE", 2);
constexpr ReportField dI_cut = num("dI_cut", 3);
constexpr ReportField count_shock_max = num("count_shock_max");
constexpr ReportField hk_ext = num("hk_ext", 3);
constexpr ReportField Algorithm_type = code("Algorithm_type", &PParam::algorithmTypeText);
constexpr ReportField TdLP = num("TdLP", 2);
constexpr ReportField Gyro_LP_cut = num("Gyro_LP_cut", 2);
constexpr ReportField wcH_max_gain = num("wcH_max_gain");
constexpr ReportField wcA_max_gain = num("wcA_max_gain");
constexpr ReportField Mag_auto_clb = code("Mag_auto_clb", &PParam::magAutocalibrationText);
constexpr ReportField kA_ext = num("kA_ext", 2);
constexpr ReportField Gyro_cut3 = num("Gyro_cut3", 2);
constexpr ReportField Preset_param_var = num("Preset_param_var");
constexpr ReportField QTmc_ii = num("QTmc_ii", 3);
constexpr ReportField QTmc_ij = num("QTmc_ij", 3);
constexpr ReportField STmc_ii = num("STmc_ii", 2);
constexpr ReportField STmc_ij = num("STmc_ij", 2);
constexpr ReportField SHt0 = num("SHt0");
constexpr ReportField SErr = num("SErr");
constexpr ReportField QHt0 = num("QHt0");
constexpr ReportField CKRY_time_delay = num("CKRY_time_delay");
constexpr ReportField CKRY_rate = num("CKRY_rate");
// Eight decimals keep small values visible: 0.00001234 would print as 0.000012 with six.
constexpr ReportField Do_H = num("Do_H", 8);
constexpr ReportField count_optic_threshold_H = num("count_optic_threshold_H");
constexpr ReportField RefCovLim_H = num("RefCovLim_H", 8);
constexpr ReportField RMS_optic_threshold_H = num("RMS_optic_threshold_H", 2);
constexpr ReportField Gyro_threshold_H = num("Gyro_threshold_H");
constexpr ReportField optic_time_delay_H = num("optic_time_delay_H");
constexpr ReportField Extrinsics_1 = num("Extrinsics_1", 2);
// The optical block's placeholders that print 0 whatever the record holds.
constexpr ReportField zero = shaped("", ReportForm::Zero);

// Filter sections
constexpr ReportField T_Nominal_0 = num("T_Nominal_0");
constexpr ReportField STDw = num("STDw", 4);
constexpr ReportField Sw = num("Sw", 4);
constexpr ReportField STDa = num("STDa", 4);
constexpr ReportField STDk = num("STDk", 4);
constexpr ReportField e0 = num("e0", 4);
// Holds the eight values that follow T_Nominal_0 in the temperature line, filling markers %2 to %9
// there.
constexpr ReportField T_Nominal_1_8 = num("T_Nominal_1_8");
constexpr ReportField koef_Sigma_Acc = num("koef_Sigma_Acc");
constexpr ReportField koef_Sigma_Mag = num("koef_Sigma_Mag");
constexpr ReportField TargetOffsets = num("TargetOffsets", 4);
// Any stored value other than 0 prints as 1, so a byte of 255 shows as 1 and the report never
// gives the raw number. Use_mags is printed the same way.
constexpr ReportField catapult_start = shaped("catapult_start", ReportForm::NonZero);
constexpr ReportField A_catapult_cut = num("A_catapult_cut", 1);
constexpr ReportField STD_PR_init = num("STD_PR_init", 2);
constexpr ReportField STD_K_init = num("STD_K_init", 2);
constexpr ReportField KF_restart_delay = num("KF_restart_delay", 1);
constexpr ReportField estimate_gyro_scale = code("estimate_gyro_scale", &PParam::gyroScaleEstimationText);
constexpr ReportField Sw_k_init = num("Sw_k_init", 2);
constexpr ReportField Sw_k = num("Sw_k", 2);
constexpr ReportField Freeze_PV = num("Freeze_PV");
constexpr ReportField kR_coord_rtk = num("kR_coord_rtk");
constexpr ReportField kR_V_rtk = num("kR_V_rtk");
constexpr ReportField kR_Ku_rtk = num("kR_Ku_rtk");
constexpr ReportField Receiver_noise_est = num("Receiver_noise_est");
constexpr ReportField Sa_rtk = num("Sa_rtk", 6);
constexpr ReportField STD_Vh_zupt = num("STD_Vh_zupt", 3);
constexpr ReportField STD_Vv_zupt = num("STD_Vv_zupt", 3);
constexpr ReportField Velocity_constraints = num("Velocity_constraints");
constexpr ReportField STDk_aux = num("STDk_aux", 2);
constexpr ReportField k_Sigma_coord_ext = num("k_Sigma_coord_ext");
constexpr ReportField STD_Vv_ext = num("STD_Vv_ext", 2);
constexpr ReportField STD_h_ext = num("STD_h_ext", 2);
constexpr ReportField STD_fi_la_ext = num("STD_fi_la_ext", 2);
constexpr ReportField P_w = num("P_w", 2);
constexpr ReportField P_as0 = num("P_as0", 2);
constexpr ReportField Q_w = num("Q_w", 6);
constexpr ReportField Q_as0 = num("Q_as0", 6);
constexpr ReportField R_w = num("R_w", 2);
constexpr ReportField STD_Vh_rtk = num("STD_Vh_rtk", 3);
constexpr ReportField STD_Vv_rtk = num("STD_Vv_rtk", 3);
constexpr ReportField k_Sigma_coord_rtk = num("k_Sigma_coord_rtk");
constexpr ReportField k_Sigma_V_rtk = num("k_Sigma_V_rtk");
constexpr ReportField k_Sigma_Ku_rtk = num("k_Sigma_Ku_rtk");
constexpr ReportField k_Sigma_Ku2A_rtk = num("k_Sigma_Ku2A_rtk");
constexpr ReportField Sw_alpha = num("Sw_alpha", 2);
constexpr ReportField Alpha_K_init = num("Alpha_K_init", 1);
constexpr ReportField Alpha_K_est = code("Alpha_K_est", &PParam::headingMisalignmentEstimationText);
constexpr ReportField k_Sigma_V_ext = num("k_Sigma_V_ext");
constexpr ReportField STD_Vh_ext = num("STD_Vh_ext", 2);
constexpr ReportField k_Sigma_Ku2A = num("k_Sigma_Ku2A");
constexpr ReportField STD_fi_la_rtk = num("STD_fi_la_rtk", 2);
constexpr ReportField STD_h_rtk = num("STD_h_rtk", 2);
constexpr ReportField ZUPT = num("ZUPT");
constexpr ReportField Vh_zupt = num("Vh_zupt", 2);
constexpr ReportField Vv_zupt = num("Vv_zupt", 2);
constexpr ReportField Tv_zupt = num("Tv_zupt", 2);
constexpr ReportField Use_mags = shaped("Use_mags", ReportForm::NonZero);
constexpr ReportField Vh_cut = num("Vh_cut", 1);
constexpr ReportField KF_H_meas = num("KF_H_meas");
constexpr ReportField Sa = num("Sa", 4);
constexpr ReportField STD_fi_la = num("STD_fi_la", 2);
constexpr ReportField STD_h = num("STD_h", 2);
constexpr ReportField STD_Vh = num("STD_Vh", 2);
constexpr ReportField STD_Vv = num("STD_Vv", 2);
constexpr ReportField STD_h_bar = num("STD_h_bar", 2);
constexpr ReportField kR_coord = num("kR_coord");
constexpr ReportField kR_V = num("kR_V");
constexpr ReportField kR_Ku = num("kR_Ku");
constexpr ReportField k_Sigma_coord = num("k_Sigma_coord");
constexpr ReportField k_Sigma_V = num("k_Sigma_V");
constexpr ReportField k_Sigma_Ku = num("k_Sigma_Ku");
constexpr ReportField STD_fi_la_init = num("STD_fi_la_init", 3);
constexpr ReportField STD_Vh_init = num("STD_Vh_init", 3);
constexpr ReportField Sw_init = num("Sw_init", 3);
constexpr ReportField Sa_init = num("Sa_init", 4);

// Sensor blocks
constexpr ReportField N_c = floats("N_c");
// The matrices of this group are printed from elements 0 to 8, three to a line, so the record's
// field must hold nine values.
constexpr ReportField Q_c = floats("Q_c");
constexpr ReportField H_c = floats("H_c");
constexpr ReportField B_c = floats("B_c");
constexpr ReportField Uw00 = floats("Uw00");
constexpr ReportField Ua00 = floats("Ua00");
constexpr ReportField Um00 = floats("Um00");
constexpr ReportField InitClbType = num("InitClbType");
constexpr ReportField Tm_c = floats("Tm_c");
constexpr ReportField Tm_c_OptoKRY = floats("Tm_c_OptoKRY");
constexpr ReportField Tm_c_2D2T = floats("Tm_c_2D2T");
constexpr ReportField Tm_c_Z = floats("Tm_c_Z");
constexpr ReportField Tm_c_AC = floats("Tm_c_AC");
// The Hm0 vectors are printed downwards: each of three lines takes one element from each of the
// five vectors.
constexpr ReportField Hm0 = floats("Hm0");
constexpr ReportField Hm0_OptoKRY = floats("Hm0_OptoKRY");
constexpr ReportField Hm0_2D2T = floats("Hm0_2D2T");
constexpr ReportField Hm0_Z = floats("Hm0_Z");
constexpr ReportField Hm0_AC = floats("Hm0_AC");
constexpr ReportField CalibrType = shaped("CalibrType", ReportForm::Hex);
constexpr ReportField ClbCount = num("ClbCount");
constexpr ReportField ClbSuccess = num("ClbSuccess");
// The correction tables from ga1 to mpoly2 hold two rows of three values, elements 0 to 2 and 3 to
// 5, and are printed by TELV_TABLE_ROWS.
constexpr ReportField ga1 = floats("ga1");
constexpr ReportField ga2 = floats("ga2");
constexpr ReportField aa1 = floats("aa1");
constexpr ReportField aa2 = floats("aa2");
constexpr ReportField ma1 = floats("ma1");
constexpr ReportField ma2 = floats("ma2");
constexpr ReportField gpoly1 = floats("gpoly1");
constexpr ReportField gpoly2 = floats("gpoly2");
constexpr ReportField apoly1 = floats("apoly1");
constexpr ReportField apoly2 = floats("apoly2");
constexpr ReportField mpoly1 = floats("mpoly1");
constexpr ReportField mpoly2 = floats("mpoly2");
constexpr ReportField ThermoCompType = num("ThermoCompType");
// The scale and bias fields of the thermo sensors give one value each to a shared line, in the
// order gyros, accelerometers, magnetometers.
constexpr ReportField SFG = floats("SFG");
constexpr ReportField BiasG = floats("BiasG");
constexpr ReportField SFA = floats("SFA");
constexpr ReportField BiasA = floats("BiasA");
constexpr ReportField SFM = floats("SFM");
constexpr ReportField BiasM = floats("BiasM");

} // namespace fld

namespace {

using namespace fld;
// A short name for the blank title, so that a follow-on line in the tables below still shows its
// format and fields at a glance.
const char *const C = kReportContinuation;

// A line of fixed text, and an empty line.
constexpr ReportLine text(const char *literal)
{
    // The null format makes lineText return the literal as it stands, without looking for markers
    // or fields, so a percent sign in a heading is not treated as a marker.
    return {literal, nullptr, 0, 0, 0, {}};
}

// Still counts as a line: it puts an empty entry into the report, which keeps the spacing between
// the blocks.
constexpr ReportLine empty()
{
    return text("");
}


// Device information lines
const ReportLine kDeviceLine = {"", "Integrated device s/n: %1 firmware version: %2", 0, 0, 0, {&IDN, &firmwareVersion}};
// The order of the field pointers is what ties a value to its marker: the first value fills %1,
// the second %2. Moving a pointer without renumbering the format prints values under the wrong
// labels.
const ReportLine kImuLine = {"", "*IMU: %1 s/n %2 firmware version: %3", 0, 0, 0,
                             {&imuType, &imuSerialNumber, &imuFirmwareVersion}};
// The unit follows %5 directly; a marker number ends at the first character that is not a digit,
// so the H of Hz is copied as text.
const ReportLine kGnssLine = {"", "*GNSS receiver: %1 model: %2 s/n: %3 firmware version: %4 maximum data rate: %5Hz", 0, 0, 0,
                              {&gnssReceiver, &gnssModel, &gnssSerialNumber, &gnssFirmwareVersion, &maxDataRate}};
const ReportLine kPressureLine = {"", "*Pressure sensor: %1", 0, 0, 0, {&pressureSensorType}};
const ReportLine kExternalLine = {"", "*External sensor: %1", 0, 0, 0, {&externalSensorType}};

// Settings sections
const ReportLine kMeasurementRate = {"Measurement rate, Hz ___________________ ", "%1", 0, 0, 0, {&f_out}};
// Prints the same field as kMeasurementRate under another title; the IMU layout uses that one, the
// compact and navigation layouts this one.
const ReportLine kDataRate = {"Data rate,Hz____________________________ ", "%1", 0, 0, 0, {&f_out}};
// Under the title of kDataRate the full layout gives three numbers, and f_out, the only one there,
// is the second here, between f_calc and n_avr.
const ReportLine kDataRateFull = {"Data rate,Hz____________________________ ", "%1   %2   %3", 0, 0, 0, {&f_calc, &f_out, &n_avr}};
const ReportLine kAlignmentTime = {"Initial alignment time, s_______________ ", "%1", 0, 0, 0, {&t_ia}};
// The mode text comes second so that it lands in the brackets behind the declination, and the date
// comes last.
const ReportLine kDeclination = {"Magnetic declination ___________________ ",
                                 "Mdec= %1 (%2) Latitude= %3   Longitude= %4   Altitude= %5   Date= %6", 0, 0, 0,
                                 {&Mdec, &Mdec_AUTO, &Latitude, &Longitude, &Altitude, &Mdec_date}};
// One field fills all three markers, so ro needs three elements. With only two, the third marker
// would be printed as the characters %3, since appendFilled copies a marker that has no value.
const ReportLine kRolling = {"Rolling compensation____________________ ", "ro = %1   %2   %3   ", 0, 0, 0, {&ro}};
// ro takes markers 1 to 3, so the numbering goes on with T1aa at 4, Gyro_p at 5 under the label
// DUS_p, and toff at 6.
const ReportLine kRollingFull = {"Rolling compensation____________________ ",
                                 "ro = %1   %2   %3   T1aa = %4   DUS_p = %5   toff = %6", 0, 0, 0, {&ro, &T1aa, &Gyro_p, &toff}};
// Five fields give seven values: the state, the ext_info word, Fgps, the three elements of ro_gps
// and the filter flag at %7. The ext_info value brings the blanks between the state and Fgps.
const ReportLine kGnss = {"GNSS receiver___________________________ ", "%1%2Fgps = %3 ro_GPS = %4 %5 %6 PDP_filter = %7", 0, 0, 0,
                          {&GNSS_enabled, &ext_info, &Fgps, &ro_gps, &Enable_PDPFILTER}};
// As kGnss with the receiver type put in second place, which moves each marker behind it up by
// one: ro_gps takes 5 to 7 and the filter flag 8.
const ReportLine kGnssFull = {"GNSS receiver___________________________ ",
                              "%1 receiver_type = %2%3Fgps = %4 ro_GPS = %5 %6 %7 PDP_filter = %8", 0, 0, 0,
                              {&GNSS_enabled, &GNSS_type, &ext_info, &Fgps, &ro_gps, &Enable_PDPFILTER}};
// The element count of ro_gps_second fixes the number of the last marker: with three elements
// Ant_baseline_set lands on %6, and any other count would shift it to the wrong place.
const ReportLine kHeadingCorrection = {"   Heading correction___________________ ",
                                       "Alpha_gps = %1 Beta_gps = %2 ro_GPS_second = %3 %4 %5 Ant_baseline_set = %6", 0, 0, 0,
                                       {&Alpha_gps, &Beta_gps, &ro_gps_second, &Ant_baseline_set}};
const ReportLine kPressure = {"Pressure Sensor_________________________ ", "%1", 0, 0, 0, {&baro_enabled}};
// The altimeter step comes right behind this line in the full layout, and its two lines carry a
// blank title, so they read as a continuation of this section.
const ReportLine kPressureFull = {"Pressure Sensor_________________________ ", "%1 h_bar_mode = %2 ", 0, 0, 0,
                                  {&baro_enabled, &h_bar_mode}};
// Two lines of one section, kept as a run so that they are printed or left out together. In the
// first one ro_odom fills markers 3 to 5, which puts the encoder threshold at 6 and the protocol
// at 7.
const ReportLine kExternal[] = {
    {"External Sensor_________________________ ",
     "Odometer_type = %1 Pulse_length = %2 Odometer_offset = %3 %4 %5 Encoder_ZUPT_threshold = %6 "
     "Ext_GNSS_receiver_protocol = %7",
     0, 0, 0, {&Odometer_type, &pulse_length, &ro_odom, &Encoder_ZUPT_threshold, &Ext_GNSS_protocol}},
    {C, "Air_speed_sourse = %1 V_air_cut = %2 T_air_offset = %3", 0, 0, 0, {&Air_speed_sourse, &V_air_cut, &T_air_offset}},
};
// The label COM4_data shows the field ODOM_COM4_enabled. Labels are the report's text and names
// are look-up keys, so either can be changed without the other.
const ReportLine kAiding = {"Aiding data_____________________________ ",
                            "COM1_Aiding_data = %1 DVL_frame = %2 COM4_data = %3 COM5_data = %4", 0, 0, 0,
                            {&COM1_Aiding_data, &DVL_frame, &ODOM_COM4_enabled, &COM5_data}};
// The label is the name of the older byte, although the value comes from t_INS_max_new first; see
// the SinsTime form.
const ReportLine kSinsTime = {"Max time of SINS auto mode (s)__________ ", "t_INS_max = %1", 0, 0, 0, {&t_INS_max_new}};
// ro_tp fills markers 3 to 5, so the seven fields of the first line reach %9. Three of the four
// layouts use this run, two of them only for some of their program types.
const ReportLine kHeave[] = {
    {"Heave calculation_______________________ ",
     "fh_HP = %1 fh_LP = %2 ro_tp = %3 %4 %5 Power_fft_min = %6 Power_fft_HSS = %7 F_fft = %8 T0_heave = %9", 0, 0, 0,
     {&fh_HP, &fh_LP, &ro_tp, &Power_fft_min, &Power_fft_HSS, &F_fft, &T0_heave}},
    {C, "Heave_var = %1 T_LP_alt = %2 Wave_sensor_mode = %3 WS_reset_period = %4", 0, 0, 0,
     {&Heave_var, &T_LP_alt, &Wave_sensor_mode, &WS_reset_period}},
};
// The three angles are the elements of one field, printed in stored order.
const ReportLine kAlignmentAngles = {"Alignment angles, deg___________________ ", "%1   %2   %3", 0, 0, 0, {&AlAngles}};
const ReportLine kMeasuringPoint = {"PV measuring point, m___________________ ", "%1   %2   %3", 0, 0, 0, {&ro_pv}};
const ReportLine kOutputAxes = {"Sensors output axes_____________________ ", "%1 %2", 0, 0, 0,
                                {&Sensors_output_axes, &Sensors_output_var}};

// Orientation filter sections, from the device identity to the multimode options
const ReportLine kIdentity[] = {
    {"Device type and Sensors set_____________ ", "%1 %2", 0, 0, 0, {&DeviceType, &sensorsSet}},
    {"Algorithm type__________________________ ", "%1", 0, 0, 0, {&Algorithm_type}},
};
// The labels say G where the field names say H: kG shows kH and wcG_max shows wcH_max. Renaming a
// field to match its label would make the look-up fail, and the line would then show the byte at
// offset 0 of the record.
const ReportLine kOrientationFilter[] = {
    {"Orientation filtering and extrapolation_ ", "%1 hk_ext = %2", 0, 0, 0, {&BIff, &hk_ext}},
    {"VGyro filter gain, rad/s/(m/s2) kG______ ", "%1", 0, 0, 0, {&kH}},
    {"Azimuth filter gain, rad/s kA___________ ", "%1 %2", 0, 0, 0, {&kA, &kA_ext}},
    {"VGyro correction rate, rad/s wcG_max____ ", "%1 wcG_max_gain = %2", 0, 0, 0, {&wcH_max, &wcH_max_gain}},
    {"Azimuth correction rate, rad/s wcA_max__ ", "%1 wcA_max_gain = %2", 0, 0, 0, {&wcA_max, &wcA_max_gain}},
    {"VGyro correction type __________________ ", "%1", 0, 0, 0, {&cor_H}},
    {"Azimuth correction type ________________ ", "%1", 0, 0, 0, {&cor_A}},
    {"Estimator ______________________________ ", "%1", 0, 0, 0, {&Estimator}},
};
// Lines with a blank title belong to the titled line above them, so the order within the run
// carries meaning. In the limits line Acc_lim gives three values and Gyro_lim two, together the
// five markers.
const ReportLine kCorrectionCuts[] = {
    {"VGyro correction cut variant____________ ", "%1", 0, 0, 0, {&A_abs}},
    {"Filter time constant (s)________________ ", "Ta_cut_1 = %1   Ta_cut_2 = %2", 0, 0, 0, {&Ta_cut_1, &Ta_cut_2}},
    {"Filter time constant (s)________________ ", "Tm_cut_1 = %1   Tm_cut_2 = %2", 0, 0, 0, {&Tm_cut_1, &Tm_cut_2}},
    {"Correction cutting threshold ___________ ", "A_cut = %1   M_cut = %2   Mag_abs_cut = %3   dI_cut = %4", 0, 0, 0,
     {&A_cut, &M_cut, &Mag_abs_cut, &dI_cut}},
    {C, "DUS_cut1 = %1   DUS_cut2 = %2   DUS_cut3 = %3   Td_cut_HP = %4   Td_cut_LP = %5", 0, 0, 0,
     {&Gyro_cut1, &Gyro_cut2, &Gyro_cut3, &Td_cut_HP, &Td_cut_LP}},
    {C, "DUS_LP_cut = %1 TdLP = %2", 0, 0, 0, {&Gyro_LP_cut, &TdLP}},
    {"I-filter coefficients (1/s2)____________ ", "kGi = %1   kAi = %2", 0, 0, 0, {&kHi, &kAi}},
    {"CE correction___________________________ ", "A_est_cut = %1   M_est_cut = %2", 0, 0, 0, {&A_cut_dr_est, &M_cut_dr_est}},
    {C, "k_G_est = %1   k_A_est = %2   T_est1 = %3   T_est2 = %4", 0, 0, 0, {&gainH, &gainA, &T_begin_est, &T_est}},
    {"Gyro drift estimation___________________ ", "T_Wdr = %1   dt_GE = %2   dK_id_GE = %3", 0, 0, 0, {&T_Wdr, &dt_GE, &dK_id_GE}},
    {"Multirate type and frequency increasing_ ", "MultiType = %1   Fadc = %2", 0, 0, 0, {&MultiType, &Fadc}},
    {"Multimode Options_______________________ ", "T_f= %1   ksi= %2   Multi_Modes = %3", 0, 0, 0, {&T_f, &ksi, &Multi_Modes}},
    {C, "t_delay_fa= %1   t_delay_as= %2   t_delay_af= %3", 0, 0, 0, {&t_delay_fa, &t_delay_as, &t_delay_af}},
    {C, "T_limit_min= %1   T_limit_max= %2   G_limit= %3", 0, 0, 0, {&T_limit_minsw, &T_limit_maxsw, &G_limitsw}},
    {C, "koef_otkl= %1   T_limit_sleep= %2   G_limit_sleep= %3", 0, 0, 0, {&koef_otkl, &T_limit_sleepsw, &G_limit_sleepsw}},
    {C, "delta_UaksY = %1   time_average = %2   D_aks= %3", 0, 0, 0, {&delta_UaccY, &time_average, &D_acc}},
    {"Shot/Shock detection____________________ ", "Shot_detect= %1   shot_lock_time= %2   count_shock_max= %3", 0, 0, 0,
     {&Shot_detect, &shot_lock_time, &count_shock_max}},
    {C, "Acc_lim= %1   %2   %3   DUS_lim= %4   %5", 0, 0, 0, {&Acc_lim, &Gyro_lim}},
    {C, "dDUS_lim = %1   dMag_lim = %2   dMag2_lim = %3", 0, 0, 0, {&dGyro_lim, &dMag_lim, &dMag2_lim}},
    {"Device application______________________ ", "W_type= %1 Preset_param_var= %2", 0, 0, 0, {&W_type, &Preset_param_var}},
};
// The seven entries of zero stand for labels that have no field behind them. They must stay in the
// lists, because a marker without a value would be printed as it is written, %1 instead of 0.
const ReportLine kOptical[] = {
    {"OptoKRY options_________________________ ", "DataDelay = %1   GyroLim = %2   RMSOpticLim = %3", 0, 0, 0,
     {&optic_time_delay_H, &Gyro_threshold_H, &RMS_optic_threshold_H}},
    {C, "RefCovLim = %1   CountLim = %2   VarianceOptic = %3", 0, 0, 0, {&RefCovLim_H, &count_optic_threshold_H, &Do_H}},
    {C, "RefFrame_Manual = %1   MinInliers = %2   StrongMatchFraction = %3   MaxTrackingFailures = %4", 0, 0, 0,
     {&zero, &zero, &zero, &zero}},
    {C, "OH_corrH = %1   OH_corrP = %2   OH_corrP0 = %3", 0, 0, 0, {&zero, &zero, &zero}},
    {"OptoKRY mag autocalibration_____________ ", "%1 STmc_ii = %2   STmc_ij = %3   SHt0 = %4   SErr = %5", 0, 0, 0,
     {&Mag_auto_clb, &STmc_ii, &STmc_ij, &SHt0, &SErr}},
    {C, "QTmc_ii = %1   QTmc_ij = %2   QHt0 = %3", 0, 0, 0, {&QTmc_ii, &QTmc_ij, &QHt0}},
    {"Camera extrinsic clb parameters (deg)___ ", "Teta_x = %1   Teta_y = %2   Teta_z = %3", 0, 0, 0, {&Extrinsics_1}},
    {"CKRY options____________________________ ", "DataDelay = %1   MeasurementRate = %2", 0, 0, 0,
     {&CKRY_time_delay, &CKRY_rate}},
};

// Filter sections
const ReportLine kWindEstimation = {"   KF wind estimation parameters STD____ ", "P_w = %1 P_as0 = %2 Q_w = %3 Q_as0 = %4 R_w = %5",
                                    0, 0, 0, {&P_w, &P_as0, &Q_w, &Q_as0, &R_w}};
// Eight fields of one value each. The filter and threshold lines that follow it in the navigation
// layout are a separate run, because the full layout prints this line without them.
const ReportLine kZupt = {"ZUPT options____________________________ ",
                          "ZUPT = %1 Vh_zupt = %2 Vv_zupt = %3 Tv_zupt = %4 STD_Vh_zupt = %5 STD_Vv_zupt = %6 "
                          "Velocity_constraints = %7 Freeze_PV = %8",
                          0, 0, 0,
                          {&ZUPT, &Vh_zupt, &Vv_zupt, &Tv_zupt, &STD_Vh_zupt, &STD_Vv_zupt, &Velocity_constraints, &Freeze_PV}};
// Repeats values that the full layout already prints in kCorrectionCuts, under other labels:
// Tgyr_1 is Td_cut_LP and Tgyr_2 is Td_cut_HP, the reverse of the order used there.
const ReportLine kZuptFilters[] = {
    {C, "Tgyr_1 = %1 Tgyr_2 = %2 Tacc_1 = %3 Tacc_2 = %4", 0, 0, 0, {&Td_cut_LP, &Td_cut_HP, &Ta_cut_1, &Ta_cut_2}},
    {C, "thresholds: Gyro_1 = %1 Gyro_2 = %2 Gyro_3 = %3 Accel = %4", 0, 0, 0, {&Gyro_cut1, &Gyro_cut2, &Gyro_cut3, &A_cut}},
};
// The navigation layout's only Kalman line. The same five fields appear near the end of
// kKalmanFull, where the first label reads KF_H_meas instead of Corr_type, so a change to them
// usually concerns both tables.
const ReportLine kKalmanShort = {"Kalman Filter parameters________________ ",
                                 "Corr_type = %1 Vh_cut = %2 Use_mags = %3 catapult_start = %4 A_catapult_cut = %5", 0, 0, 0,
                                 {&KF_H_meas, &Vh_cut, &Use_mags, &catapult_start, &A_catapult_cut}};
// Starts with a bare heading; the titles below it are indented by three blanks to show that they
// belong to it. Within a line the fields follow the labels, which is not the order in which they
// are defined above.
const ReportLine kKalmanFull[] = {
    text("Kalman Filter parameters________________ "),
    {"   Gyro noise (deg/s)___________________ ", "STDw = %1 Sw = %2", 0, 0, 0, {&STDw, &Sw}},
    {"   Accelerometer noise (m/s2)___________ ", "STDa = %1 Sa = %2 Sa_rtk = %3", 0, 0, 0, {&STDa, &Sa, &Sa_rtk}},
    {"   Magn. Compass noise STD (deg)________ ", "STDk = %1 STDk_aux = %2", 0, 0, 0, {&STDk, &STDk_aux}},
    {"   GNSS and baro noise STD (m, m/s)_____ ",
     "STD_fi_la = %1 STD_h = %2 STD_Vh = %3 STD_Vv = %4 STD_h_bar = %5 Receiver_noise_est = %6", 0, 0, 0,
     {&STD_fi_la, &STD_h, &STD_Vh, &STD_Vv, &STD_h_bar, &Receiver_noise_est}},
    {"   GNSS RTK noise STD (m)_______________ ", "STD_fi_la_rtk = %1 STD_h_rtk = %2 STD_Vh_rtk = %3 STD_Vv_rtk = %4", 0, 0, 0,
     {&STD_fi_la_rtk, &STD_h_rtk, &STD_Vh_rtk, &STD_Vv_rtk}},
    {"   External data noise STD______________ ", "STD_fi_la_ext = %1 STD_h_ext = %2 STD_Vh_ext = %3 STD_Vv_ext = %4", 0, 0, 0,
     {&STD_fi_la_ext, &STD_h_ext, &STD_Vh_ext, &STD_Vv_ext}},
    {"   Coeff. increasing noises variation___ ",
     "kR_coord = %1 kR_V = %2 kR_Ku = %3 kR_coord_rtk = %4 kR_V_rtk = %5 kR_Ku_rtk = %6", 0, 0, 0,
     {&kR_coord, &kR_V, &kR_Ku, &kR_coord_rtk, &kR_V_rtk, &kR_Ku_rtk}},
    {"   Residuals thresholds_________________ ",
     "k_Sigma_coord = %1 k_Sigma_V = %2 k_Sigma_Ku = %3 k_Sigma_Ku2A = %4 k_Sigma_V_ext = %5 k_Sigma_coord_ext = %6", 0, 0, 0,
     {&k_Sigma_coord, &k_Sigma_V, &k_Sigma_Ku, &k_Sigma_Ku2A, &k_Sigma_V_ext, &k_Sigma_coord_ext}},
    {"   Residuals thresholds for RTK_________ ",
     "k_Sigma_coord_rtk = %1 k_Sigma_V_rtk = %2 k_Sigma_Ku_rtk = %3 k_Sigma_Ku2A_rtk = %4", 0, 0, 0,
     {&k_Sigma_coord_rtk, &k_Sigma_V_rtk, &k_Sigma_Ku_rtk, &k_Sigma_Ku2A_rtk}},
    {C, "KF_restart_delay = %1", 0, 0, 0, {&KF_restart_delay}},
    {"   Elements of initial cov. matrix P____ ",
     "STD_fi_la_init = %1 STD_Vh_init = %2 Sw_init = %3 Sa_init = %4 Alpha_K_init = %5", 0, 0, 0,
     {&STD_fi_la_init, &STD_Vh_init, &Sw_init, &Sa_init, &Alpha_K_init}},
    {C, "STD_PR_init = %1 STD_K_init = %2", 0, 0, 0, {&STD_PR_init, &STD_K_init}},
    {"   Variant of KF meas., threshold_______ ",
     "KF_H_meas = %1 Vh_cut = %2 Use_mags = %3 catapult_start = %4 A_catapult_cut = %5", 0, 0, 0,
     {&KF_H_meas, &Vh_cut, &Use_mags, &catapult_start, &A_catapult_cut}},
    {"   Heading misalignment estimation______ ", "%1 Sw_alpha = %2", 0, 0, 0, {&Alpha_K_est, &Sw_alpha}},
    {"   Gyro scale estimation (ppm)__________ ", "%1 Sw_k_init = %2 Sw_k = %3", 0, 0, 0,
     {&estimate_gyro_scale, &Sw_k_init, &Sw_k}},
    {"   AHRS KF parameters___________________ ", "e0 = %1 koef_Sigma_Acc = %2 koef_Sigma_Mag = %3", 0, 0, 0,
     {&e0, &koef_Sigma_Acc, &koef_Sigma_Mag}},
};
// The temperature line joins two fields, one value from T_Nominal_0 and eight from T_Nominal_1_8,
// which makes nine markers in a row.
const ReportLine kTargetsAndTemperatures[] = {
    {"Target offsets, deg_____________________ ", "%1   %2", 0, 0, 0, {&TargetOffsets}},
    {"Nominal temperature (code)______________ ", "%1   %2   %3   %4   %5   %6   %7   %8   %9", 0, 0, 0,
     {&T_Nominal_0, &T_Nominal_1_8}},
};

// Sensor blocks: rows of three wide (15) or narrow (10) values, six decimals each.
const char *const kThree = "%1   %2   %3";
// One value from each of the five hard-iron vectors.
const char *const kFive = "%1   %2   %3   %4   %5";
// Two-digit markers work only because the lines that use this format supply 15 values:
// appendFilled takes a second digit if the number stays within the count, so with nine values %10
// would print value 1 followed by a 0. Fifteen is also the most that lineText collects for a line;
// values beyond it are dropped.
const char *const kFifteen = "%1   %2   %3   %4   %5   %6   %7   %8   %9   %10   %11   %12   %13   %14   %15";
// Width of the wide columns. Values are padded with blanks on the left and never cut, so a longer
// one is printed whole and pushes the rest of its line to the right.
constexpr quint8 W = 15;
// Width of the narrow columns: -12.345678 fills its 10 characters exactly, while 0.123456 gets two
// blanks in front.
constexpr quint8 N = 10;

// Expands to three entries of an initializer list, which a function could not return. The three
// numbers are width, first element and elements per line: the last row starts at 6 and takes 3, so
// it prints elements 6, 7 and 8.
#define TELV_MATRIX_ROWS(field) \
    {"", kThree, W, 0, 3, {&field}}, {"", kThree, W, 3, 3, {&field}}, {"", kThree, W, 6, 3, {&field}}
// The same for a table of six values in narrow columns: elements 0 to 2 on the first line, 3 to 5
// on the second.
#define TELV_TABLE_ROWS(field) {"", kThree, N, 0, 3, {&field}}, {"", kThree, N, 3, 3, {&field}}
// A sensor's pair of thermo-compensation tables under its heading.
#define TELV_THERMO_GROUP(heading, biasTitle, bias, scaleTitle, scale) \
    text(heading), text(biasTitle), TELV_TABLE_ROWS(bias), text(scaleTitle), TELV_TABLE_ROWS(scale)

// With its macros expanded this run has 109 lines. Where a line lists several fields, the start
// and count apply to each of them: the second soft-iron line takes elements 3 to 5 of five
// matrices, 15 values side by side. The column headings are spaced by hand to match, so a new
// width or a new field means spacing them again.
const ReportLine kSensorBlocks[] = {
    empty(),
    text("GYROS PARAMETERS"),
    empty(),
    text("Scale factors, N_c (code/deg/s)"),
    TELV_MATRIX_ROWS(N_c),
    text("G-drift coefficients, B_c (code/g)"),
    TELV_MATRIX_ROWS(B_c),
    text("Biases (code)"),
    {"Uw00 = ", kThree, W, 0, 3, {&Uw00}},
    empty(),
    text("ACCELEROMETERS PARAMETERS"),
    empty(),
    text("Scale factors, Q_c (code/g)"),
    TELV_MATRIX_ROWS(Q_c),
    text("Biases (code)"),
    {"Ua00 = ", kThree, W, 0, 3, {&Ua00}},
    empty(),
    empty(),
    text("MAGNETOMETERS PARAMETERS"),
    empty(),
    text("Scale factors, H_c"),
    TELV_MATRIX_ROWS(H_c),
    text("Biases (code)"),
    {"Um00 = ", kThree, W, 0, 3, {&Um00}},
    {"Soft-iron correction matrices (InitClbType = ", "%1)", 0, 0, 0, {&InitClbType}},
    text("           Tm_c                                          Tm_c_OptoKRY                                             "
         "Tm_c_2D2T                                                Tm_c_Z                                               Tm_c_AC"),
    {"", kFifteen, W, 0, 3, {&Tm_c, &Tm_c_OptoKRY, &Tm_c_2D2T, &Tm_c_Z, &Tm_c_AC}},
    {"", kFifteen, W, 3, 3, {&Tm_c, &Tm_c_OptoKRY, &Tm_c_2D2T, &Tm_c_Z, &Tm_c_AC}},
    {"", kFifteen, W, 6, 3, {&Tm_c, &Tm_c_OptoKRY, &Tm_c_2D2T, &Tm_c_Z, &Tm_c_AC}},
    text("Hard-iron correction vectors"),
    text("            Hm0       Hm0_OptoKRY          Hm0_2D2T             Hm0_Z            Hm0_AC"),
    {"", kFive, W, 0, 1, {&Hm0, &Hm0_OptoKRY, &Hm0_2D2T, &Hm0_Z, &Hm0_AC}},
    {"", kFive, W, 1, 1, {&Hm0, &Hm0_OptoKRY, &Hm0_2D2T, &Hm0_Z, &Hm0_AC}},
    {"", kFive, W, 2, 1, {&Hm0, &Hm0_OptoKRY, &Hm0_2D2T, &Hm0_Z, &Hm0_AC}},
    {"Calibration type, points, success_______ ", "%1  %2  %3", 0, 0, 0, {&CalibrType, &ClbCount, &ClbSuccess}},
    empty(),
    empty(),
    text("PIECEWISE-LINEAR THERMO COMPENSATION"),
    TELV_THERMO_GROUP("Gyros:", "Biases correction, gl1", ga1, "Scale factor correction, gl2", ga2),
    empty(),
    TELV_THERMO_GROUP("Accelerometers:", "Biases correction, al1", aa1, "Scale factor correction, al2", aa2),
    empty(),
    TELV_THERMO_GROUP("Magnetometers:", "Biases correction, ml1", ma1, "Scale factor correction, ml2", ma2),
    empty(),
    empty(),
    text("POLYNOMIAL THERMO COMPENSATION"),
    TELV_THERMO_GROUP("Gyros:", "Biases correction, gp1", gpoly1, "Scale factor correction, gp2", gpoly2),
    empty(),
    TELV_THERMO_GROUP("Accelerometers:", "Biases correction, ap1", apoly1, "Scale factor correction, ap2", apoly2),
    empty(),
    TELV_THERMO_GROUP("Magnetometers:", "Biases correction, mp1", mpoly1, "Scale factor correction, mp2", mpoly2),
    empty(),
    empty(),
    text("Type of thermo compensation"),
    {"", "%1", 0, 0, 0, {&ThermoCompType}},
    empty(),
    empty(),
    text("THERMO SENSOR PARAMETERS"),
    text("  (Gyros       Accels       Mags)"),
    text("Scale factors, K_t (deg C/code)"),
    {"", kThree, N, 0, 1, {&SFG, &SFA, &SFM}},
    text("Biases, U0_t (deg C)"),
    {"", kThree, N, 0, 1, {&BiasG, &BiasA, &BiasM}},
    empty(),
    empty(),
};

#undef TELV_MATRIX_ROWS
#undef TELV_THERMO_GROUP
#undef TELV_TABLE_ROWS

// Steps. A step of one line, or of a run of lines, printed for every type of its layout or
// only for the types listed.
template <int Size>
constexpr ReportStep lines(const ReportLine (&run)[Size], std::initializer_list<quint8> only = {})
{
    // Size is deduced from the array, so the count cannot drift from the table. It is stored in 8
    // bits, which limits a run to 255 lines: 256 would become 0 and print nothing.
    ReportStep s{ReportStepKind::Lines, run, quint8(Size), {}};
    // The types are written from the front, and the rest of the array keeps the zeros set above.
    // printsFor relies on both: a zero in first place means that there is no restriction.
    int i = 0;
    // The list must fit the array in ReportStep, as nothing here checks its length; the longest
    // one used below names three types.
    for (quint8 t : only)
        s.only[i++] = t;
    return s;
}

// The step keeps the address of the line and not a copy. Only a table with static lifetime may be
// passed: a ReportLine built in the call would be gone before the report is printed.
constexpr ReportStep line(const ReportLine &one, std::initializer_list<quint8> only = {})
{
    ReportStep s{ReportStepKind::Lines, &one, 1, {}};
    // Filled in the same way as in lines(): listed types first, zeros behind them.
    int i = 0;
    for (quint8 t : only)
        s.only[i++] = t;
    return s;
}

// The header and altimeter steps have no lines of their own. Their kind tells buildTestReport
// which text to compute from the record, and the empty type list lets them print for each type of
// the layout.
const ReportStep kShortHeader = {ReportStepKind::ShortHeader, nullptr, 0, {}};
// Differs from the short header by the GPS week number at the end of the line.
const ReportStep kLongHeader = {ReportStepKind::LongHeader, nullptr, 0, {}};
// Adds two lines of altimeter coefficients with blank titles, so it has to come directly behind
// the pressure line whose section it continues.
const ReportStep kAltimeter = {ReportStepKind::Altimeter, nullptr, 0, {}};

// The shortest layout: four lines, with no settings beyond the measurement rate.
const ReportStep kImuSteps[] = {
    kShortHeader, line(kDeviceLine), line(kPressureLine), line(kMeasurementRate),
};

// Twelve lines are common to the layout's types. ptWS and ptMRU also get the two heave lines,
// which makes 14; ptSolvane and ptTessary do without them.
const ReportStep kCompactSteps[] = {
    kShortHeader,
    line(kDeviceLine),
    line(kImuLine),
    line(kPressureLine),
    line(kExternalLine),
    line(kDataRate),
    line(kAlignmentTime),
    line(kDeclination),
    line(kRolling),
    line(kPressure),
    lines(kHeave, {ptWS, ptMRU}),
    line(kAlignmentAngles),
    line(kOutputAxes),
};

// Eighteen lines are common to the four types, and the type lists add the rest. ptINS and
// ptBrevant get external sensor, aiding and ZUPT lines, 24 in all; ptOndrel gets external sensor,
// aiding and heave lines, 23; ptPelmar gets only the heave lines, 20. A type newly added to the
// layout prints just the common part until it is put into these lists.
const ReportStep kNavigationSteps[] = {
    kLongHeader,
    line(kDeviceLine),
    line(kImuLine),
    line(kGnssLine),
    line(kPressureLine),
    line(kExternalLine),
    line(kDataRate),
    line(kAlignmentTime),
    line(kDeclination),
    line(kRolling),
    line(kGnss),
    line(kHeadingCorrection),
    line(kPressure),
    lines(kExternal, {ptINS, ptBrevant, ptOndrel}),
    line(kAiding, {ptINS, ptBrevant, ptOndrel}),
    line(kSinsTime),
    line(kKalmanShort),
    line(kZupt, {ptINS, ptBrevant}),
    lines(kZuptFilters, {ptINS, ptBrevant}),
    lines(kHeave, {ptPelmar, ptOndrel}),
    line(kAlignmentAngles),
    line(kMeasuringPoint),
    line(kOutputAxes),
};

// No step has a type list, since one program type uses this layout. It comes to 192 lines with the
// header and the two from the altimeter, within the 200 that buildTestReport reserves; going
// beyond that costs a reallocation and nothing else.
const ReportStep kFullSteps[] = {
    kLongHeader,
    line(kDeviceLine),
    line(kImuLine),
    line(kGnssLine),
    line(kPressureLine),
    line(kExternalLine),
    lines(kIdentity),
    line(kDataRateFull),
    line(kAlignmentTime),
    lines(kOrientationFilter),
    line(kDeclination),
    lines(kCorrectionCuts),
    line(kRollingFull),
    lines(kOptical),
    line(kGnssFull),
    line(kHeadingCorrection),
    line(kPressureFull),
    kAltimeter,
    lines(kExternal),
    line(kAiding),
    line(kWindEstimation),
    line(kSinsTime),
    lines(kKalmanFull),
    line(kZupt),
    lines(kHeave),
    line(kAlignmentAngles),
    line(kMeasuringPoint),
    line(kOutputAxes),
    lines(kTargetsAndTemperatures),
    lines(kSensorBlocks),
};

// A program type should stand in one row only, because the search stops at the first match. Unused
// places in a row's type list are zero. The step counts come from the arrays, so adding a step
// needs no change here.
const ReportLayout kLayouts[] = {
    {"IMU", {ptIMU}, kImuSteps, int(std::size(kImuSteps))},
    {"compact", {ptWS, ptSolvane, ptMRU, ptTessary}, kCompactSteps, int(std::size(kCompactSteps))},
    {"navigation", {ptINS, ptBrevant, ptPelmar, ptOndrel}, kNavigationSteps, int(std::size(kNavigationSteps))},
    {"full", {ptTELV}, kFullSteps, int(std::size(kFullSteps))},
};

} // namespace

// The place of the field's first element in the record; valueText adds the element number times
// the type's size to it. Each call searches by name, so callers should keep the result instead of
// asking again.
int ReportField::offset() const
{
    const ImageField f = findImageField(name);
    // An unknown name gives offset 0. Together with U8 from type() and 1 from count(), a misspelt
    // name prints the record's first byte as a number instead of stopping the report.
    return f.row ? f.offset : 0;
}

// The type with which the report reads the field, which can differ in sign from the one in the
// field table.
FieldType ReportField::type() const
{
    const ImageField f = findImageField(name);
    // One byte is the smallest read, matching the fallback offset of 0.
    if (!f.row)
        return FieldType::U8;
    // Nearly all fields end here with the type of the table; only those made by unsignedNum go on.
    if (!readUnsigned)
        return f.row->type;
    // Each signed type is replaced by the unsigned one of the same width, so the element size and
    // with it the offsets of later elements stay the same. Only the reading changes: an I16 of -2
    // becomes 65534.
    switch (f.row->type) {
    case FieldType::I8:
        return FieldType::U8;
    case FieldType::I16:
        return FieldType::U16;
    case FieldType::I32:
        return FieldType::U32;
    // Floats and types that are unsigned already have nothing to convert.
    default:
        return f.row->type;
    }
}

// For numbers this is how many values the field holds; for a Latin1 field it is the length of its
// text, which valueText passes on when it reads the characters.
int ReportField::count() const
{
    const ImageField f = findImageField(name);
    // A name that is not found counts as a single element, so its marker is still filled and the
    // markers behind it keep their values.
    return f.row ? int(f.row->count) : 1;
}

// Tells buildTestReport whether to print the step or skip it whole; a run of lines is never
// printed in part.
bool ReportStep::printsFor(int programType) const
{
    // An empty list means no restriction. Only the first place needs a look, because lines() and
    // line() fill the array from the front.
    if (only[0] == 0)
        return true;
    for (quint8 t : only) {
        // Zeros are unused places and not types; without this test a program type of 0 would match
        // the padding of any list that is not full.
        if (t != 0 && t == programType)
            return true;
    }
    return false;
}

// Gives access to the whole table for code that goes through the layouts. The array is static and
// not owned by the caller, and its length comes from testReportLayoutCount().
const ReportLayout *testReportLayouts()
{
    return kLayouts;
}

int testReportLayoutCount()
{
    // The array's size is known only in this file; outside it there is just a pointer, so the
    // count has to be handed out separately.
    return int(std::size(kLayouts));
}

// Finds the layout that lists the program type. The result points into the static table, so it
// stays valid for the whole run and must not be deleted.
const ReportLayout *testReportLayout(int programType)
{
    // Zero has to be turned away before the search: the type lists are padded with zeros, so 0
    // would match the padding of the IMU row and return that layout.
    if (programType <= 0)
        return nullptr;
    for (const ReportLayout &layout : kLayouts) {
        for (quint8 t : layout.programTypes) {
            // The first row that lists the type wins, and the rows after it are not looked at.
            if (t == programType)
                return &layout;
        }
    }
    // An unlisted type is a normal outcome: buildTestReport answers it with an empty list of
    // lines.
    return nullptr;
}
