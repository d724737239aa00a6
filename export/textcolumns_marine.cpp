// Column tables of the marine AHRS, wave-sensor and winch-drive output data formats: the
// Tessary outputs, the wave sensors with their spectrum, and the winch drive.
#include "export/textcolumns.h"

namespace {

// Takes the length from the array type at compile time, so no table needs an end marker or a count
// kept by hand.
#define TC_TABLE(name) name, int(sizeof name / sizeof name[0])

// The status word and the 7 header blanks that widen the next title's cell to 22.
#define TCG_USW_PAD TCG_USW, TC_PAD(7)
// Heave (or altitude), surge and sway with their velocities; the Tessary edition numbers the
// reserved titles 3 to 6.
#define TCG_TESSARY_MOTION                                                                                 \
    TCG_HEAVE_MOTION(2, 4, TextCond::HBarDecimals4, "Reserved3", "Reserved4", 2, 3, TextCond::HssRes),       \
        TCG_HEAVE_VELOCITY("Reserved5", "Reserved6")
// Heave of the wave sensors: 4 decimals whenever HSS_res is set, whatever h_bar_mode says.
#define TC_WAVE_HEAVE TC_FP("Heave", "heave", 2, 4, TextCond::HssRes)
// Spectrum columns have their own text form, so they must not be replaced by TC_F even though
// width and decimals look the same.
#define TC_SPECTRUM(title, field, precision) TC_COL(title, 15, 0, TextForm::Spectrum, 15, precision, field)
// Ten columns shared by 54, 66 and their spectrum blocks' lead-in. Periods and the four
// coefficients have 3 decimals, the others 2.
#define TCG_WAVE_STATISTICS                                                                                \
    TC_F("Hs_wave", "hsWave", 2), TC_F("H_wave", "hWave", 2), TC_F("T_wave", "tWave", 3),                    \
        TC_F("T_wave_max", "tWaveMax", 3), TC_F("Wave_direct", "waveDirect", 2),                            \
        TC_F("Wave_energy", "waveEnergy", 2), TC_F("a1", "waveA1", 3), TC_F("b1", "waveB1", 3),               \
        TC_F("a2", "waveA2", 3), TC_F("b2", "waveB2", 3)
// Builds titles and field names by pasting the digit into the strings: n = 3 gives "Freq_index_3"
// with freqIndex3 and "Wave_PSD_3" with wavePsd3. The argument must be a plain digit, because #
// turns it into text before any macro in it is expanded.
#define TCG_SPECTRUM_PAIR(n)                                                                               \
    TC_SPECTRUM("Freq_index_" #n, "freqIndex" #n, 4), TC_SPECTRUM("Wave_PSD_" #n, "wavePsd" #n, 3)
// One sync byte and eight pairs, 1 + 8 * 2 = 17 columns. Each line of output carries one such
// block, frequency index and density side by side.
#define TCG_WAVE_SPECTRUM_BLOCK                                                                            \
    TC_I("Sync_byte", "syncByte"), TCG_SPECTRUM_PAIR(1), TCG_SPECTRUM_PAIR(2), TCG_SPECTRUM_PAIR(3),         \
        TCG_SPECTRUM_PAIR(4), TCG_SPECTRUM_PAIR(5), TCG_SPECTRUM_PAIR(6), TCG_SPECTRUM_PAIR(7),              \
        TCG_SPECTRUM_PAIR(8)
// Attitude, rates, accelerations and field of the calibrated outputs, then shock and shot.
#define TCG_CALIBRATED_HEAD(ap, rp)                                                                        \
    TCG_ATTITUDE(ap), TCG_RATE_ACC(rp, 6), TCG_MAGNETIC(1), TCG_SHOCK_SHOT(TextCond::TelvType)
// Shared by 54 and 66. Shock and shot keep reserved titles in every edition, unlike
// TCG_CALIBRATED_HEAD, whose titles depend on TelvType. The pad closes the head, so the next
// column must follow directly for its title to be moved by the 7 blanks.
#define TCG_WAVE_SENSOR_HEAD                                                                               \
    TCG_ATTITUDE(2), TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1), TC_I("Reserved1", "shock"), TC_I("Reserved2", "shot"), \
        TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7)

