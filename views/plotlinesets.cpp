#include "views/plotlinesets.h"

#include "decoding/p_data.h"
#include "params/pparam.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

enum class State : quint8 { Hidden, Shown, UnlessQuellM, OnlyQuellM };
enum class Cond : quint8 { Always, MagDevice, SurgeSway };
// Format 73 alone plots the accelerometer pitch negated for a magnetometer device.
enum class Sign : quint8 { Plain, NegatedWithMagDevice };

using Field = double (*)(const P_Data &);

struct Row
{
    const char *text;
    const char *colour;
    State state;
    Field field;
    Cond cond = Cond::Always;
    const char *heaveText = nullptr;
    const char *waveText = nullptr;
    Sign sign = Sign::Plain;
};

struct Group
{
    std::initializer_list<Row> rows;
};

#define F(expr) [](const P_Data &d) -> double { return double(d.expr); }

constexpr State H = State::Hidden;
constexpr State S = State::Shown;

const Group kAttitude{{
    {"TELV heading (deg)", "#ff0000", State::UnlessQuellM, F(heading)},
    {"TELV pitch (deg)", "#ffaa00", State::OnlyQuellM, F(pitch)},
    {"TELV roll (deg)", "#8800dd", State::OnlyQuellM, F(roll)},
}};
const Group kAttitudeShown{{
    {"TELV heading (deg)", "#ff0000", S, F(heading)},
    {"TELV pitch (deg)", "#ffaa00", S, F(pitch)},
    {"TELV roll (deg)", "#8800dd", S, F(roll)},
}};
const Group kHeadingShown{{
    {"TELV heading (deg)", "#ff0000", S, F(heading)},
    {"TELV pitch (deg)", "#ffaa00", H, F(pitch)},
    {"TELV roll (deg)", "#8800dd", H, F(roll)},
}};
const Group kPitchRoll{{
    {"TELV pitch (deg)", "#ffaa00", H, F(pitch)},
    {"TELV roll (deg)", "#8800dd", H, F(roll)},
}};
const Group kPitchRollShown{{
    {"TELV pitch (deg)", "#ffaa00", S, F(pitch)},
    {"TELV roll (deg)", "#8800dd", S, F(roll)},
}};
const Group kMagAccHeading{{
    {"Mag/Acc heading (deg)", "#4400ff", S, F(magAccHeading), Cond::MagDevice},
}};
const Group kMagAccHeadingHidden{{
    {"Mag/Acc heading (deg)", "#4400ff", H, F(magAccHeading), Cond::MagDevice},
}};
const Group kAccelAngles{{
    {"Accel pitch (deg)", "#ee0022", H, F(magAccPitch)},
    {"Accel roll (deg)", "#006400", H, F(magAccRoll)},
}};
const Group kAccelAnglesSigned{{
    {"Accel pitch (deg)", "#ee0022", H, F(magAccPitch), Cond::Always, nullptr, nullptr,
     Sign::NegatedWithMagDevice},
    {"Accel roll (deg)", "#006400", H, F(magAccRoll)},
}};
const Group kGyro{{
    {"Gyro X (deg/s)", "#0000ff", H, F(gyro[0])},
    {"Gyro Y (deg/s)", "#ff0000", H, F(gyro[1])},
    {"Gyro Z (deg/s)", "#000000", H, F(gyro[2])},
}};
const Group kImuGyro{{
    {"Gyro X (deg/s)", "#0000ff", S, F(gyro[0])},
    {"Gyro Y (deg/s)", "#ff0000", S, F(gyro[1])},
    {"Gyro Z (deg/s)", "#000000", S, F(gyro[2])},
}};
const Group kAccel{{
    {"Accelerometer X (g)", "#0000ff", H, F(acc[0])},
    {"Accelerometer Y (g)", "#ff0000", H, F(acc[1])},
    {"Accelerometer Z (g)", "#000000", H, F(acc[2])},
}};
const Group kAccelSI{{
    {"Accelerometer X (m/s²)", "#0000ff", H, F(acc[0])},
    {"Accelerometer Y (m/s²)", "#ff0000", H, F(acc[1])},
    {"Accelerometer Z (m/s²)", "#000000", H, F(acc[2])},
}};
const Group kImuAccel{{
    {"Accelerometer X (g)", "#336600", H, F(acc[0])},
    {"Accelerometer Y (g)", "#66ccff", H, F(acc[1])},
    {"Accelerometer Z (g)", "#660033", H, F(acc[2])},
}};
const Group kImuAccelSI{{
    {"Accelerometer X (m/s²)", "#336600", H, F(acc[0])},
    {"Accelerometer Y (m/s²)", "#66ccff", H, F(acc[1])},
    {"Accelerometer Z (m/s²)", "#660033", H, F(acc[2])},
}};
const Group kMagnetometer{{
    {"Magnetometer X (nT)", "#0000ff", H, F(mag[0]), Cond::MagDevice},
    {"Magnetometer Y (nT)", "#ff0000", H, F(mag[1]), Cond::MagDevice},
    {"Magnetometer Z (nT)", "#000000", H, F(mag[2]), Cond::MagDevice},
    {"Magnetic module (nT)", "#00cc55", H, F(magModulus), Cond::MagDevice},
}};
const Group kImuMagnetometer{{
    {"Magnetometer X (nT)", "#0099cc", H, F(mag[0])},
    {"Magnetometer Y (nT)", "#9900ff", H, F(mag[1])},
    {"Magnetometer Z (nT)", "#666699", H, F(mag[2])},
    {"Magnetic module (nT)", "#00cc55", H, F(magModulus)},
}};
const Group kTemperature{{
    {"Temperature (°C)", "#ffaa00", H, F(temperature)},
}};
const Group kPosition{{
    {"Latitude  (deg)", "#ee0022", H, F(latitude)},
    {"Longitude (deg)", "#dd0044", H, F(longitude)},
    {"Altitude (m)", "#0000ff", H, F(height), Cond::Always, "Heave (m)"},
}};
const Group kPositionAltitude{{
    {"Latitude  (deg)", "#ee0022", H, F(latitude)},
    {"Longitude (deg)", "#dd0044", H, F(longitude)},
    {"Altitude (m)", "#0000ff", H, F(height)},
}};
const Group kVelocity{{
    {"V_N (m/s)", "#ff0000", H, F(velNorth)},
    {"V_E (m/s)", "#000000", H, F(velEast)},
    {"V_V (m/s)", "#0000ff", H, F(velUp)},
}};
const Group kGnss{{
    {"Latitude GNSS (deg)", "#ee0022", H, F(gnssLat)},
    {"Longitude GNSS (deg)", "#2F4F4F", H, F(gnssLon)},
    {"Height GNSS (m)", "#f0f0f0", H, F(gnssHeight)},
    {"Trk_gnd (deg)", "#ffaa00", H, F(gnssTrack)},
    {"V_N GNSS (m/s)", "#00cc55", H, F(gnssVelNorth)},
    {"V_E GNSS (m/s)", "#4400ff", H, F(gnssVelEast)},
    {"V_V GNSS (m/s)", "#8800dd", H, F(gnssVelUp)},
}};
const Group kGnssPosition{{
    {"Latitude GNSS (deg)", "#ee0022", H, F(gnssLat)},
    {"Longitude GNSS (deg)", "#2F4F4F", H, F(gnssLon)},
    {"Height GNSS (m)", "#f0f0f0", H, F(gnssHeight)},
}};
const Group kGnssSensorsOutput{{
    {"Latitude GNSS (deg)", "#ee0022", H, F(gnssLat)},
    {"Longitude GNSS (deg)", "#2F4F4F", H, F(gnssLon)},
    {"Height GNSS (m)", "#0000ff", H, F(gnssHeight)},
    {"Trk_gnd (deg)", "#ffaa00", H, F(gnssTrack)},
    {"V_N GNSS (m/s)", "#ff0000", H, F(gnssVelNorth)},
    {"V_E GNSS (m/s)", "#000000", H, F(gnssVelEast)},
    {"V_V GNSS (m/s)", "#0000ff", H, F(gnssVelUp)},
}};
const Group kGnssHeading{{
    {"Heading GNSS (deg)", "#ff0000", H, F(gnssHeading)},
}};
const Group kBaro{{
    {"Baro Temp. (°C)", "#6600ee", H, F(baroTemperature)},
    {"Baro Press. (Pa)", "#8800dd", H, F(baroPressure)},
    {"Baro Alt. (m)", "#4400ff", H, F(baroHeight)},
}};
const Group kBaroOrWave{{
    {"Baro Press. (Pa)", "#8800dd", H, F(baroPressure), Cond::Always, nullptr,
     "Wave Height (m)"},
    {"Baro Alt. (m)", "#4400ff", H, F(baroHeight)},
}};
const Group kBaroPressure{{
    {"Baro Press. (Pa)", "#8800dd", H, F(baroPressure)},
}};
const Group kLinearMotion{{
    {"Linear motion altitude (m)", "#ee0022", H, F(heave), Cond::Always,
     "Linear motion heave (m)"},
    {"Linear motion surge (m)", "#2F4F4F", H, F(surge), Cond::SurgeSway},
    {"Linear motion sway  (m)", "#0000ff", H, F(sway), Cond::SurgeSway},
    {"Velocity altitude (m/s)", "#6A5ACD", H, F(heaveVelocity), Cond::Always,
     "Velocity heave (m/s)"},
    {"Velocity surge (m/s)", "#CD853F", H, F(surgeVelocity), Cond::SurgeSway},
    {"Velocity sway  (m/s)", "#00BFFF", H, F(swayVelocity), Cond::SurgeSway},
}};
const Group kAltitudeOrHeave{{
    {"Altitude (m)", "#6600ee", H, F(heightOrHeave), Cond::Always, "Heave (m)"},
}};
const Group kTss1Motion{{
    {"Linear acceleration H_Acc (m/s²)", "#ee0022", H, F(horizontalAcc)},
    {"Linear acceleration V_Acc (m/s²)", "#dd0044", H, F(verticalAcc)},
    {"Heave (cm)", "#6600ee", H, F(heave)},
}};
const Group kMruAngles{{
    {"Roll (rad)", "#0000ff", H, F(rollRad)},
    {"Pitch (rad)", "#ff0000", H, F(pitchRad)},
    {"Yaw (rad)", "#000000", S, F(yawRad)},
}};
const Group kPosMon{{
    {"PosMonF (m)", "#336600", H, F(surge)},
    {"PosMonS (m)", "#66ccff", H, F(sway)},
    {"PosMonD (m)", "#4400ff", H, F(heave)},
}};
const Group kVelMon{{
    {"VelMonF (m/s)", "#ff9999", H, F(surgeVelocity)},
    {"VelMonS (m/s)", "#660033", H, F(swayVelocity)},
    {"VelMonD (m/s)", "#006666", H, F(heaveVelocity)},
}};

