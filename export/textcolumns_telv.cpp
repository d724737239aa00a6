// Column tables of the TELV INS output data formats: sensor, full, OPVT, QPVT, minimal,
// sentence and magnetic-alignment outputs; OPVT2A, HSS, AD, short and raw-IMU outputs; HSS HR
// and the two GNSS extended outputs.
#include "export/textcolumns.h"

namespace {

// Pairs a table with its length, so each row below stays a number and one name and the two cannot
// drift apart.
#define TC_TABLE(name) name, int(sizeof name / sizeof name[0])

// The status word, its 7 header blanks and the first column after it.
#define TCG_USW_PAD TCG_USW, TC_PAD(7)
// A fixed position triple whose third title never turns into "Heave".
#define TCG_POSITION_FIXED(p1, p2, p3)                                                                     \
    TC_F("Latitude", "latitude", p1), TC_F("Longitude", "longitude", p2), TC_F("Altitude", "altitude", p3)
// The receiver's dual-antenna heading with the three latency words.
#define TCG_GNSS_HEADING_LATENCIES                                                                         \
    TC_I("#solnSVs", "solnSVs"), TC_I("V_latency", "vLatency"), TC_U("anglesPosType", "anglesPosType"),      \
        TC_F("Heading_GNSS", "headingGnss", 2), TC_COL("Latency_ms_head", 19, 0, TextForm::I, 19, 0, "latencyMsHead"), \
        TC_COL("Latency_ms_pos", 19, 0, TextForm::I, 19, 0, "latencyMsPos"),                               \
        TC_COL("Latency_ms_vel", 19, 0, TextForm::I, 19, 0, "latencyMsVel")
// Heave, surge and sway of the HSS outputs: decimals by HSS_res, titles fixed.
#define TCG_HSS_MOTION                                                                                     \
    TC_FP("Heave", "heave", 2, 4, TextCond::HssRes), TC_FP("Surge", "surge", 2, 3, TextCond::HssRes),        \
        TC_FP("Sway", "sway", 2, 3, TextCond::HssRes), TC_F("V_Heave", "vHeave", 2),                         \
        TC_F("V_Surge", "vSurge", 2), TC_F("V_Sway", "vSway", 2)
// The sentence outputs' height: 4 decimals with HSS_res and h_bar_mode 2, else 2.
#define TCG_SENTENCE_POSITION                                                                              \
    TC_F("Latitude", "latitude", 7), TC_F("Longitude", "longitude", 7),                                     \
        TC_FP("Height", "height", 2, 4, TextCond::HBarDecimals4),                                            \
        TC_COL("B", 15, 0, TextForm::LetterCode, 15, 0, "bCode")

// ---- Sensor, full, OPVT, QPVT, minimal, sentence and magnetic-alignment outputs ----

const TextColumn kFormat11[] = {
    TCG_ATTITUDE(2), TCG_SENSOR_CODES, TCG_SHOCK_SHOT(TextCond::TelvType),
    TCG_DEVICE_STATUS_RAW("Vdd", "voltage", 3), TC_PAD(7),
    TC_F("Latitude", "latGnss", 7), TC_F("Longitude", "longGnss", 7), TC_F("Altitude", "heightGnss", 7),
    TC_F("LatRMS", "latRms", 3), TC_F("LonRMS", "lonRms", 3), TC_F("HgtRMS", "hgtRms", 3),
    TC_F("hor_spd", "horSpd", 2), TC_F("trk_gnd", "trkGnd", 2), TC_F("ver_spd", "verSpd", 2),
    TC_U("ms_gps", "msGps"), TC_I("TS", "ts"), TC_I("sol_stat", "solStat"), TC_I("pos_type", "gnssPosType"),
    TC_I("#SVs", "svs"), TC_I("#solnSVs", "solnSVs"), TC_I("L1SVs", "l1SVs"), TC_I("Multi", "multi"),
    TC_I("ext_sol", "extSol"), TC_I("Gal_Bei", "galBei"), TC_I("GPS_GLO", "gpsGlo"),
    TC_COL("Latency_ms_pos", 19, 0, TextForm::I, 19, 0, "latencyMsPosByte"),
    TC_COL("Latency_ms_vel", 19, 0, TextForm::I, 19, 0, "latencyMsVelByte"),
    TCG_UP_UT, TC_I("New_GPS", "newGps"),
};

// The satellites byte is stored twice for this format; the table shows svs under "#solnSVs".
const TextColumn kFormat12[] = {
    TCG_ATTITUDE(2), TCG_SENSOR_CODES,
    TC_ALT("Reserved1", "Shock", TextCond::TelvType, TextForm::I, 0, "shock"), TC_F("Mdec", "mdec", 2),
    TCG_DEVICE_STATUS_RAW("Vdd", "voltage", 3), TC_PAD(7),
    TCG_POSITION(7, 7, 7), TCG_VELOCITY, TCG_GNSS_PVT(7, 7, 7), TCG_GNSS_INFO,
    TC_I("#solnSVs", "svs"), TC_COL("Latency_ms_pos", 19, 0, TextForm::I, 19, 0, "latencyMsPosByte"),
    TC_COL("Latency_ms_vel", 19, 0, TextForm::I, 19, 0, "latencyMsVelByte"),
    TCG_UP_UT, TC_I("New_GPS", "newGps"),
};

// All of 13 and 24 after their first group, kept in one place so that both lines change together.
// TC_PAD(7) has to stay directly behind the device status: the status value is 7 characters wider
// than its title, and without the blanks every later title would stand 7 characters to the left of
// its value. The blanks widen the latitude title's cell from 15 to 22.
#define TCG_OPVT_AFTER_ATTITUDE                                                                            \
    TCG_GYRO_ACC(4, 6), TCG_MAGNETIC(1), TCG_DEVICE_STATUS("Vdd", "vdd", 2), TC_PAD(7),                      \
        TCG_POSITION(7, 7, 7), TCG_VELOCITY, TCG_GNSS_PVT(7, 7, 7), TCG_GNSS_INFO, TCG_GNSS_LATENCY,         \
        TCG_WAVE_OR_PRESSURE, TCG_HBAR_NEW_GPS

// Attitude with 2 decimals, then the shared columns; 24 replaces just this first group.
const TextColumn kFormat13[] = {
    TCG_ATTITUDE(2), TCG_OPVT_AFTER_ATTITUDE,
};

// The four Lk values stand where 13 has attitude, with 4 decimals instead of 2. Everything from
// the rates onward is identical.
const TextColumn kFormat24[] = {
    TC_F("Lk0", "lk0", 4), TC_F("Lk1", "lk1", 4), TC_F("Lk2", "lk2", 4), TC_F("Lk3", "lk3", 4),
    TCG_OPVT_AFTER_ATTITUDE,
};

// The first info byte is stored under both its names for this format.
const TextColumn kFormat14[] = {
    TCG_ATTITUDE(2), TCG_DEVICE_STATUS("Vdd", "vdd", 2), TC_PAD(7),
    TCG_POSITION(7, 7, 7), TCG_VELOCITY, TC_U("ms_gps", "msGps"), TCG_GNSS_INFO_SOLN_SVS,
};

// The header ends at the status word, 7 characters short of the line.
const TextColumn kFormat20[] = {
    TCG_SENTENCE_POSITION, TCG_ATTITUDE(2), TC_U("Timestamp", "timestamp"),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2),
};