// Raw counterpart of 16: sensor codes replace the calibrated values, and the wave or pressure
// columns give way to TCG_UP_UT.
const TextColumn kFormat15[] = {
    TCG_ATTITUDE(2), TCG_SENSOR_CODES, TCG_SHOCK_SHOT(TextCond::TelvType),
    TCG_DEVICE_STATUS_RAW("Vdd", "voltage", 3), TC_PAD(7), TCG_TESSARY_MOTION, TCG_UP_UT,
};

// 38 has the same columns with 3 decimals of attitude and 5 of rate instead of 2 and 4. A column
// added to one belongs in the other if the two are to stay alike.
const TextColumn kFormat16[] = {
    TCG_CALIBRATED_HEAD(2, 4), TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7), TCG_TESSARY_MOTION,
    TCG_WAVE_OR_PRESSURE, TC_F("H_Bar", "hBar", 2),
};

// The tail after the pad is the same as in 16; only the arguments of the head differ.
const TextColumn kFormat38[] = {
    TCG_CALIBRATED_HEAD(3, 5), TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7), TCG_TESSARY_MOTION,
    TCG_WAVE_OR_PRESSURE, TC_F("H_Bar", "hBar", 2),
};

// The line of 38; outside the TELV edition the last two titles are reserved.
const TextColumn kFormat70[] = {
    TCG_CALIBRATED_HEAD(3, 5), TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7), TCG_TESSARY_MOTION,
    TC_ANY("P_Bar", "Hs_wave", TextCond::WaveData, 15, 0, TextForm::F, 15, 0, 2, TextCond::WaveData,
           TextCond::TelvType, true, "pBar"),
    TC_ANY("Reserved3", nullptr, TextCond::Always, 15, 0, TextForm::F, 15, 0, 2, TextCond::WaveData,
           TextCond::TelvType, false, "pBar"),
    TC_ALT("Reserved4", "H_Bar", TextCond::TelvType, TextForm::F, 2, "hBar"),
};

// Title and decimals follow different conditions. HBarHeave turns "Altitude" into "Heave", while
// HBarDecimals4 raises the decimals from 2 to 4, so 1.23456 shows as 1.23 or 1.2346. One field,
// heightOrHeave, serves both titles.
const TextColumn kFormat17[] = {
    TCG_ATTITUDE(2), TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1),
    TC_ANY("Altitude", "Heave", TextCond::HBarHeave, 15, 0, TextForm::F, 15, 2, 4, TextCond::HBarDecimals4,
           TextCond::Always, true, "heightOrHeave"),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7),
};

// Reads the same heightOrHeave field as 17 with the same switch of decimals, but the title stays
// "Height". The status word ends the table without a pad, so the header stops short of the line.
const TextColumn kFormat18[] = {
    TC_FP("Height", "heightOrHeave", 2, 4, TextCond::HBarDecimals4),
    TC_COL("B", 15, 0, TextForm::LetterCode, 15, 0, "bCode"), TCG_ATTITUDE(2),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2),
};

// The line of 16 with the four Lk values in place of attitude. The head is spelled out because
// TCG_CALIBRATED_HEAD begins with the attitude columns.
const TextColumn kFormat25[] = {
    TC_F("Lk0", "lk0", 4), TC_F("Lk1", "lk1", 4), TC_F("Lk2", "lk2", 4), TC_F("Lk3", "lk3", 4),
    TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1), TCG_SHOCK_SHOT(TextCond::TelvType),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7), TCG_TESSARY_MOTION, TCG_WAVE_OR_PRESSURE,
    TC_F("H_Bar", "hBar", 2),
};

// Title is "H_bar" here and "H_Bar" in the other tables of this file, which matters to anything
// that looks columns up by title. The spectrum block comes last.
const TextColumn kFormat54[] = {
    TCG_WAVE_SENSOR_HEAD, TC_WAVE_HEAVE, TC_F("V_Heave", "vHeave", 2), TC_F("H_bar", "hBar", 2),
    TCG_WAVE_STATISTICS, TCG_WAVE_SPECTRUM_BLOCK,
};