// Lines that only one format (or a pair) carries.
const Group kOwn26{{
    {"Baro Temp.  (°C)", "#6600ee", H, F(baroTemperature)},
    {"Baro Press. (Pa)", "#66ccff", H, F(baroPressure)},
}};
const Group kOwnHeave34{{
    {"Heave (m)", "#2F4F4F", S, F(heave)},
}};
const Group kOwn36{{
    {"Odometer (m)", "#336600", H, F(odometer)},
    {"Air Speed (kt)", "#66ccff", H, F(airSpeed)},
    {"N_Wind (kt)", "#ff9999", H, F(windNorth)},
    {"E_Wind (kt)", "#660033", H, F(windEast)},
    {"Ext_Lat (deg)", "#006666", H, F(extLat)},
    {"Ext_Long (deg)", "#0099cc", H, F(extLon)},
    {"Ext_Alt (m)", "#9900ff", H, F(extAlt)},
    {"Dopp_Shift (cm/s)", "#666699", H, F(dopplerShift)},
}};
const Group kOwn44{{
    {"Yaw (deg)", "#ff0000", S, F(heading)},
    {"TELV pitch (deg)", "#ffaa00", H, F(pitch)},
    {"TELV roll (deg)", "#8800dd", H, F(roll)},
}};
const Group kOwn45{{
    {"Gyro X (deg)", "#4400ff", S, F(gyro[0])},
    {"Gyro Y (deg)", "#ee0022", H, F(gyro[1])},
    {"Gyro Z (deg)", "#006400", H, F(gyro[2])},
    {"Accelerometer X (m/s)", "#0000ff", H, F(acc[0])},
    {"Accelerometer Y (m/s)", "#ff0000", H, F(acc[1])},
    {"Accelerometer Z (m/s)", "#000000", H, F(acc[2])},
}};
const Group kOwn48{{
    {"TELV yaw (deg)", "#ff0000", S, F(heading)},
    {"TELV pitch (deg)", "#ffaa00", H, F(pitch)},
    {"TELV roll (deg)", "#8800dd", H, F(roll)},
    {"Accelerometer X (m/s)", "#0000ff", H, F(acc[0])},
    {"Accelerometer Y (m/s)", "#ff0000", H, F(acc[1])},
    {"Accelerometer Z (m/s)", "#000000", H, F(acc[2])},
    {"Linear motion heave (m)", "#ee0022", H, F(heave)},
    {"Linear motion surge (m)", "#2F4F4F", H, F(surge)},
    {"Linear motion sway  (m)", "#0000ff", H, F(sway)},
    {"Velocity heave (m/s)", "#6A5ACD", H, F(heaveVelocity)},
    {"Velocity surge (m/s)", "#CD853F", H, F(surgeVelocity)},
    {"Velocity sway  (m/s)", "#00BFFF", H, F(swayVelocity)},
}};
const Group kOwn49{{
    {"TELV heading (deg)", "#ff0000", State::UnlessQuellM, F(satHeading)},
    {"TELV pitch (deg)", "#ffaa00", State::OnlyQuellM, F(satPitch)},
    {"TELV roll (deg)", "#8800dd", State::OnlyQuellM, F(satRoll)},
    // The terminal sends the roll rate first; its X rate is the pitch rate.
    {"Gyro X (deg/s)", "#0000ff", H, F(satPitchRate)},
    {"Gyro Y (deg/s)", "#C0FF3E", H, F(satRollRate)},
    {"Gyro Z (deg/s)", "#000000", H, F(satHeadingRate)},
    {"Track angle (deg)", "#006400", H, F(satTrack)},
    {"Latitude  (deg)", "#7A67EE", H, F(satLat)},
    {"Longitude (deg)", "#FF8247", H, F(satLon)},
    {"Height (m)", "#00FFFF", H, F(satHeight)},
    {"V_N (m/s)", "#CD5C5C", H, F(satNorthVel)},
    {"V_E (m/s)", "#836FFF", H, F(satEastVel)},
    {"Baro Alt. (m)", "#00cc55", H, F(satAlt)},
}};
const Group kOwn51{{
    {"Acc_int_X (g)", "#336600", S, F(magAlignment[0])},
    {"Acc_int_Y (g)", "#66ccff", H, F(magAlignment[1])},
    {"Acc_int_Z (g)", "#ff9999", H, F(magAlignment[2])},
    {"Acc_ext_X (g)", "#660033", S, F(magAlignment[3])},
    {"Acc_ext_Y (g)", "#006666", H, F(magAlignment[4])},
    {"Acc_ext_Z (g)", "#0099cc", H, F(magAlignment[5])},
}};
const Group kOwn52{{
    {"Heave (m)", "#ff0000", S, F(heave)},
    {"Velocity heave (m/s)", "#ffaa00", H, F(heaveVelocity)},
    {"Acceleration heave (m/s²)", "#8800dd", H, F(heaveAcceleration)},
}};
const Group kOwn54{{
    {"Heave (m)", "#336600", H, F(heave)},
    {"Baro Alt. (m)", "#66ccff", H, F(baroHeight)},
    {"Wave Height (m)", "#4400ff", H, F(hsWave)},
    {"Wave period (s)", "#ff9999", H, F(tWave)},
    {"Wave direction (deg)", "#660033", H, F(waveDirection)},
}};
const Group kOwn55{{
    {"Heave (cm)", "#2F4F4F", H, F(heave)},
}};
const Group kOwn56{{
    {"Roll (rad)", "#0000ff", H, F(rollRad)},
    {"Pitch (rad)", "#ff0000", H, F(pitchRad)},
    {"PosMp1_D (m)", "#000000", S, F(heave)},
    {"AngRate_R (rad/s)", "#336600", H, F(gyro[2])},
    {"AngRate_P (rad/s)", "#66ccff", H, F(gyro[1])},
    {"VelMp1_D (m/s)", "#4400ff", H, F(heaveVelocity)},
    {"AngAcc_R (rad/s²)", "#ff9999", H, F(acc[2])},
    {"AngAcc_P (rad/s²)", "#660033", H, F(acc[1])},
    {"AccMp_Df (m/s²)", "#006666", H, F(heaveAcceleration)},
}};
const Group kOwn64{{
    {"Gyro X (deg/s)", "#0000ff", H, F(gyro[0])},
    {"Gyro Y (deg/s)", "#C0FF3E", H, F(gyro[1])},
    {"Gyro Z (deg/s)", "#000000", H, F(gyro[2])},
    {"V_N (m/s)", "#CD5C5C", H, F(velNorth)},
    {"V_E (m/s)", "#836FFF", H, F(velEast)},
    {"V_V (m/s)", "#006400", H, F(velUp)},
    {"Latitude GNSS (deg)", "#7A67EE", H, F(gnssLat)},
    {"Longitude GNSS(deg)", "#FF8247", H, F(gnssLon)},
    {"Altitude GNSS (m)", "#00FFFF", H, F(gnssHeight)},
}};
const Group kOwn65{{
    {"AccMonR (m/s²)", "#7A67EE", H, F(acc[1])},
    {"AccMonP (m/s²)", "#FF8247", H, F(acc[0])},
    {"AccMonY (m/s²)", "#00FFFF", H, F(acc[2])},
}};
const Group kOwn66{{
    {"Heave (m)", "#336600", H, F(heave)},
    {"Wave Height (m)", "#4400ff", H, F(hsWave)},
    {"Wave period (s)", "#ff9999", H, F(tWave)},
    {"Wave direction (deg)", "#660033", H, F(waveDirection)},
}};
const Group kOwn68Rates{{
    {"VelAngR (rad/s)", "#336600", H, F(gyro[1])},
    {"VelAngP (rad/s)", "#66ccff", H, F(gyro[0])},
    {"VelAngY (rad/s)", "#4400ff", H, F(gyro[2])},
}};
const Group kOwn68Accels{{
    {"AccMonF (m/s²)", "#7A67EE", H, F(acc[1])},
    {"AccMonS (m/s²)", "#FF8247", H, F(acc[0])},
    {"AccMonD (m/s²)", "#00FFFF", H, F(acc[2])},
}};
const Group kOwn73{{
    {"Heave (m)", "#336600", H, F(heave)},
    {"Remote heave (m)", "#66ccff", H, F(remoteHeave)},
    {"Velocity heave (m/s)", "#ff9999", H, F(heaveVelocity)},
    {"Remote velocity heave (m/s)", "#660033", H, F(remoteHeaveVelocity)},
    {"Acceleration heave (m/s²)", "#ffaaff", H, F(heaveAcceleration)},
    {"Remote acceleration heave (m/s²)", "#ffaa00", H, F(remoteHeaveAcceleration)},
    {"Monitoring point right (m)", "#006666", H, F(rotationPoint[0])},
    {"Monitoring point forward (m)", "#0099cc", H, F(rotationPoint[1])},
    {"Monitoring point up (m)", "#000000", H, F(rotationPoint[2])},
}};
const Group kOwn77{{
    {"Air Speed (kt)", "#336600", H, F(airSpeed)},
    {"N_Wind (kt)", "#66ccff", H, F(windNorth)},
    {"E_Wind (kt)", "#ff9999", H, F(windEast)},
    {"Ext_Lat (deg)", "#660033", H, F(extLat)},
    {"Ext_Long (deg)", "#006666", H, F(extLon)},
    {"Ext_Alt (m)", "#0099cc", H, F(extAlt)},
    {"Ext_Heading (deg)", "#9900ff", H, F(extHeading)},
}};
const Group kOwn78{{
    {"X rate (deg/s)", "#ff0000", S, F(triskelRateA)},
    {"Y rate (deg/s)", "#4400ff", S, F(triskelRateB)},
}};

