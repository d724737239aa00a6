// Column tables of the AHRS and IMU output data formats.
#include "export/textcolumns.h"

namespace {

// Yields two initialisers, the array and its element count, so {0, TC_TABLE(kFormat0)} supplies
// three values. The count follows the table when columns are added or removed. The argument must
// be the array itself, because sizeof on a pointer would give a wrong count.
#define TC_TABLE(name) name, int(sizeof name / sizeof name[0])

// The raw device status goes with the sensor codes; 26 pairs them the same way, while the tables
// with calibrated rates take TCG_DEVICE_STATUS.
const TextColumn kFormat0[] = {
    TCG_ATTITUDE(2), TCG_SENSOR_CODES, TCG_SHOCK_SHOT(TextCond::ShockShotTypes),
    TCG_DEVICE_STATUS_RAW("Vdd", "voltage", 3),
};

// Also serves format 76 through kFormats, so a change here alters both outputs.
const TextColumn kFormat2[] = {
    TCG_ATTITUDE(2),
    TC_F("Lk0", "lk0", 4), TC_F("Lk1", "lk1", 4), TC_F("Lk2", "lk2", 4), TC_F("Lk3", "lk3", 4),
    TCG_SHOCK_SHOT(TextCond::ShockShotTypes),
    TCG_DEVICE_STATUS("Vdd", "voltage", 3),
};

// Same columns as 41, which has one more decimal of attitude and of rate.
const TextColumn kFormat3[] = {
    TCG_ATTITUDE(2), TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1), TCG_SHOCK_SHOT(TextCond::ShockShotTypes),
    TCG_DEVICE_STATUS("Vdd", "voltage", 3),
};

const TextColumn kFormat41[] = {
    TCG_ATTITUDE(3), TCG_RATE_ACC(5, 6), TCG_MAGNETIC(1), TCG_SHOCK_SHOT(TextCond::ShockShotTypes),
    TCG_DEVICE_STATUS("Vdd", "voltage", 3),
};

// Title and field are chosen separately: "Vinp" shows vdd with 2 decimals here, but voltage with 3
// in 27 and 35.
const TextColumn kFormat4[] = {
    TCG_ATTITUDE(2), TCG_DEVICE_STATUS("Vinp", "vdd", 2),
};

const TextColumn kFormat6[] = {
    TCG_ATTITUDE(2), TCG_DEVICE_STATUS("Vdd", "voltage", 3),
};

// The reserved column still prints a field, shock.
const TextColumn kFormat26[] = {
    TCG_SENSOR_CODES, TCG_UP_UT, TC_I("Reserved", "shock"), TCG_DEVICE_STATUS_RAW("Vdd", "voltage", 3),
};

// Shock and shot stay under fixed reserved titles, so no TextCond is involved as in
// TCG_SHOCK_SHOT.
const TextColumn kFormat27[] = {
    TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1), TC_G("P_Bar", "pBar"),
    TC_I("Reserved1", "shock"), TC_I("Reserved2", "shot"),
    TCG_DEVICE_STATUS("Vinp", "voltage", 3),
};

const TextColumn kFormat28[] = {
    TCG_GYRO_ACC(2, 4), TCG_MAGNETIC(4), TC_G("P_Bar", "pBar"), TC_U("Timestamp", "timestamp"),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2),
};

const TextColumn kFormat35[] = {
    TCG_RATE_ACC(4, 6), TC_I("Reserved1", "shock"), TCG_DEVICE_STATUS("Vinp", "voltage", 3),
};

// The header ends with the blanks after the status word although no column follows.
const TextColumn kFormat39[] = {
    TCG_ATTITUDE(2), TCG_RATE_ACC(4, 6), TCG_MAGNETIC(1), TC_U("Reserved", "reserved"),
    TCG_DEVICE_STATUS("Vinp", "vdd", 2), TC_PAD(7),
};

// The platform-stabilisation record calls its heading "Yaw".
const TextColumn kFormat44[] = {
    TCG_RATES("Gyro_X", "Gyro_Y", "Gyro_Z", 4),
    TC_F("Yaw", "heading", 2), TC_F("Pitch", "pitch", 2), TC_F("Roll", "roll", 2),
    TC_F("Temperature", "temperature", 1), TCG_USW,
};

// Width 20 with 9 decimals leaves 20 - 9 - 1 = 10 characters for sign and whole part.
const TextColumn kFormat47[] = {
    TCG_RATE_ACC(4, 6), TC_FW("IMU_Time", 20, "gpsImuTime", 9),
};

// The flag cell adds up as 4 blanks + 16 binary digits = 20, so these three numbers must change
// together.
const TextColumn kFormat57[] = {
    TCG_RATE_ACC(5, 6), TC_B("TimeFlags", 20, 4, 16, "timeFlags"), TC_UW("SecondFraction", 20, "secondFraction"),
    TC_F("Temperature", "temperature", 1),
};

// Prints the same two time fields as 57, but under the titles "TimeFlag" and "Time".
const TextColumn kFormat72[] = {
    TCG_RATE_ACC(5, 6), TCG_MAGNETIC(1), TC_B("TimeFlag", 20, 4, 16, "timeFlags"), TC_UW("Time", 20, "secondFraction"),
    TC_F("Temperature", "temperature", 1),
};

// Wider cells keep long titles apart: "Ext_Heading_STD" has 15 characters and would fill a cell of
// 15, while 18 leaves 3 blanks.
const TextColumn kFormat77[] = {
    TCG_ATTITUDE(3), TCG_RATE_ACC(5, 6), TCG_MAGNETIC(1), TCG_SHOCK_SHOT(TextCond::TelvType),
    TCG_DEVICE_STATUS("Vdd", "voltage", 3), TC_PAD(7),
    TCG_AIR_DATA_AIDING,
    TC_FW("Ext_Pos_Latency", 18, "extPosLatency", 3), TC_F("Ext_Heading", "extHeading", 2),
    TC_FW("Ext_Heading_STD", 18, "extHeadingStd", 2), TC_FW("Ext_Heading_Latency", 22, "extHeadingLatency", 3),
    TC_B("New_Aiding_Data", 21, 5, 16, "newAidingData"),
};

// The numbers have gaps, so a row's position is not its format number.
const TextFormat kFormats[] = {
    {0, TC_TABLE(kFormat0)},   {2, TC_TABLE(kFormat2)},   {3, TC_TABLE(kFormat3)},   {4, TC_TABLE(kFormat4)},
    {6, TC_TABLE(kFormat6)},   {26, TC_TABLE(kFormat26)}, {27, TC_TABLE(kFormat27)}, {28, TC_TABLE(kFormat28)},
    {35, TC_TABLE(kFormat35)}, {39, TC_TABLE(kFormat39)}, {41, TC_TABLE(kFormat41)}, {44, TC_TABLE(kFormat44)},
    {47, TC_TABLE(kFormat47)}, {57, TC_TABLE(kFormat57)}, {72, TC_TABLE(kFormat72)}, {76, TC_TABLE(kFormat2)},
    {77, TC_TABLE(kFormat77)},
};

} // namespace

TextFormatTable ahrsImuTextFormats()
{
    return {kFormats, int(sizeof kFormats / sizeof kFormats[0])};
}
