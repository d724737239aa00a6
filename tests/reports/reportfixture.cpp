#include "reportfixture.h"

#include "params/pparam.h"

#include <QByteArray>

#include <ctime>

namespace {

void setText(PParam &p, int offset, const char *text)
{
    p.setBytes(offset, QByteArray(text));
}

void setFloats(PParam &p, int offset, std::initializer_list<float> values)
{
    for (float v : values) {
        p.setF32(offset, v);
        offset += 4;
    }
}

void setWords(PParam &p, int offset, std::initializer_list<qint16> values)
{
    for (qint16 v : values) {
        p.setI16(offset, v);
        offset += 2;
    }
}

} // namespace

void setReportFixtureTimeZone()
{
    qputenv("TZ", "TST-2");
    tzset();
}

void fillReportFixture(PParam &p, quint8 programType)
{
    p.clear();

    // Program settings and device information
    p.setF64(2156, 45678.75);            // 2025-01-21 18:00 as a day number: 15:00 UTC
    p.setU8(2204, 46);                   // output data format
    p.setU8(2205, programType);
    setText(p, 2281, "DEVSN001");        // the information's own serial number, not printed
    setText(p, 2289, "FW 3.14.159 build 2718");
    p.setU8(2329, 1);                    // pressure sensor type1: BMP_180
    p.setU8(2330, 3);                    // inertial unit MC
    setText(p, 2331, "IMU77");
    setText(p, 2339, "IMU fw 2.7");
    setText(p, 2379, "OEM729");          // model
    setText(p, 2395, "BMGR1234");        // s/n
    setText(p, 2411, "NovAtel");         // receiver
    setText(p, 2427, "OM7MR0810");       // firmware
    p.setU16(2443, 2345);                // GPS reference week
    p.setU8(2445, 20);                   // maximum data rate
    p.setU8(2446, 2);                    // external sensor: Encoder
    setText(p, 2040, "TLV-0042");        // IDN, eight bytes without a zero byte

    // Settings sections
    p.setU16(6, 1000);                   // f_calc
    p.setU16(8, 5);                      // n_avr
    p.setU16(18, 200);                   // f_out
    p.setU16(20, 45);                    // t_ia
    p.setF32(218, 55.75f);               // Latitude
    p.setF32(558, -11.25f);              // Mdec
    p.setF32(562, 37.625f);              // Longitude
    p.setF32(566, 156.875f);             // Altitude
    setFloats(p, 570, {1.5f, -2.25f, 3.75f});   // AlAngles
    p.setF32(582, 2024.5f);              // Mdec_date
    setWords(p, 733, {125, -250, 32767});       // ro
    p.setU8(739, 7);                     // T1aa
    p.setF32(740, 0.75f);                // Gyro_p
    p.setU8(744, 9);                     // toff
    p.setU8(947, 1);                     // Mdec_AUTO
    p.setU8(971, 4);                     // GNSS_type
    p.setU8(975, 1);                     // Sensors_output_axes
    p.setU8(976, 2);                     // Sensors_output_var
    p.setU8(984, 11);                    // Ext_GNSS_protocol
    p.setU8(991, 12);                    // DVL_frame
    p.setU8(1151, 13);                   // Air_speed_sourse
    p.setU8(1152, 255);                  // V_air_cut
    p.setI16(1154, -25);                 // T_air_offset
    p.setU8(1329, 14);                   // Enable_PDPFILTER
    p.setU16(1345, 3600);                // WS_reset_period
    p.setU8(1404, 15);                   // COM5_data
    p.setU8(1413, 16);                   // Wave_sensor_mode
    p.setU16(1420, 1234);                // T_LP_alt
    p.setU8(1422, 17);                   // Heave_var
    p.setU8(1428, 18);                   // T0_heave
    setWords(p, 1437, {10, -20, 30});           // ro_pv
    p.setF32(1443, 0.015625f);           // pulse_length
    p.setU8(1447, 19);                   // Encoder_ZUPT_threshold
    setWords(p, 1448, {-100, 200, -300});       // ro_odom
    p.setU8(1454, 21);                   // Odometer_type
    p.setU8(1466, 22);                   // COM1_Aiding_data
    p.setU8(1467, 23);                   // Ant_baseline_set
    p.setI16(1468, -4500);               // Alpha_gps
    p.setI16(1470, 9000);                // Beta_gps
    setWords(p, 1472, {111, 222, -333});        // ro_gps_second
    p.setU8(1499, 24);                   // ODOM_COM4_enabled
    p.setU8(1506, 25);                   // Power_fft_HSS
    p.setU16(1513, 300);                 // t_INS_max_new
    p.setU8(1529, 1);                    // ext_info
    p.setU8(1548, 26);                   // Power_fft_min
    p.setU8(1549, 27);                   // F_fft
    p.setU8(1569, 45);                   // t_INS_max, hidden by t_INS_max_new
    setWords(p, 1570, {50, -60, 70});           // ro_gps
    setWords(p, 1576, {80, 90, -110});          // ro_tp
    p.setU8(1582, 28);                   // fh_HP
    p.setU16(1583, 65535);               // fh_LP
    p.setU8(1585, 29);                   // h_bar_mode
    p.setU8(1586, 2);                    // baro_enabled
    p.setU8(1587, 1);                    // GNSS_enabled
    p.setU8(1588, 10);                   // Fgps
    // BMP180 coefficients AC1..AC6, B1, B2, MB, MC, MD
    setWords(p, 1589, {408, -72, -14383, qint16(32741), qint16(32757), qint16(23153), 6190, 4, -32768, -8711, 2868});

    // Orientation filter sections
    p.setU16(12, 6);                     // A_abs
    p.setU16(14, 3);                     // cor_A
    p.setU16(16, 5);                     // cor_H
    p.setF32(202, 0.125f);               // kH
    p.setF32(206, 0.0625f);              // wcH_max
    p.setF32(210, 0.25f);                // kA
    p.setF32(214, 0.5f);                 // wcA_max
    p.setF32(222, 1.125f);               // Ta_cut_1
    p.setF32(226, 2.375f);               // Ta_cut_2
    p.setF32(230, 3.0625f);              // Tm_cut_1
    p.setF32(234, 4.1875f);              // Tm_cut_2
    p.setF32(238, 0.3125f);              // A_cut
    p.setF32(242, 5.5f);                 // M_cut
    p.setF32(246, 0.0078125f);           // kHi
    p.setF32(250, -0.015625f);           // kAi
    p.setF32(618, 6.25f);                // A_cut_dr_est
    p.setF32(622, 7.75f);                // M_cut_dr_est
    p.setF32(626, 0.375f);               // gainH
    p.setF32(630, 0.625f);               // gainA
    p.setF32(634, 59.6f);                // T_begin_est
    p.setF32(638, 120.25f);              // T_est
    p.setU8(642, 31);                    // MultiType
    p.setU8(643, 32);                    // Fadc
    p.setU8(644, 1);                     // DeviceType
    p.setU8(645, 2);                     // Estimator
    p.setF32(646, 8.5f);                 // T_f
    p.setF32(650, 0.875f);               // ksi
    p.setU8(654, 33);                    // Multi_Modes
    p.setU8(655, 0x3c);                  // sensorsSet
    p.setU16(656, 1001);                 // t_delay_fa
    p.setU16(658, 1002);                 // t_delay_as
    p.setU16(660, 0xfff6);               // T_limit_minsw
    p.setU16(662, 1003);                 // T_limit_maxsw
    p.setU8(664, 34);                    // G_limitsw
    p.setU8(665, 35);                    // BIff
    p.setF32(666, 9.75f);                // koef_otkl
    p.setU16(670, 1004);                 // T_limit_sleepsw
    p.setU16(672, 1005);                 // G_limit_sleepsw
    p.setU16(674, 1006);                 // delta_UaccY
    p.setU16(676, 1007);                 // time_average
    p.setF32(678, 10.5f);                // D_acc
    p.setU8(682, 36);                    // Shot_detect
    p.setU8(683, 37);                    // W_type
    setFloats(p, 686, {11.25f, 12.75f, 13.125f}); // Acc_lim
    setFloats(p, 698, {14.5f, 15.0625f});         // Gyro_lim
    p.setU16(706, 1008);                 // shot_lock_time
    p.setF32(710, 16.375f);              // Mag_abs_cut
    p.setF32(714, 17.25f);               // Gyro_cut2
    p.setU16(890, 1009);                 // dGyro_lim
    p.setU16(892, 1010);                 // dMag_lim
    p.setU16(894, 1011);                 // dMag2_lim
    p.setF32(896, 18.5f);                // Gyro_cut1
    p.setF32(900, 19.75f);               // Td_cut_HP
    p.setF32(904, 20.25f);               // Td_cut_LP
    p.setU16(908, 1012);                 // t_delay_af
    p.setU16(910, 1013);                 // T_Wdr
    p.setU16(912, 1014);                 // dt_GE
    p.setF32(914, 21.5f);                // dK_id_GE
    p.setU16(918, 1500);                 // dI_cut
    p.setU8(925, 38);                    // count_shock_max
    p.setU8(943, 39);                    // hk_ext
    p.setU8(952, 3);                     // Algorithm_type
    p.setF32(955, 22.75f);               // TdLP
    p.setF32(959, 23.5f);                // Gyro_LP_cut
    p.setU8(963, 40);                    // wcH_max_gain
    p.setU8(964, 41);                    // wcA_max_gain
    p.setU8(1140, 2);                    // Mag_auto_clb
    p.setU16(1259, 1015);                // kA_ext
    p.setF32(1325, 24.25f);              // Gyro_cut3
    p.setU8(1411, 42);                   // Preset_param_var
    p.setU16(1611, 1016);                // QTmc_ii
    p.setU16(1613, 1017);                // QTmc_ij
    p.setU16(1618, 1018);                // STmc_ii
    p.setU16(1620, 1019);                // STmc_ij
    p.setU16(1622, 1020);                // SHt0
    p.setU16(1624, 1021);                // SErr
    p.setU16(1630, 1022);                // QHt0
    p.setU8(1910, 43);                   // CKRY_time_delay
    p.setU8(1911, 44);                   // CKRY_rate
    p.setU16(2016, 65535);               // Do_H
    p.setU16(2018, 1023);                // count_optic_threshold_H
    p.setU16(2020, 12345);               // RefCovLim_H
    p.setU16(2022, 1024);                // RMS_optic_threshold_H
    p.setU16(2024, 1025);                // Gyro_threshold_H
    p.setU8(2026, 46);                   // optic_time_delay_H
    p.setBytes(2031, QByteArray("\xff\x80\x7f", 3)); // Extrinsics_1

    // Filter sections
    p.setI16(10, -1);                    // T_Nominal_0
    p.setF32(254, 0.046875f);            // STDw
    p.setF32(258, 0.1875f);              // Sw
    p.setF32(262, 0.4375f);              // STDa
    p.setF32(266, 1.75f);                // STDk
    p.setF32(270, 0.5625f);              // e0
    setWords(p, 482, {100, -200, 300, 32767, -32768, 1, 2, 3}); // T_Nominal_1_8
    p.setU8(722, 47);                    // koef_Sigma_Acc
    p.setU8(723, 48);                    // koef_Sigma_Mag
    setFloats(p, 724, {-0.5f, 0.25f});   // TargetOffsets
    p.setU8(969, 2);                     // catapult_start
    p.setU8(970, 255);                   // A_catapult_cut
    p.setU8(980, 49);                    // STD_PR_init
    p.setU8(981, 50);                    // STD_K_init
    p.setU8(1156, 51);                   // KF_restart_delay
    p.setU8(1269, 3);                    // estimate_gyro_scale
    p.setF32(1270, 25.5f);               // Sw_k_init
    p.setF32(1274, 26.75f);              // Sw_k
    p.setU8(1324, 52);                   // Freeze_PV
    p.setU8(1330, 53);                   // kR_coord_rtk
    p.setU8(1331, 54);                   // kR_V_rtk
    p.setU8(1332, 55);                   // kR_Ku_rtk
    p.setU8(1347, 56);                   // Receiver_noise_est
    p.setU16(1348, 65535);               // Sa_rtk
    p.setU16(1406, 1026);                // STD_Vh_zupt
    p.setU16(1408, 1027);                // STD_Vv_zupt
    p.setU8(1410, 57);                   // Velocity_constraints
    p.setU16(1423, 1028);                // STDk_aux
    p.setU16(1429, 1029);                // k_Sigma_coord_ext
    p.setU16(1431, 1030);                // STD_Vv_ext
    p.setU16(1433, 1031);                // STD_h_ext
    p.setU16(1435, 1032);                // STD_fi_la_ext
    p.setU8(1455, 58);                   // P_w
    p.setU8(1456, 59);                   // P_as0
    p.setF32(1457, 1234.5f);             // Q_w
    p.setF32(1461, 0.0009765625f);       // Q_as0
    p.setU8(1465, 60);                   // R_w
    p.setU16(1478, 1033);                // STD_Vh_rtk
    p.setU16(1480, 1034);                // STD_Vv_rtk
    p.setU16(1482, 1035);                // k_Sigma_coord_rtk
    p.setU16(1484, 1036);                // k_Sigma_V_rtk
    p.setU16(1486, 1037);                // k_Sigma_Ku_rtk
    p.setU16(1488, 1038);                // k_Sigma_Ku2A_rtk
    p.setU8(1496, 61);                   // Sw_alpha
    p.setU8(1497, 62);                   // Alpha_K_init
    p.setU8(1498, 5);                    // Alpha_K_est
    p.setU8(1502, 63);                   // k_Sigma_V_ext
    p.setU8(1503, 64);                   // STD_Vh_ext
    p.setU8(1518, 65);                   // k_Sigma_Ku2A
    p.setU16(1519, 1039);                // STD_fi_la_rtk
    p.setU16(1521, 1040);                // STD_h_rtk
    p.setU8(1524, 2);                    // ZUPT
    p.setU8(1525, 66);                   // Vh_zupt
    p.setU8(1526, 67);                   // Vv_zupt
    p.setU8(1527, 68);                   // Tv_zupt
    p.setU8(1528, 2);                    // Use_mags
    p.setU8(1543, 69);                   // Vh_cut
    p.setU8(1544, 3);                    // KF_H_meas
    p.setU8(1550, 70);                   // Sa
    p.setU16(1551, 65534);               // STD_fi_la
    p.setU16(1553, 1041);                // STD_h
    p.setU8(1555, 71);                   // STD_Vh
    p.setU8(1556, 72);                   // STD_Vv
    p.setU8(1557, 73);                   // STD_h_bar
    p.setU8(1558, 74);                   // kR_coord
    p.setU8(1559, 75);                   // kR_V
    p.setU8(1560, 76);                   // kR_Ku
    p.setU8(1561, 77);                   // k_Sigma_coord
    p.setU8(1562, 78);                   // k_Sigma_V
    p.setU8(1563, 79);                   // k_Sigma_Ku
    p.setU8(1564, 80);                   // STD_fi_la_init
    p.setU8(1565, 81);                   // STD_Vh_init
    p.setU8(1566, 82);                   // Sw_init
    p.setU8(1567, 83);                   // Sa_init

    // Sensor blocks
    setFloats(p, 2048, {1.25f, 0.5f, -0.75f, 0.125f, 2.5f, -0.375f, 0.0625f, -0.03125f, 3.75f});          // N_c
    setFloats(p, 274, {4.125f, -4.25f, 4.375f, 4.5f, 4.625f, -4.75f, 4.875f, 5.125f, 5.25f});             // B_c
    setFloats(p, 94, {-5.375f, 5.5f, 5.625f});                                                            // Uw00
    setFloats(p, 2084, {6.125f, 6.25f, -6.375f, 6.5f, 6.625f, 6.75f, -6.875f, 7.125f, 7.25f});            // Q_c
    setFloats(p, 142, {7.375f, -7.5f, 7.625f});                                                           // Ua00
    setFloats(p, 2120, {8.125f, 8.25f, 8.375f, -8.5f, 8.625f, 8.75f, 8.875f, 9.125f, -9.25f});            // H_c
    setFloats(p, 190, {9.375f, 9.5f, -9.625f});                                                           // Um00
    p.setU8(1617, 7);                                                                                     // InitClbType
    setFloats(p, 510, {1.015625f, 0.015625f, -0.046875f, 0.078125f, 1.109375f, 0.140625f,
                       -0.171875f, 0.203125f, 1.234375f});                                                // Tm_c
    setFloats(p, 1632, {2.015625f, 2.03125f, 2.046875f, 2.0625f, 2.078125f, 2.09375f,
                        2.109375f, 2.125f, 2.140625f});                                                   // Tm_c_OptoKRY
    setFloats(p, 1680, {-3.015625f, -3.03125f, -3.046875f, -3.0625f, -3.078125f, -3.09375f,
                        -3.109375f, -3.125f, -3.140625f});                                                // Tm_c_2D2T
    setFloats(p, 1728, {4.015625f, 4.03125f, 4.046875f, 4.0625f, 4.078125f, 4.09375f,
                        4.109375f, 4.125f, 4.140625f});                                                   // Tm_c_Z
    setFloats(p, 1776, {-5.015625f, -5.03125f, -5.046875f, -5.0625f, -5.078125f, -5.09375f,
                        -5.109375f, -5.125f, -5.140625f});                                                // Tm_c_AC
    setFloats(p, 546, {-10.5f, 11.25f, 12.125f});                                                         // Hm0
    setFloats(p, 1668, {21.5f, 22.5f, 23.5f});                                                            // Hm0_OptoKRY
    setFloats(p, 1716, {31.25f, 32.25f, 33.25f});                                                         // Hm0_2D2T
    setFloats(p, 1764, {-41.75f, 42.75f, 43.75f});                                                        // Hm0_Z
    setFloats(p, 1812, {51.125f, 52.125f, -53.125f});                                                     // Hm0_AC
    p.setU8(718, 10);                    // CalibrType
    p.setU8(719, 123);                   // ClbCount
    p.setU8(720, 98);                    // ClbSuccess
    setFloats(p, 310, {1.015625f, 1.03125f, 1.046875f, 1.0625f, 1.078125f, 1.09375f});       // ga1
    setFloats(p, 334, {-2.015625f, 2.03125f, 2.046875f, 2.0625f, -2.078125f, 2.09375f});     // ga2
    setFloats(p, 358, {3.015625f, 3.03125f, -3.046875f, 3.0625f, 3.078125f, 3.09375f});      // aa1
    setFloats(p, 382, {4.015625f, 4.03125f, 4.046875f, -4.0625f, 4.078125f, 4.09375f});      // aa2
    setFloats(p, 406, {5.015625f, 5.03125f, 5.046875f, 5.0625f, 5.078125f, -5.09375f});      // ma1
    setFloats(p, 430, {6.015625f, 6.03125f, 6.046875f, 6.0625f, 6.078125f, 6.09375f});       // ma2
    setFloats(p, 745, {7.015625f, -7.03125f, 7.046875f, 7.0625f, 7.078125f, 7.09375f});      // gpoly1
    setFloats(p, 769, {8.015625f, 8.03125f, 8.046875f, 8.0625f, 8.078125f, -8.09375f});      // gpoly2
    setFloats(p, 793, {9.015625f, 9.03125f, 9.046875f, -9.0625f, 9.078125f, 9.09375f});      // apoly1
    setFloats(p, 817, {10.015625f, 10.03125f, -10.046875f, 10.0625f, 10.078125f, 10.09375f}); // apoly2
    setFloats(p, 841, {11.015625f, 11.03125f, 11.046875f, 11.0625f, 11.078125f, 11.09375f}); // mpoly1
    setFloats(p, 865, {-12.015625f, 12.03125f, 12.046875f, 12.0625f, 1234.5f, 12.09375f});   // mpoly2
    p.setU8(889, 3);                     // ThermoCompType
    p.setF32(586, 0.25f);                // SFG
    p.setF32(590, -25.5f);               // BiasG
    p.setF32(594, 0.125f);               // SFA
    p.setF32(598, 26.75f);               // BiasA
    p.setF32(602, 0.0625f);              // SFM
    p.setF32(606, -27.25f);              // BiasM
}