#undef F

using Set = std::initializer_list<const Group *>;

#define SENSORS \
    &kAttitude, &kMagAccHeading, &kAccelAngles, &kGyro, &kAccel, &kMagnetometer, &kTemperature
#define SENSORS_SI \
    &kAttitude, &kMagAccHeading, &kAccelAngles, &kGyro, &kAccelSI, &kMagnetometer, &kTemperature

struct FormatSet
{
    std::initializer_list<int> formats;
    Set groups;
};

const FormatSet kFormatSets[] = {
    {{0, 3, 41}, {SENSORS}},
    {{2, 4, 6, 76}, {&kAttitude, &kTemperature}},
    {{11}, {SENSORS, &kGnssSensorsOutput, &kBaro}},
    {{12}, {SENSORS, &kPosition, &kVelocity, &kGnss, &kBaro}},
    {{13, 24}, {SENSORS, &kPosition, &kVelocity, &kGnss, &kBaroOrWave}},
    {{14}, {&kAttitude, &kTemperature, &kPosition, &kVelocity}},
    {{15}, {SENSORS, &kLinearMotion, &kBaro}},
    {{16, 25, 38}, {SENSORS, &kLinearMotion, &kBaroOrWave}},
    {{17}, {SENSORS, &kAltitudeOrHeave}},
    {{18}, {&kAttitude, &kTemperature, &kAltitudeOrHeave}},
    {{19, 33}, {&kPitchRoll, &kTss1Motion}},
    {{20}, {&kAttitude, &kTemperature, &kPosition}},
    {{21}, {&kAttitude, &kGyro, &kAccel, &kTemperature, &kPosition}},
    {{26}, {&kImuGyro, &kImuAccel, &kImuMagnetometer, &kTemperature, &kOwn26}},
    {{27, 28}, {&kImuGyro, &kImuAccel, &kImuMagnetometer, &kTemperature, &kBaroPressure}},
    {{29, 30, 31}, {SENSORS, &kPosition, &kVelocity, &kGnss, &kGnssHeading, &kBaroOrWave}},
    {{32, 37},
     {SENSORS, &kPosition, &kVelocity, &kLinearMotion, &kGnss, &kGnssHeading, &kBaroOrWave}},
    {{34, 71}, {&kPitchRoll, &kOwnHeave34}},
    {{35, 57}, {&kImuGyro, &kImuAccel, &kTemperature}},
    {{36}, {SENSORS, &kPosition, &kVelocity, &kGnss, &kGnssHeading, &kBaroOrWave, &kOwn36}},
    {{39},
     {&kAttitudeShown, &kMagAccHeadingHidden, &kAccelAngles, &kGyro, &kAccel, &kMagnetometer,
      &kTemperature}},
    {{40}, {&kAttitude, &kAccelAngles, &kGyro, &kAccel, &kPosition, &kVelocity, &kGnssPosition}},
    {{42}, {&kAttitude, &kAccelAngles, &kGyro, &kAccelSI, &kPosition, &kVelocity}},
    {{43, 53}, {SENSORS_SI, &kPosition, &kVelocity, &kGnss, &kGnssHeading, &kBaroPressure}},
    {{44}, {&kOwn44, &kGyro, &kTemperature}},
    {{45}, {&kOwn45}},
    {{47, 67}, {&kImuGyro, &kImuAccel}},
    {{48}, {&kOwn48}},
    {{49}, {&kOwn49}},
    {{50}, {&kHeadingShown}},
    {{51}, {&kOwn51}},
    {{52}, {&kOwn52}},
    {{54}, {SENSORS, &kOwn54}},
    {{55}, {&kHeadingShown, &kOwn55}},
    {{56}, {&kOwn56}},
    {{64}, {&kHeadingShown, &kOwn64}},
    {{65}, {&kMruAngles, &kPosMon, &kVelMon, &kOwn65}},
    {{66},
     {SENSORS, &kPositionAltitude, &kVelocity, &kOwn66, &kGnss, &kGnssHeading}},
    {{68}, {&kMruAngles, &kOwn68Rates, &kVelMon, &kOwn68Accels}},
    {{69}, {&kMruAngles, &kPosMon, &kVelMon}},
    {{70}, {SENSORS, &kLinearMotion}},
    {{72}, {&kImuGyro, &kImuAccelSI, &kImuMagnetometer, &kTemperature}},
    {{73},
     {&kAttitude, &kMagAccHeading, &kAccelAnglesSigned, &kGyro, &kAccel, &kMagnetometer,
      &kTemperature, &kOwn73, &kBaroOrWave}},
    {{75}, {&kPitchRollShown}},
    {{77}, {SENSORS, &kOwn77}},
    {{78}, {&kOwn78}},
};