// The line of 20 with rates and accelerations put in between attitude and timestamp. It ends in
// the same unpadded device status, so its header is also 7 characters short of the line.
const TextColumn kFormat21[] = {
    TCG_SENTENCE_POSITION, TCG_ATTITUDE(2), TCG_GYRO_ACC(2, 4), TC_U("Timestamp", "timestamp"),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2),
};

// Compares two sets of accelerations held in fields of their own, not in the common accX, accY and
// accZ. The pad after the status word has no column to widen; it brings the header to the full
// length of the line, which 20 and 21 do not do.
const TextColumn kFormat51[] = {
    TC_F("Acc_int_X", "accIntX", 6), TC_F("Acc_int_Y", "accIntY", 6), TC_F("Acc_int_Z", "accIntZ", 6),
    TC_F("Acc_ext_X", "accExtX", 6), TC_F("Acc_ext_Y", "accExtY", 6), TC_F("Acc_ext_Z", "accExtZ", 6),
    TCG_USW_PAD,
};

// ---- OPVT2A, HSS, AD, short and raw-IMU outputs ----

#define TCG_OPVT2A_HEAD(ap)                                                                                \
    TCG_ATTITUDE(ap), TCG_GYRO_ACC(5, 6), TCG_MAGNETIC(1), TCG_DEVICE_STATUS("Vdd", "vdd", 2), TC_PAD(7)

