// Column tables of the formats that follow other makers' protocols: the TSS1, Seatex, PSMCC,
// PRDID and satellite-terminal sentences, the Simrad and MRU records, NAV440, the NovAtel raw
// IMU message, Harvel and Triskel-200. No parameter switches a title or a decimal here.
#include "export/textcolumns.h"

namespace {

// The macro ignores the namespace, but it ends with this source file, so each column file can
// define its own.
#define TC_TABLE(name) name, int(sizeof name / sizeof name[0])
// A status column in form X. The first 15 is the title's cell and the second the value's width;
// keep them equal, or the titles after it no longer stand over their values.
#define TC_X(title, field) TC_COL(title, 15, 0, TextForm::X, 15, 0, field)

// TSS1 keeps the heave count as received; 33 adds the heading of its $HEHDT sentence.
#define TCG_TSS1                                                                                           \
    TC_F("H_Acc", "hAcc", 2), TC_F("V_Acc", "vAcc", 5), TC_G("Heave", "heave"), TC_F("Roll", "roll", 2),     \
        TC_F("Pitch", "pitch", 2)

// The five shared columns and nothing more.
const TextColumn kFormat19[] = {TCG_TSS1};
// The heading comes after the shared columns, so the first five are the same as in 19.
const TextColumn kFormat33[] = {TCG_TSS1, TC_F("Heading", "heading", 2)};

// 34 and 71 share one record and one table.
const TextColumn kFormatSeatex019[] = {
    TC_F("Roll", "roll", 2), TC_F("Pitch", "pitch", 2), TC_G("Heave", "heave"),
    TC_U("Timestamp", "sentenceTimestamp"),
};

// Heave goes through TC_G, as in the TSS1 and Seatex tables, while its velocity and acceleration
// have 2 fixed decimals.
const TextColumn kFormat52[] = {
    TC_G("Heave", "heave"), TC_F("V_Heave", "vHeave", 2), TC_F("A_Heave", "aHeave", 2),
};

const TextColumn kFormat75[] = {TC_F("Roll", "roll", 2), TC_F("Pitch", "pitch", 2)};

// Four groups of three: angles, displacements, velocities and accelerations, all with 2 decimals.
// "Yaw" is the title of the ordinary heading field.
const TextColumn kFormat48[] = {
    TC_F("Roll", "roll", 2),       TC_F("Pitch", "pitch", 2),     TC_F("Yaw", "heading", 2),
    TC_F("Surge", "surge", 2),     TC_F("Sway", "sway", 2),       TC_F("Heave", "heave", 2),
    TC_F("V_Surge", "vSurge", 2),  TC_F("V_Sway", "vSway", 2),    TC_F("V_Heave", "vHeave", 2),
    TC_F("Acc_X", "accX", 2),      TC_F("Acc_Y", "accY", 2),      TC_F("Acc_Z", "accZ", 2),
};

// Pitch stands before roll here, the reverse of 48, 64 and 75, so columns cannot be copied between
// these tables by position.
const TextColumn kFormat50[] = {TC_F("Pitch", "pitch", 2), TC_F("Roll", "roll", 2), TC_F("Heading", "heading", 2)};

// Each column reads a field of its own with the satcom prefix, satcomRoll and not roll for
// instance, so values stored in the common attitude fields do not appear here. Altitudes, date,
// time, track angle and magnetic heading are integers; the remaining values have 1 decimal, or 4
// for the position.
const TextColumn kFormat49[] = {
    TC_F("Lat", "satcomLat", 4),
    TC_F("Long", "satcomLong", 4),
    TC_I("Alt", "satcomAlt"),
    TC_I("Height", "satcomHeight"),
    TC_I("Year", "satcomYear"),
    TC_I("Month", "satcomMonth"),
    TC_I("Day", "satcomDay"),
    TC_I("Hour", "satcomHour"),
    TC_I("Minute", "satcomMinute"),
    TC_I("Second", "satcomSecond"),
    TC_F("NS_vel", "satcomNsVel", 1),
    TC_F("EW_vel", "satcomEwVel", 1),
    TC_F("Gnd_spd", "satcomGndSpd", 1),
    TC_I("Track_angle", "satcomTrackAngle"),
    TC_F("Roll", "satcomRoll", 1),
    TC_F("Pitch", "satcomPitch", 1),
    TC_F("Heading", "satcomHeading", 1),
    TC_I("Mag_heading", "satcomMagHeading"),
    TC_F("Roll_rate", "satcomRollRate", 1),
    TC_F("Pitch_rate", "satcomPitchRate", 1),
    TC_F("Heading_rate", "satcomHeadingRate", 1),
};

// Heave has no decimals here, so 12.4 is shown as 12; the angles keep 2.
const TextColumn kFormat55[] = {
    TC_X("Status", "simradStatus"), TC_F("Roll", "roll", 2), TC_F("Pitch", "pitch", 2), TC_F("Heave", "heave", 0),
    TC_F("Heading", "heading", 2),
};

// Angles come from the radian fields, hence 5 decimals instead of the 2 used for roll and pitch in
// 55. The common gyro and acc fields carry this record's angular rates and angular accelerations,
// and the pairing of axes belongs to this format: the R rate is gyroZ here but gyroY in 68.
const TextColumn kFormat56[] = {
    TC_X("Status", "mruStatus"),         TC_F("Roll", "rollRad", 5),       TC_F("Pitch", "pitchRad", 5),
    TC_F("PosMp1_D", "heave", 4),        TC_F("AngRate_R", "gyroZ", 5),    TC_F("AngRate_P", "gyroY", 5),
    TC_F("VelMp1_D", "vHeave", 4),       TC_F("AngAcc_R", "accZ", 5),      TC_F("AngAcc_P", "accY", 5),
    TC_F("AccMp_Df", "aHeave", 4),
};

// Opens 65, 68 and 69, so a change to these four columns shifts all three outputs. The list has no
// trailing comma; the table that uses it supplies one.
#define TCG_MRU_ATTITUDE                                                                                   \
    TC_X("Status", "mruStatus"), TC_F("Roll", "rollRad", 5), TC_F("Pitch", "pitchRad", 5), TC_F("Yaw", "yawRad", 5)
// The F, S and D positions are taken from surge, sway and heave, in that order. 68 has no position
// and leaves this group out.
#define TCG_MRU_POSITION                                                                                   \
    TC_F("PosMonF", "surge", 4), TC_F("PosMonS", "sway", 4), TC_F("PosMonD", "heave", 4)
// Follows the same F, S, D order as the positions, with the matching velocity fields.
#define TCG_MRU_VELOCITY                                                                                   \
    TC_F("VelMonF", "vSurge", 4), TC_F("VelMonS", "vSway", 4), TC_F("VelMonD", "vHeave", 4)

// The R and P columns cross the field order: AccMonR reads accY and AccMonP reads accX. Sorting
// the fields by axis would put values under the wrong titles.
const TextColumn kFormat65[] = {
    TCG_MRU_ATTITUDE, TCG_MRU_POSITION, TCG_MRU_VELOCITY,
    TC_F("AccMonR", "accY", 4), TC_F("AccMonP", "accX", 4), TC_F("AccMonY", "accZ", 4),
};

// Rates and accelerations both start with the Y field, then X, then Z. The velocities stand
// between them, and the sample time closes the line as an integer.
const TextColumn kFormat68[] = {
    TCG_MRU_ATTITUDE, TC_F("VelAngR", "gyroY", 5), TC_F("VelAngP", "gyroX", 5), TC_F("VelAngY", "gyroZ", 5),
    TCG_MRU_VELOCITY, TC_F("AccMonF", "accY", 4), TC_F("AccMonS", "accX", 4), TC_F("AccMonD", "accZ", 4),
    TC_I("SampleTime.n", "sampleTime"),
};

// Just the three shared groups, 4 + 3 + 3 = 10 columns; 65 begins with the same ten.
const TextColumn kFormat69[] = {TCG_MRU_ATTITUDE, TCG_MRU_POSITION, TCG_MRU_VELOCITY};

// Longitude comes before latitude, unlike the GNSS position of the TELV tables. The status cell is
// 4 blanks + 16 binary digits = 20.
const TextColumn kFormat64[] = {
    TC_F("Roll", "roll", 2), TC_F("Pitch", "pitch", 2), TC_F("Heading", "heading", 2),
    TC_F("Gyro_X", "gyroX", 3), TC_F("Gyro_Y", "gyroY", 3), TC_F("Gyro_Z", "gyroZ", 3),
    TC_F("V_n", "vNorth", 2), TC_F("V_e", "vEast", 2), TC_F("V_down", "vUp", 2),
    TC_F("Long_GNSS", "longGnss", 7), TC_F("Lat_GNSS", "latGnss", 7), TC_F("Alt_GNSS", "heightGnss", 2),
    TC_U("GPSITOW", "gpsItow"), TC_B("BIT_Status", 20, 4, 16, "bitStatus"),
};

// The axes run Z, Y, X for both sensors, so the order must not be tidied to X, Y, Z without moving
// the fields along with the titles. The inertial values have 8 decimals in 20 characters, which
// leaves 11 for sign and whole part. The status has a form of its own and needs a cell of 28.
const TextColumn kFormat45[] = {
    TC_I("TimeStatus", "spanTimeStatus"), TC_U("GpsTime", "spanGpsTime"), TC_U("Week", "spanWeek"),
    TC_FW("Gps_IMU_Time", 24, "spanImuTime", 9),
    TC_COL("IMUStatus", 28, 0, TextForm::ImuStatus, 28, 0, "spanImuStatus"),
    TC_FW("Acc_Z", 20, "spanAccZ", 8), TC_FW("Acc_Y", 20, "spanAccY", 8), TC_FW("Acc_X", 20, "spanAccX", 8),
    TC_FW("Gyro_Z", 20, "spanGyroZ", 8), TC_FW("Gyro_Y", 20, "spanGyroY", 8), TC_FW("Gyro_X", 20, "spanGyroX", 8),
};

const TextColumn kFormat67[] = {TCG_GYRO_ACC(3, 5)};

// The status cell is 5 blanks + 10 binary digits = 15. TC_PAD(9) only lengthens the header, since
// no column follows it.
const TextColumn kFormat78[] = {
    TC_B("Status0", 15, 5, 10, "status0"), TC_F("A_Rate", "aRate", 3), TC_F("B_Rate", "bRate", 3), TC_PAD(9),
};

// Rows are not in numeric order (71 comes before 52), so a search must compare numbers and cannot
// halve the list. 34 and 71 name the same array.
const TextFormat kFormats[] = {
    {19, TC_TABLE(kFormat19)},        {33, TC_TABLE(kFormat33)}, {34, TC_TABLE(kFormatSeatex019)},
    {71, TC_TABLE(kFormatSeatex019)}, {52, TC_TABLE(kFormat52)}, {75, TC_TABLE(kFormat75)},
    {48, TC_TABLE(kFormat48)},        {50, TC_TABLE(kFormat50)}, {49, TC_TABLE(kFormat49)},
    {55, TC_TABLE(kFormat55)},        {56, TC_TABLE(kFormat56)}, {65, TC_TABLE(kFormat65)},
    {68, TC_TABLE(kFormat68)},        {69, TC_TABLE(kFormat69)}, {64, TC_TABLE(kFormat64)},
    {45, TC_TABLE(kFormat45)},        {67, TC_TABLE(kFormat67)}, {78, TC_TABLE(kFormat78)},
};

} // namespace

// The one name this file offers to the rest of the program; the tables above have internal linkage
// and are reached through the rows of kFormats.
TextFormatTable externalTextFormats()
{
    // kFormats has static storage, so its rows outlive every caller and nobody has to free them.
    return {kFormats, int(sizeof kFormats / sizeof kFormats[0])};
}