// The two info bytes keep their base-2 layout whatever ext_info is; only their titles follow it.
const TextColumn kFormat66[] = {
    TCG_WAVE_SENSOR_HEAD,
    TC_F("Latitude", "latitude", 9), TC_F("Longitude", "longitude", 9), TC_F("Altitude", "altitude", 3),
    TCG_VELOCITY, TC_WAVE_HEAVE, TC_F("V_Heave", "vHeave", 2), TCG_WAVE_STATISTICS, TCG_WAVE_SPECTRUM_BLOCK,
    TCG_GNSS_PVT(9, 9, 7), TC_U("GPS_Week", "gpsWeek"),
    TC_ANY("TS", "GNSS_info_1", TextCond::ExtInfo, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,
           TextCond::Always, true, "gnssInfo1"),
    TC_ANY("GNSS_info", "GNSS_info_2", TextCond::ExtInfo, 15, 7, TextForm::B, 8, 0, 0, TextCond::Always,
           TextCond::Always, true, "gnssInfo2"),
    TC_I("#solnSVs", "solnSVs"), TC_I("V_latency", "vLatency"), TC_U("anglesPosType", "anglesPosType"),
    TC_F("Heading_GNSS", "headingGnss", 2), TC_COL("Latency_ms_head", 19, 0, TextForm::I, 19, 0, "latencyMsHead"),
    TC_COL("Latency_ms_pos", 19, 0, TextForm::I, 19, 0, "latencyMsPos"),
    TC_COL("Latency_ms_vel", 19, 0, TextForm::I, 19, 0, "latencyMsVel"), TC_I("New_GPS", "newGps"),
};

// Fixed scales and decimals: the winch drive does not follow HSS_res or h_bar_mode.
const TextColumn kFormat73[] = {
    TCG_CALIBRATED_HEAD(2, 5), TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7),
    TC_F("Heave", "heave", 4), TC_F("RemoteHeave", "remoteHeave", 4), TC_F("V_Heave", "vHeave", 3),
    TC_FW("Remote_V_Heave", 20, "remoteVHeave", 3), TC_F("A_Heave", "aHeave", 3),
    TC_FW("Remote_A_Heave", 20, "remoteAHeave", 3), TC_F("Ro_tp_X", "roTpX", 2), TC_F("Ro_tp_Y", "roTpY", 2),
    TC_F("Ro_tp_Z", "roTpZ", 2), TC_I("TCP_Target1", "tcpTarget1"), TC_I("TCP_Target2", "tcpTarget2"),
    TC_COL("TCP_Target1_Watchdog", 25, 0, TextForm::I, 25, 0, "tcpTarget1Watchdog"),
    TC_COL("TCP_Target2_Watchdog", 25, 0, TextForm::I, 25, 0, "tcpTarget2Watchdog"), TCG_WAVE_OR_PRESSURE,
    TC_F("H_Bar", "hBar", 2),
};

// A table takes effect only through a row here. The number in the row, and not the name of the
// array, selects the format.
const TextFormat kFormats[] = {
    {15, TC_TABLE(kFormat15)}, {16, TC_TABLE(kFormat16)}, {17, TC_TABLE(kFormat17)}, {18, TC_TABLE(kFormat18)},
    {25, TC_TABLE(kFormat25)}, {38, TC_TABLE(kFormat38)}, {54, TC_TABLE(kFormat54)}, {66, TC_TABLE(kFormat66)},
    {70, TC_TABLE(kFormat70)}, {73, TC_TABLE(kFormat73)},
};

} // namespace

// Gives callers the rows without exposing the arrays, which stay private to this file.
TextFormatTable marineTextFormats()
{
    // The count is derived from the array, so a new row needs no second edit.
    return {kFormats, int(sizeof kFormats / sizeof kFormats[0])};
}