// 29 and 30 differ only in the decimals of the two latitude and longitude pairs.
#define TCG_OPVT2A(p)                                                                                      \
    TCG_OPVT2A_HEAD(2), TCG_POSITION(p, p, 7), TCG_VELOCITY, TCG_GNSS_PVT(p, p, 7), TCG_GNSS_INFO,           \
        TCG_GNSS_HEADING_LATENCIES, TCG_WAVE_OR_PRESSURE, TCG_HBAR_NEW_GPS

// p is 7 here, so latitude, longitude and altitude all have 7 decimals.
const TextColumn kFormat29[] = {TCG_OPVT2A(7)};
// p is 9 here and reaches both the INS and the GNSS pair, while the altitudes stay at 7 decimals.
// A longitude such as -179.123456789 then takes 14 characters.
const TextColumn kFormat30[] = {TCG_OPVT2A(9)};

// Cannot use TCG_OPVT2A, because the GPS week stands between the GNSS solution and the info bytes,
// and pitch and the two deviations follow the GNSS heading. "Heading_STD_GNSS" has 16 characters,
// more than a cell of 15 can hold; 19 leaves 3 blanks. The pitch deviation has the same width.
const TextColumn kFormat31[] = {
    TCG_OPVT2A_HEAD(2), TCG_POSITION(7, 7, 7), TCG_VELOCITY, TCG_GNSS_PVT(7, 7, 7),
    TC_U("GPS_Week", "gpsWeek"), TCG_GNSS_INFO, TCG_GNSS_LATENCY,
    TC_U("anglesPosType", "anglesPosType"), TC_F("Heading_GNSS", "headingGnss", 2),
    TC_F("Pitch_GNSS", "pitchGnss", 2), TC_FW("Heading_STD_GNSS", 19, "headingStdGnss", 2),
    TC_FW("Pitch_STD_GNSS", 19, "pitchStdGnss", 2), TCG_WAVE_OR_PRESSURE, TCG_HBAR_NEW_GPS,
};

// 32 and 37 share their columns; 37 has three decimals of attitude.
#define TCG_OPVT_HSS(ap)                                                                                   \
    TCG_OPVT2A_HEAD(ap), TCG_POSITION_FIXED(9, 9, 7), TCG_VELOCITY, TCG_HSS_MOTION, TCG_GNSS_PVT(9, 9, 7),    \
        TC_U("GPS_Week", "gpsWeek"), TCG_GNSS_INFO, TCG_GNSS_HEADING_LATENCIES, TCG_WAVE_OR_PRESSURE,       \
        TCG_HBAR_NEW_GPS

// Heave has a column of its own in this line, so the altitude comes from TCG_POSITION_FIXED and
// keeps its title whatever h_bar_mode is. HSS_res changes only the three displacements: a heave of
// 1.23456 shows as 1.23 or 1.2346, a surge of 1.23456 as 1.23 or 1.235. Their velocities stay at 2
// decimals.
const TextColumn kFormat32[] = {TCG_OPVT_HSS(2)};

// The aiding columns come after New_GPS, so the part before them reads like the other OPVT2A
// lines. "Latency" is the external position latency, the field that 77 titles "Ext_Pos_Latency".
// "Dopp_Shift_STD" has 14 characters and gets 17 to stay clear of its neighbour. The last cell is
// 5 blanks + 16 binary digits = 21.
const TextColumn kFormat36[] = {
    TCG_OPVT2A_HEAD(2), TCG_POSITION(9, 9, 7), TCG_VELOCITY, TCG_GNSS_PVT(9, 9, 7), TCG_GNSS_INFO,
    TCG_GNSS_LATENCY, TC_U("anglesPosType", "anglesPosType"), TC_F("Heading_GNSS", "headingGnss", 2),
    TC_COL("Latency_ms_head", 19, 0, TextForm::I, 19, 0, "latencyMsHead"), TCG_WAVE_OR_PRESSURE,
    TCG_HBAR_NEW_GPS, TC_F("Odometer", "odometer", 3), TCG_AIR_DATA_AIDING,
    TC_F("Latency", "extPosLatency", 3), TC_F("Loc_Lat", "locLat", 7), TC_F("Loc_Long", "locLong", 7),
    TC_F("Loc_Alt", "locAlt", 3), TC_F("Dopp_Shift", "doppShift", 2), TC_FW("Dopp_Shift_STD", 17, "doppShiftStd", 2),
    TC_B("New_Aiding_Data", 21, 5, 16, "newAidingData"),
};