#undef SENSORS
#undef SENSORS_SI

const Set *formatSet(quint8 format)
{
    for (const FormatSet &s : kFormatSets)
        for (int f : s.formats)
            if (f == format)
                return &s.groups;
    return nullptr;
}

bool present(const Row &row, const PlotLineContext &c)
{
    switch (row.cond) {
    case Cond::MagDevice: return c.magDevice;
    case Cond::SurgeSway: return c.surgeSway;
    case Cond::Always: break;
    }
    return true;
}

template <typename Fn>
void walk(const PlotLineContext &c, quint8 format, Fn &&fn)
{
    const Set *set = formatSet(format);
    if (!set)
        return;
    for (const Group *g : *set)
        for (const Row &row : g->rows)
            if (present(row, c))
                fn(row);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("VistrelPlot", text);
}

} // namespace

PlotLineContext PlotLineContext::from(const PParam &dataParams, quint8 programType, quint8 format)
{
    PlotLineContext c;
    c.magDevice = dataParams.isNotVgNorQuellMDevice();
    c.quellM = dataParams.isQuellMDevice();
    c.heaveMode = dataParams.u8(ParamOffset::h_bar_mode) > 1;
    c.wave = dataParams.isWaveDataFormat(format);
    c.surgeSway = programType != 96 && programType != 98 && programType != 222;
    return c;
}

