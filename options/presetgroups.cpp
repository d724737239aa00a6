#include "options/presetgroups.h"

#include "params/pparam.h"
#include "params/programtypes.h"

namespace {

// The ranges follow the device block's field order; where a range ends inside a field list of
// the block (the inclination threshold, the third gyro cut) the device reads the bytes as one
// value, so they travel together.
const QList<PresetByteRange> kAhrs = {
    {12, 17},    // A_abs, cor_A, cor_H
    {20, 21},    // t_ia
    {202, 217},  // kH .. wcA_max
    {222, 273},  // Ta_cut_1 .. e0
    {466, 469},  // ClbMagDispThreshold
    {618, 641},  // A_cut_dr_est .. T_est
    {645, 653},  // Estimator, T_f, ksi
    {656, 664},  // t_delay_fa .. G_limitsw
    {666, 717},  // koef_otkl .. Gyro_cut2
    {722, 723},  // koef_Sigma_Acc, koef_Sigma_Mag
    {732, 732},  // N_ma
    {739, 744},  // T1aa, Gyro_p, toff
    {890, 925},  // dGyro_lim .. count_shock_max
    {966, 966},  // InitAlign_block_type
    {973, 973},  // Gyro_Bandwidth
    {976, 976},  // Sensors_output_var
    {978, 978},  // Fixed_data_rate
    {980, 981},  // STD_PR_init, STD_K_init
    {1259, 1260}, // kA_ext
    {1278, 1281}, // IA_Mag_threshold, IA_Gyro_threshold
};

const QList<PresetByteRange> kIns = {
    {644, 644},   // DeviceType
    {937, 939},   // AutoStart, SBAScontrol, GNSS_COM2_data_rate
    {943, 944},   // hk_ext, no_data_avr
    {947, 947},   // Mdec_AUTO
    {952, 964},   // Algorithm_type .. wcA_max_gain
    {967, 970},   // NMEA_logs_COM2, catapult_start, A_catapult_cut
    {972, 972},   // Stop_on_failure
    {975, 975},   // Sensors_output_axes
    {982, 983},   // IMUP_ODR, IMUP_LPF_frq
    {991, 992},   // DVL_frame, CAN_regular_msg
    {1134, 1136}, // Ext_MC, Priority_EDP_DP, PDU_Format
    {1139, 1139}, // IMU_ini_var
    {1149, 1156}, // GyroF_Bandwidth .. KF_restart_delay
    {1253, 1254}, // communication_mode, mb_Ethernet_ini
    {1261, 1277}, // mb_IMU_gateway .. Sw_k
    {1282, 1328}, // mb_UART4_f .. Gyro_cut3
    {1330, 1338}, // kR_coord_rtk .. CAN2_regular_msg
    {1344, 1413}, // Reverse_gear .. Wave_sensor_mode (Preset_param_var among them)
    {1419, 1424}, // Receiver_init, T_LP_alt, Heave_var, STDk_aux
    {1426, 1427}, // Time_stamp_corr
    {1429, 1436}, // k_Sigma_coord_ext .. STD_fi_la_ext
    {1447, 1447}, // Encoder_ZUPT_threshold
    {1454, 1466}, // Odometer_type .. COM1_Aiding_data
    {1478, 1507}, // STD_Vh_rtk .. GNSS_COM2_data_set
    {1512, 1514}, // Hs_wave, t_INS_max_new
    {1518, 1569}, // k_Sigma_Ku2A .. t_INS_max
    {1582, 1588}, // fh_HP .. Fgps
};

const QList<PresetByteRange> kAccelerometer = {
    {358, 405}, // aa1, aa2
    {486, 491}, // the 3rd to 5th nominal temperatures of T_Nominal_1_8
    {793, 840}, // apoly1, apoly2
};

} // namespace

const QList<PresetByteRange> &presetGroupRanges(PresetGroup group)
{
    switch (group) {
    case PresetGroup::Ahrs: return kAhrs;
    case PresetGroup::Ins: return kIns;
    case PresetGroup::Accelerometer: break;
    }
    return kAccelerometer;
}

int presetGroupSize(PresetGroup group)
{
    int size = 0;
    for (const PresetByteRange &r : presetGroupRanges(group))
        size += r.last - r.first + 1;
    return size;
}

void copyPresetGroup(PresetGroup group, const PParam &from, PParam *to)
{
    for (const PresetByteRange &r : presetGroupRanges(group)) {
        const int length = r.last - r.first + 1;
        to->setBytes(r.first, from.bytes(r.first, length));
    }
}

bool presetOffersKindBoxes(quint8 programType)
{
    switch (programType) {
    case ptIMU: case ptINS: case ptBrevant: case ptWS: case ptTELV: case ptMRU: case ptPelmar: case ptTessary:
    case ptOndrel:
        return true;
    default:
        return false;
    }
}

bool presetTakesBothKinds(quint8 programType)
{
    return programType == ptSolvane;
}