// No "TS" column and no layout switch: the second info byte alone, in base 2.
const TextColumn kFormat40[] = {
    TCG_ATTITUDE(2), TCG_GYRO_ACC(4, 6), TCG_USW_PAD, TCG_POSITION(7, 7, 7), TCG_VELOCITY,
    TC_F("Lat_GNSS", "latGnss", 7), TC_F("Long_GNSS", "longGnss", 7), TC_F("Height_GNSS", "heightGnss", 7),
    TC_B("GNSS_info_2", 15, 7, 8, "gnssInfo2"), TC_I("#solnSVs", "solnSVs"),
};

// Both times in f20.9 in every ext_info layout, so that every value stands under its title.
const TextColumn kFormat42[] = {
    TC_FW("GpsTime", 20, "gpsInsTime", 9), TC_FW("Gps_IMU_Time", 20, "gpsImuTime", 9), TCG_GYRO_ACC(4, 4),
    TCG_USW_PAD, TCG_ATTITUDE(3), TCG_POSITION(9, 9, 7), TCG_VELOCITY, TCG_GNSS_INFO,
    TC_I("#solnSVs", "solnSVs"), TC_I("New_GPS", "newGps"),
};

// ---- HSS HR and GNSS extended outputs ----

const TextColumn kFormat37[] = {TCG_OPVT_HSS(3)};

// Common start of 43 and 53, up to the GNSS position; the two formats part at the speeds that
// follow. The velocities are listed one by one for their 6 decimals instead of coming from
// TCG_VELOCITY. Pressure has no decimals. The status word stands in the middle of the line, so its
// 7 blanks widen the cell of "Pos_type", and a column put between them would take the blanks
// instead.
#define TCG_GNSS_EXT_HEAD                                                                                  \
    TC_F("TOW", "tow", 3), TCG_ATTITUDE(6), TCG_POSITION(9, 9, 3), TC_F("V_East", "vEast", 6),              \
        TC_F("V_North", "vNorth", 6), TC_F("V_Up", "vUp", 6), TCG_GYRO_ACC(6, 6), TCG_MAGNETIC(1),           \
        TC_F("P_Bar", "pBar", 0), TC_F("Temperature", "temperature", 2), TCG_USW_PAD,                        \
        TC_I("Pos_type", "posType"), TC_F("GNSS_ECEF_X", "gnssEcefX", 2), TC_F("GNSS_ECEF_Y", "gnssEcefY", 2),  \
        TC_F("GNSS_ECEF_Z", "gnssEcefZ", 2), TC_F("GNSS_PACC", "gnssPacc", 2),                                \
        TC_F("GNSS_ECEF_VX", "gnssEcefVx", 6), TC_F("GNSS_ECEF_VY", "gnssEcefVy", 6),                         \
        TC_F("GNSS_ECEF_VZ", "gnssEcefVz", 6), TC_F("GNSS_SACC", "gnssSacc", 2),                              \
        TC_F("Lat_GNSS", "latGnss", 9), TC_F("Long_GNSS", "longGnss", 9), TC_F("Height_GNSS", "heightGnss", 3)
// Starts right after the speeds in both extended formats. It stops at UTC and not at the end of
// the line, because 53 puts the GPS week between this group and the latencies. Time and date are
// separate columns, from hours down to deciseconds and then month, day and year.
#define TCG_GNSS_EXT_TAIL                                                                                  \
    TC_U("anglesPosType", "anglesPosType"), TC_F("Heading_GNSS", "headingGnss", 2), TC_I("#solnSVs", "solnSVs"), \
        TCG_GNSS_INFO, TC_F("GDOP", "gdop", 3), TC_F("PDOP", "pdop", 3), TC_F("HDOP", "hdop", 3),             \
        TC_F("VDOP", "vdop", 3), TC_F("TDOP", "tdop", 3), TC_F("Diff_age", "diffAge", 1),                    \
        TC_I("GPS_Hours", "gpsHours"), TC_I("GPS_Minutes", "gpsMinutes"), TC_I("GPS_Seconds", "gpsSeconds"), \
        TC_U("GPS_DSeconds", "gpsDSeconds"), TC_I("GPS_Month", "gpsMonth"), TC_I("GPS_Day", "gpsDay"),       \
        TC_U("GPS_Year", "gpsYear"), TC_U("UTC", "utc")