QVector<PlotLineSpec> plotLineSpecs(const PlotLineContext &c, quint8 format)
{
    QVector<PlotLineSpec> out;
    walk(c, format, [&](const Row &row) {
        const char *text = row.text;
        if (c.heaveMode && row.heaveText)
            text = row.heaveText;
        if (c.wave && row.waveText)
            text = row.waveText;
        bool visible = row.state == State::Shown;
        if (row.state == State::UnlessQuellM)
            visible = !c.quellM;
        else if (row.state == State::OnlyQuellM)
            visible = c.quellM;
        out.append({translated(text), QColor(QLatin1String(row.colour)), visible});
    });
    return out;
}

PlotLineValues plotLineValues(const P_Data &data, const PlotLineContext &c, quint8 format)
{
    PlotLineValues out;
    walk(c, format, [&](const Row &row) {
        double v = row.field(data);
        if (row.sign == Sign::NegatedWithMagDevice && c.magDevice)
            v = -v;
        out.append(v);
    });
    return out;
}

QVector<PlotLineSpec> plotPositionLineSpecs(quint8 format)
{
    const PlotLineSpec relative{translated("Position Rel. (m)"), QColor(Qt::red), true};
    const PlotLineSpec gnss{translated("GNSS pos. (m)"), QColor(Qt::cyan), true};
    switch (format) {
    case 11: case 12: case 13: case 15: case 24: case 29: case 30: case 31: case 32: case 36:
    case 37: case 40: case 43: case 53: case 66:
        return {relative, gnss};
    case 14: case 20: case 21: case 42: case 49:
        return {relative};
    case 64:
        return {gnss};
    default:
        return {};
    }
}

namespace {

struct AdcRow
{
    const char *text;
    const char *colour;
    bool shown;
    Field field;
};

#define F(expr) [](const P_Data &d) -> double { return double(d.expr); }

// The temperature codes are the multiplexed slow-data slots in the order the calibration reads
// them (slots 0 to 7, then the extra copy of slot 6); the common one is the last word received.
const AdcRow kAdcRows[] = {
    {"Gyro X (code)", "#0000ff", true, F(rawGyro[0])},
    {"Gyro Y (code)", "#ff0000", true, F(rawGyro[1])},
    {"Gyro Z (code)", "#000000", true, F(rawGyro[2])},
    {"Accelerometer X (code)", "#0000ff", false, F(rawAcc[0])},
    {"Accelerometer Y (code)", "#ff0000", false, F(rawAcc[1])},
    {"Accelerometer Z (code)", "#000000", false, F(rawAcc[2])},
    {"Magnetometer X (code)", "#0000ff", false, F(rawMag[0])},
    {"Magnetometer Y (code)", "#ff0000", false, F(rawMag[1])},
    {"Magnetometer Z (code)", "#000000", false, F(rawMag[2])},
    {"Temperature GX (code)", "#aa00ff", false, F(slowSlot[0])},
    {"Temperature GY (code)", "#ffaa00", false, F(slowSlot[1])},
    {"Temperature GZ (code)", "#00ffaa", false, F(slowSlot[2])},
    {"Temperature AX (code)", "#aa00ff", false, F(slowSlot[3])},
    {"Temperature AY (code)", "#ffaa00", false, F(slowSlot[4])},
    {"Temperature AZ (code)", "#00ffaa", false, F(slowSlot[5])},
    {"Temperature MX (code)", "#aa00ff", false, F(slowSlot[6])},
    {"Temperature MY (code)", "#ffaa00", false, F(slowSlot[7])},
    {"Temperature MZ (code)", "#00ffaa", false, F(slowSlotExtra)},
    {"Temperature common (code)", "#dd0044", false, F(slowWordRaw)},
    {"Zero (code)", "#00cc55", false, F(adcZero)},
};

#undef F

} // namespace

QVector<PlotLineSpec> plotAdcLineSpecs()
{
    QVector<PlotLineSpec> out;
    for (const AdcRow &r : kAdcRows)
        out.append({translated(r.text), QColor(QLatin1String(r.colour)), r.shown});
    return out;
}

PlotLineValues plotAdcLineValues(const P_Data &data)
{
    PlotLineValues out;
    for (const AdcRow &r : kAdcRows)
        out.append(r.field(data));
    return out;
}