// Closes both extended lines. "V_latency" reads extVLatency here, whereas the same title in
// TCG_GNSS_HEADING_LATENCIES reads vLatency, so the two groups are not interchangeable.
// "LatencyECEF_Time" has 16 characters, hence the cells of 19 for the long titles; title cell and
// value width are given separately and must both be changed.
#define TCG_GNSS_EXT_LATENCIES                                                                             \
    TC_COL("LatencyECEF_Time", 19, 0, TextForm::I, 19, 0, "latencyEcefTime"), TC_I("V_latency", "extVLatency"), \
        TC_COL("Latency_pos_time", 19, 0, TextForm::I, 19, 0, "latencyPosTime"),                           \
        TC_COL("Latency_vel_time", 19, 0, TextForm::I, 19, 0, "latencyVelTime"), TC_I("New_GPS", "newGps")

// Speed over ground, track and vertical speed have 6 decimals here, against 2 for the same fields
// in 11. They stand where 53 has its three velocity components, so up to the end of
// TCG_GNSS_EXT_TAIL the two lines match column for column apart from these three.
const TextColumn kFormat43[] = {
    TCG_GNSS_EXT_HEAD, TC_F("Hor_spd", "horSpd", 6), TC_F("Trk_gnd", "trkGnd", 6), TC_F("Ver_spd", "verSpd", 6),
    TCG_GNSS_EXT_TAIL, TCG_GNSS_EXT_LATENCIES,
};

// Has one column more than 43: the GPS week, which moves the latencies and New_GPS one place to
// the right. Its title is "GPS_week" here and "GPS_Week" in 31, 32 and 37, a difference that
// counts for anything that matches titles exactly.
const TextColumn kFormat53[] = {
    TCG_GNSS_EXT_HEAD, TC_F("V_East_GNSS", "vEastGnss", 6), TC_F("V_North_GNSS", "vNorthGnss", 6),
    TC_F("V_Up_GNSS", "vUpGnss", 6), TCG_GNSS_EXT_TAIL, TC_U("GPS_week", "gpsWeek"), TCG_GNSS_EXT_LATENCIES,
};

// Each number occurs once and has its own array, even where two arrays are built from one macro,
// as with 29 and 30 or 32 and 37. No number is repeated in the tables of the other three column
// files either; keep it so, or one format would have two candidate tables. A table left out of
// this list cannot be reached from outside the file.
const TextFormat kFormats[] = {
    {11, TC_TABLE(kFormat11)}, {12, TC_TABLE(kFormat12)}, {13, TC_TABLE(kFormat13)}, {14, TC_TABLE(kFormat14)},
    {20, TC_TABLE(kFormat20)}, {21, TC_TABLE(kFormat21)}, {24, TC_TABLE(kFormat24)}, {29, TC_TABLE(kFormat29)},
    {30, TC_TABLE(kFormat30)}, {31, TC_TABLE(kFormat31)}, {32, TC_TABLE(kFormat32)}, {36, TC_TABLE(kFormat36)},
    {37, TC_TABLE(kFormat37)}, {40, TC_TABLE(kFormat40)}, {42, TC_TABLE(kFormat42)}, {43, TC_TABLE(kFormat43)},
    {51, TC_TABLE(kFormat51)}, {53, TC_TABLE(kFormat53)},
};

} // namespace

// Has the same shape as the functions of the other three column files, so a caller can go through
// the four results in the same way.
TextFormatTable telvTextFormats()
{
    // Hands out the static rows themselves with their count, 18 at present. They are const and
    // live as long as the program, so callers may keep pointers to them.
    return {kFormats, int(sizeof kFormats / sizeof kFormats[0])};
}
