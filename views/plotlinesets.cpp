/*
 * Decides which lines a plot has for a given data format and reads their values from a decoded
 * record. A catalogue defines the lines, runs combine them with a starting state, and a table
 * lists the runs of each format. PlotLineContext::from() reduces the device parameters to a few
 * switches; walk() then applies them in one order for both the specs and the values, so the two
 * agree by index only when given the same context and format. Position lines and raw ADC lines
 * have separate functions that do not use the context.
 */
#include "views/plotlinesets.h"

#include "decoding/p_data.h"
#include "params/pparam.h"
#include "params/programtypes.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

// A state only sets whether a line is visible at first. The line keeps its index and its value
// either way, unlike a line ruled out by Cond.
enum class State : quint8 { Hidden, Shown, UnlessQuellM, OnlyQuellM };
// A line whose condition fails is left out altogether, and the lines after it move down. The
// condition must therefore give the same answer for the specs and for the values.
enum class Cond : quint8 { Always, MagDevice, SurgeSway };
// Format 73 alone plots the accelerometer pitch negated for a magnetometer device.
enum class Sign : quint8 { Plain, NegatedWithMagDevice };

using Field = double (*)(const P_Data &);

// A line as every format that carries it draws it.
struct Line
{
    // Default caption, and the key for translation.
    const char *text;
    const char *colour;
    Field field;
    // The members from here on have defaults, so a plain catalogue entry names only text, colour
    // and field. They are filled by position: giving a later one means spelling out those before
    // it, with nullptr for an unused text.
    Cond cond = Cond::Always;
    // Replaces the caption in heave mode; null keeps the default. The field read does not change.
    const char *heaveText = nullptr;
    // Replaces the caption for a wave data format, again without changing the field. It is applied
    // after heaveText, so it would win if a line had both.
    const char *waveText = nullptr;
    // Acts on the value alone: the caption and colour stay the same when the number is negated.
    Sign sign = Sign::Plain;
};

// A line of a format's set with the state it starts in.
struct Shown
{
    // Points into the catalogue, so one line can stand in several runs with a different state in
    // each.
    const Line *line;
    State state;
};

// A run of lines that several formats show alike.
using Run = std::initializer_list<Shown>;

// The same reader macro for this table: a captureless lambda that becomes a plain function pointer
// and returns the member as double.
#define F(expr) [](const P_Data &d) -> double { return double(d.expr); }

// Short names keep the runs below readable. H and S are fixed states; the other two are settled by
// the device when the specs are built.
constexpr State H = State::Hidden;
constexpr State S = State::Shown;
constexpr State UnlessQuellM = State::UnlessQuellM;
constexpr State OnlyQuellM = State::OnlyQuellM;

// The catalogue: every line a format plots, once. Lines of one text differ in colour, field,
// condition or alternative texts; a line that only some formats carry is named after the first of them.
const Line TelvHeading{"TELV heading (deg)", "#ff0000", F(heading)};
const Line TelvPitch{"TELV pitch (deg)", "#ffaa00", F(pitch)};
const Line TelvRoll{"TELV roll (deg)", "#8800dd", F(roll)};
// Needs a magnetometer device, like the four magnetometer lines below; on other devices it is
// absent, not hidden.
const Line MagAccHeading{"Mag/Acc heading (deg)", "#4400ff", F(magAccHeading), Cond::MagDevice};
const Line AccelPitch{"Accel pitch (deg)", "#ee0022", F(magAccPitch)};
const Line AccelRoll{"Accel roll (deg)", "#006400", F(magAccRoll)};
// The same caption, colour and field as AccelPitch; only the sign rule differs, so the other
// formats keep the plain value.
const Line AccelPitchSigned{"Accel pitch (deg)", "#ee0022", F(magAccPitch), Cond::Always, nullptr, nullptr, Sign::NegatedWithMagDevice};
const Line GyroX{"Gyro X (deg/s)", "#0000ff", F(gyro[0])};
const Line GyroY{"Gyro Y (deg/s)", "#ff0000", F(gyro[1])};
const Line GyroZ{"Gyro Z (deg/s)", "#000000", F(gyro[2])};
const Line AccelerometerX{"Accelerometer X (g)", "#0000ff", F(acc[0])};
const Line AccelerometerY{"Accelerometer Y (g)", "#ff0000", F(acc[1])};
const Line AccelerometerZ{"Accelerometer Z (g)", "#000000", F(acc[2])};
// Reads the same member as the line captioned in g. Nothing is converted here: the format's run
// has to pick the caption that fits the unit the record holds.
const Line AccelerometerXSI{"Accelerometer X (m/s²)", "#0000ff", F(acc[0])};
const Line AccelerometerYSI{"Accelerometer Y (m/s²)", "#ff0000", F(acc[1])};
const Line AccelerometerZSI{"Accelerometer Z (m/s²)", "#000000", F(acc[2])};
const Line AccelerometerXImu{"Accelerometer X (g)", "#336600", F(acc[0])};
const Line AccelerometerYImu{"Accelerometer Y (g)", "#66ccff", F(acc[1])};
const Line AccelerometerZImu{"Accelerometer Z (g)", "#660033", F(acc[2])};
const Line AccelerometerXImuSI{"Accelerometer X (m/s²)", "#336600", F(acc[0])};
const Line AccelerometerYImuSI{"Accelerometer Y (m/s²)", "#66ccff", F(acc[1])};
const Line AccelerometerZImuSI{"Accelerometer Z (m/s²)", "#660033", F(acc[2])};
const Line MagnetometerX{"Magnetometer X (nT)", "#0000ff", F(mag[0]), Cond::MagDevice};
const Line MagnetometerY{"Magnetometer Y (nT)", "#ff0000", F(mag[1]), Cond::MagDevice};
const Line MagnetometerZ{"Magnetometer Z (nT)", "#000000", F(mag[2]), Cond::MagDevice};
const Line MagneticModule{"Magnetic module (nT)", "#00cc55", F(magModulus), Cond::MagDevice};
// These four carry no condition, so the formats that use them plot the magnetometer whatever the
// device is.
const Line MagnetometerXImu{"Magnetometer X (nT)", "#0099cc", F(mag[0])};
const Line MagnetometerYImu{"Magnetometer Y (nT)", "#9900ff", F(mag[1])};
const Line MagnetometerZImu{"Magnetometer Z (nT)", "#666699", F(mag[2])};
const Line MagneticModuleImu{"Magnetic module (nT)", "#00cc55", F(magModulus)};
const Line Temperature{"Temperature (°C)", "#ffaa00", F(temperature)};
const Line Latitude{"Latitude  (deg)", "#ee0022", F(latitude)};
const Line Longitude{"Longitude (deg)", "#dd0044", F(longitude)};
// The caption turns to heave in heave mode while the value is still read from height.
const Line Altitude{"Altitude (m)", "#0000ff", F(height), Cond::Always, "Heave (m)"};
// For a set that has a heave line of its own: format 66 would otherwise show two lines captioned
// as heave.
const Line AltitudeNeverHeave{"Altitude (m)", "#0000ff", F(height)};
const Line VN{"V_N (m/s)", "#ff0000", F(velNorth)};
const Line VE{"V_E (m/s)", "#000000", F(velEast)};
const Line VV{"V_V (m/s)", "#0000ff", F(velUp)};
const Line LatitudeGnss{"Latitude GNSS (deg)", "#ee0022", F(gnssLat)};
const Line LongitudeGnss{"Longitude GNSS (deg)", "#2F4F4F", F(gnssLon)};
const Line HeightGnss{"Height GNSS (m)", "#f0f0f0", F(gnssHeight)};
const Line TrkGnd{"Trk_gnd (deg)", "#ffaa00", F(gnssTrack)};
const Line VNGnss{"V_N GNSS (m/s)", "#00cc55", F(gnssVelNorth)};
const Line VEGnss{"V_E GNSS (m/s)", "#4400ff", F(gnssVelEast)};
const Line VVGnss{"V_V GNSS (m/s)", "#8800dd", F(gnssVelUp)};
const Line HeightGnssSensors{"Height GNSS (m)", "#0000ff", F(gnssHeight)};
const Line VNGnssSensors{"V_N GNSS (m/s)", "#ff0000", F(gnssVelNorth)};
const Line VEGnssSensors{"V_E GNSS (m/s)", "#000000", F(gnssVelEast)};
const Line VVGnssSensors{"V_V GNSS (m/s)", "#0000ff", F(gnssVelUp)};
const Line HeadingGnss{"Heading GNSS (deg)", "#ff0000", F(gnssHeading)};
const Line BaroTemp{"Baro Temp. (°C)", "#6600ee", F(baroTemperature)};
const Line BaroPress{"Baro Press. (Pa)", "#8800dd", F(baroPressure)};
const Line BaroAlt{"Baro Alt. (m)", "#4400ff", F(baroHeight)};
// In a wave format this line is captioned as wave height, yet the value still comes from
// baroPressure.
const Line BaroPressOrWave{"Baro Press. (Pa)", "#8800dd", F(baroPressure), Cond::Always, nullptr, "Wave Height (m)"};
// The caption is altitude or heave by mode, but the member is heave in both cases. The surge and
// sway lines below depend on the program type instead.
const Line LinearMotionAltitude{"Linear motion altitude (m)", "#ee0022", F(heave), Cond::Always, "Linear motion heave (m)"};
const Line LinearMotionSurge{"Linear motion surge (m)", "#2F4F4F", F(surge), Cond::SurgeSway};
const Line LinearMotionSway{"Linear motion sway  (m)", "#0000ff", F(sway), Cond::SurgeSway};
const Line VelocityAltitude{"Velocity altitude (m/s)", "#6A5ACD", F(heaveVelocity), Cond::Always, "Velocity heave (m/s)"};
const Line VelocitySurge{"Velocity surge (m/s)", "#CD853F", F(surgeVelocity), Cond::SurgeSway};
const Line VelocitySway{"Velocity sway  (m/s)", "#00BFFF", F(swayVelocity), Cond::SurgeSway};
const Line AltitudeOrHeave{"Altitude (m)", "#6600ee", F(heightOrHeave), Cond::Always, "Heave (m)"};
const Line LinearAccelerationHAcc{"Linear acceleration H_Acc (m/s²)", "#ee0022", F(horizontalAcc)};
const Line LinearAccelerationVAcc{"Linear acceleration V_Acc (m/s²)", "#dd0044", F(verticalAcc)};
// Captioned in centimetres over the same member that other lines caption in metres; no factor is
// applied here.
const Line HeaveTss1{"Heave (cm)", "#6600ee", F(heave)};
const Line Roll{"Roll (rad)", "#0000ff", F(rollRad)};
const Line Pitch{"Pitch (rad)", "#ff0000", F(pitchRad)};
const Line Yaw{"Yaw (rad)", "#000000", F(yawRad)};
// The PosMon and VelMon lines reuse the heave, surge and sway members, with F reading surge, S
// sway and D heave.
const Line PosMonF{"PosMonF (m)", "#336600", F(surge)};
const Line PosMonS{"PosMonS (m)", "#66ccff", F(sway)};
const Line PosMonD{"PosMonD (m)", "#4400ff", F(heave)};
const Line VelMonF{"VelMonF (m/s)", "#ff9999", F(surgeVelocity)};
const Line VelMonS{"VelMonS (m/s)", "#660033", F(swayVelocity)};
const Line VelMonD{"VelMonD (m/s)", "#006666", F(heaveVelocity)};
const Line BaroTemp26{"Baro Temp.  (°C)", "#6600ee", F(baroTemperature)};
const Line BaroPress26{"Baro Press. (Pa)", "#66ccff", F(baroPressure)};
const Line Heave34{"Heave (m)", "#2F4F4F", F(heave)};
const Line Odometer{"Odometer (m)", "#336600", F(odometer)};
const Line AirSpeed{"Air Speed (kt)", "#66ccff", F(airSpeed)};
const Line NWind{"N_Wind (kt)", "#ff9999", F(windNorth)};
const Line EWind{"E_Wind (kt)", "#660033", F(windEast)};
const Line ExtLat{"Ext_Lat (deg)", "#006666", F(extLat)};
const Line ExtLong{"Ext_Long (deg)", "#0099cc", F(extLon)};
const Line ExtAlt{"Ext_Alt (m)", "#9900ff", F(extAlt)};
const Line DoppShift{"Dopp_Shift (cm/s)", "#666699", F(dopplerShift)};
// Reads heading, as the TELV heading line does; only the caption is different.
const Line Yaw44{"Yaw (deg)", "#ff0000", F(heading)};
const Line GyroX45{"Gyro X (deg)", "#4400ff", F(gyro[0])};
const Line GyroY45{"Gyro Y (deg)", "#ee0022", F(gyro[1])};
const Line GyroZ45{"Gyro Z (deg)", "#006400", F(gyro[2])};
const Line AccelerometerX45{"Accelerometer X (m/s)", "#0000ff", F(acc[0])};
const Line AccelerometerY45{"Accelerometer Y (m/s)", "#ff0000", F(acc[1])};
const Line AccelerometerZ45{"Accelerometer Z (m/s)", "#000000", F(acc[2])};
const Line TelvYaw{"TELV yaw (deg)", "#ff0000", F(heading)};
const Line LinearMotionHeave{"Linear motion heave (m)", "#ee0022", F(heave)};
const Line LinearMotionSurge48{"Linear motion surge (m)", "#2F4F4F", F(surge)};
const Line LinearMotionSway48{"Linear motion sway  (m)", "#0000ff", F(sway)};
const Line VelocityHeave{"Velocity heave (m/s)", "#6A5ACD", F(heaveVelocity)};
const Line VelocitySurge48{"Velocity surge (m/s)", "#CD853F", F(surgeVelocity)};
const Line VelocitySway48{"Velocity sway  (m/s)", "#00BFFF", F(swayVelocity)};
// The format 49 lines read the sat members rather than the usual ones, so they cannot be swapped
// for the lines with the same captions above.
const Line TelvHeading49{"TELV heading (deg)", "#ff0000", F(satHeading)};
const Line TelvPitch49{"TELV pitch (deg)", "#ffaa00", F(satPitch)};
const Line TelvRoll49{"TELV roll (deg)", "#8800dd", F(satRoll)};
// X is the pitch rate and Y the roll rate, in that order.
const Line GyroX49{"Gyro X (deg/s)", "#0000ff", F(satPitchRate)};
const Line GyroY49{"Gyro Y (deg/s)", "#C0FF3E", F(satRollRate)};
const Line GyroZ49{"Gyro Z (deg/s)", "#000000", F(satHeadingRate)};
const Line TrackAngle{"Track angle (deg)", "#006400", F(satTrack)};
const Line Latitude49{"Latitude  (deg)", "#7A67EE", F(satLat)};
const Line Longitude49{"Longitude (deg)", "#FF8247", F(satLon)};
const Line Height{"Height (m)", "#00FFFF", F(satHeight)};
const Line VN49{"V_N (m/s)", "#CD5C5C", F(satNorthVel)};
const Line VE49{"V_E (m/s)", "#836FFF", F(satEastVel)};
const Line BaroAlt49{"Baro Alt. (m)", "#00cc55", F(satAlt)};
// Six readings share one array: the internal axes are at 0 to 2 and the external ones at 3 to 5.
const Line AccIntX{"Acc_int_X (g)", "#336600", F(magAlignment[0])};
const Line AccIntY{"Acc_int_Y (g)", "#66ccff", F(magAlignment[1])};
const Line AccIntZ{"Acc_int_Z (g)", "#ff9999", F(magAlignment[2])};
const Line AccExtX{"Acc_ext_X (g)", "#660033", F(magAlignment[3])};
const Line AccExtY{"Acc_ext_Y (g)", "#006666", F(magAlignment[4])};
const Line AccExtZ{"Acc_ext_Z (g)", "#0099cc", F(magAlignment[5])};
const Line Heave52{"Heave (m)", "#ff0000", F(heave)};
const Line VelocityHeave52{"Velocity heave (m/s)", "#ffaa00", F(heaveVelocity)};
const Line AccelerationHeave{"Acceleration heave (m/s²)", "#8800dd", F(heaveAcceleration)};
const Line Heave54{"Heave (m)", "#336600", F(heave)};
const Line BaroAlt54{"Baro Alt. (m)", "#66ccff", F(baroHeight)};
const Line WaveHeight{"Wave Height (m)", "#4400ff", F(hsWave)};
const Line WavePeriod{"Wave period (s)", "#ff9999", F(tWave)};
const Line WaveDirection{"Wave direction (deg)", "#660033", F(waveDirection)};
const Line Heave55{"Heave (cm)", "#2F4F4F", F(heave)};
const Line PosMp1D{"PosMp1_D (m)", "#000000", F(heave)};
// Rates and accelerations here take R from index 2 and P from index 1. The VelAng and AccMon lines
// further down take R from 1 and P from 0, so the two families are not interchangeable.
const Line AngRateR{"AngRate_R (rad/s)", "#336600", F(gyro[2])};
const Line AngRateP{"AngRate_P (rad/s)", "#66ccff", F(gyro[1])};
const Line VelMp1D{"VelMp1_D (m/s)", "#4400ff", F(heaveVelocity)};
const Line AngAccR{"AngAcc_R (rad/s²)", "#ff9999", F(acc[2])};
const Line AngAccP{"AngAcc_P (rad/s²)", "#660033", F(acc[1])};
const Line AccMpDf{"AccMp_Df (m/s²)", "#006666", F(heaveAcceleration)};
const Line GyroY64{"Gyro Y (deg/s)", "#C0FF3E", F(gyro[1])};
const Line VN64{"V_N (m/s)", "#CD5C5C", F(velNorth)};
const Line VE64{"V_E (m/s)", "#836FFF", F(velEast)};
const Line VV64{"V_V (m/s)", "#006400", F(velUp)};
const Line LatitudeGnss64{"Latitude GNSS (deg)", "#7A67EE", F(gnssLat)};
const Line LongitudeGnss64{"Longitude GNSS(deg)", "#FF8247", F(gnssLon)};
const Line AltitudeGnss64{"Altitude GNSS (m)", "#00FFFF", F(gnssHeight)};
// Array order is not caption order: R reads index 1, P index 0 and Y index 2. The F, S and D lines
// below follow the same pattern.
const Line AccMonR{"AccMonR (m/s²)", "#7A67EE", F(acc[1])};
const Line AccMonP{"AccMonP (m/s²)", "#FF8247", F(acc[0])};
const Line AccMonY{"AccMonY (m/s²)", "#00FFFF", F(acc[2])};
const Line VelAngR{"VelAngR (rad/s)", "#336600", F(gyro[1])};
const Line VelAngP{"VelAngP (rad/s)", "#66ccff", F(gyro[0])};
const Line VelAngY{"VelAngY (rad/s)", "#4400ff", F(gyro[2])};
const Line AccMonF{"AccMonF (m/s²)", "#7A67EE", F(acc[1])};
const Line AccMonS{"AccMonS (m/s²)", "#FF8247", F(acc[0])};
const Line AccMonD{"AccMonD (m/s²)", "#00FFFF", F(acc[2])};
const Line RemoteHeave{"Remote heave (m)", "#66ccff", F(remoteHeave)};
const Line VelocityHeave73{"Velocity heave (m/s)", "#ff9999", F(heaveVelocity)};
const Line RemoteVelocityHeave{"Remote velocity heave (m/s)", "#660033", F(remoteHeaveVelocity)};
const Line AccelerationHeave73{"Acceleration heave (m/s²)", "#ffaaff", F(heaveAcceleration)};
const Line RemoteAccelerationHeave{"Remote acceleration heave (m/s²)", "#ffaa00", F(remoteHeaveAcceleration)};
const Line MonitoringPointRight{"Monitoring point right (m)", "#006666", F(rotationPoint[0])};
const Line MonitoringPointForward{"Monitoring point forward (m)", "#0099cc", F(rotationPoint[1])};
const Line MonitoringPointUp{"Monitoring point up (m)", "#000000", F(rotationPoint[2])};
const Line AirSpeed77{"Air Speed (kt)", "#336600", F(airSpeed)};
const Line NWind77{"N_Wind (kt)", "#66ccff", F(windNorth)};
const Line EWind77{"E_Wind (kt)", "#ff9999", F(windEast)};
const Line ExtLat77{"Ext_Lat (deg)", "#660033", F(extLat)};
const Line ExtLong77{"Ext_Long (deg)", "#006666", F(extLon)};
const Line ExtAlt77{"Ext_Alt (m)", "#0099cc", F(extAlt)};
const Line ExtHeading{"Ext_Heading (deg)", "#9900ff", F(extHeading)};
const Line XRate{"X rate (deg/s)", "#ff0000", F(triskelRateA)};
const Line YRate{"Y rate (deg/s)", "#4400ff", F(triskelRateB)};

// The line shown at first depends on the device: heading on most, pitch and roll on a QuellM. All
// three exist on both, so indexes do not move.
const Run kAttitude{{&TelvHeading, UnlessQuellM}, {&TelvPitch, OnlyQuellM}, {&TelvRoll, OnlyQuellM}};
const Run kAttitudeShown{{&TelvHeading, S}, {&TelvPitch, S}, {&TelvRoll, S}};
const Run kHeadingShown{{&TelvHeading, S}, {&TelvPitch, H}, {&TelvRoll, H}};
const Run kPitchRoll{{&TelvPitch, H}, {&TelvRoll, H}};
const Run kPitchRollShown{{&TelvPitch, S}, {&TelvRoll, S}};
const Run kMagAccHeading{{&MagAccHeading, S}};
const Run kMagAccHeadingHidden{{&MagAccHeading, H}};
const Run kAccelAngles{{&AccelPitch, H}, {&AccelRoll, H}};
// Used by format 73 alone. It takes the place of kAccelAngles line for line, so the layout matches
// that of the other sensor sets.
const Run kAccelAnglesSigned{{&AccelPitchSigned, H}, {&AccelRoll, H}};
const Run kGyro{{&GyroX, H}, {&GyroY, H}, {&GyroZ, H}};
const Run kImuGyro{{&GyroX, S}, {&GyroY, S}, {&GyroZ, S}};
const Run kAccel{{&AccelerometerX, H}, {&AccelerometerY, H}, {&AccelerometerZ, H}};
const Run kAccelSI{{&AccelerometerXSI, H}, {&AccelerometerYSI, H}, {&AccelerometerZSI, H}};
const Run kImuAccel{{&AccelerometerXImu, H}, {&AccelerometerYImu, H}, {&AccelerometerZImu, H}};
const Run kImuAccelSI{{&AccelerometerXImuSI, H}, {&AccelerometerYImuSI, H}, {&AccelerometerZImuSI, H}};
// All four lines go together: a device without a magnetometer loses the whole run and the lines
// after it move down by four.
const Run kMagnetometer{{&MagnetometerX, H}, {&MagnetometerY, H}, {&MagnetometerZ, H}, {&MagneticModule, H}};
const Run kImuMagnetometer{{&MagnetometerXImu, H}, {&MagnetometerYImu, H}, {&MagnetometerZImu, H},
    {&MagneticModuleImu, H}};
const Run kTemperature{{&Temperature, H}};
// Latitude and longitude with an altitude that may be renamed to heave; kPositionAltitude is the
// same run with a fixed caption.
const Run kPosition{{&Latitude, H}, {&Longitude, H}, {&Altitude, H}};
const Run kPositionAltitude{{&Latitude, H}, {&Longitude, H}, {&AltitudeNeverHeave, H}};
const Run kVelocity{{&VN, H}, {&VE, H}, {&VV, H}};
const Run kGnss{{&LatitudeGnss, H}, {&LongitudeGnss, H}, {&HeightGnss, H}, {&TrkGnd, H}, {&VNGnss, H},
    {&VEGnss, H}, {&VVGnss, H}};
const Run kGnssPosition{{&LatitudeGnss, H}, {&LongitudeGnss, H}, {&HeightGnss, H}};
const Run kGnssSensorsOutput{{&LatitudeGnss, H}, {&LongitudeGnss, H}, {&HeightGnssSensors, H}, {&TrkGnd, H},
    {&VNGnssSensors, H}, {&VEGnssSensors, H}, {&VVGnssSensors, H}};
const Run kGnssHeading{{&HeadingGnss, H}};
const Run kBaro{{&BaroTemp, H}, {&BaroPress, H}, {&BaroAlt, H}};
// Has no baro temperature, unlike kBaro, so it is one line shorter and its first line can become
// wave height.
const Run kBaroOrWave{{&BaroPressOrWave, H}, {&BaroAlt, H}};
const Run kBaroPressure{{&BaroPress, H}};
// Six lines, of which four depend on surgeSway; without it only the altitude and velocity altitude
// lines remain.
const Run kLinearMotion{{&LinearMotionAltitude, H}, {&LinearMotionSurge, H}, {&LinearMotionSway, H},
    {&VelocityAltitude, H}, {&VelocitySurge, H}, {&VelocitySway, H}};
const Run kAltitudeOrHeave{{&AltitudeOrHeave, H}};
const Run kTss1Motion{{&LinearAccelerationHAcc, H}, {&LinearAccelerationVAcc, H}, {&HeaveTss1, H}};
const Run kMruAngles{{&Roll, H}, {&Pitch, H}, {&Yaw, S}};
const Run kPosMon{{&PosMonF, H}, {&PosMonS, H}, {&PosMonD, H}};
const Run kVelMon{{&VelMonF, H}, {&VelMonS, H}, {&VelMonD, H}};
const Run kOwn26{{&BaroTemp26, H}, {&BaroPress26, H}};
const Run kOwnHeave34{{&Heave34, S}};
const Run kOwn36{{&Odometer, H}, {&AirSpeed, H}, {&NWind, H}, {&EWind, H}, {&ExtLat, H}, {&ExtLong, H},
    {&ExtAlt, H}, {&DoppShift, H}};
const Run kOwn44{{&Yaw44, S}, {&TelvPitch, H}, {&TelvRoll, H}};
const Run kOwn45{{&GyroX45, S}, {&GyroY45, H}, {&GyroZ45, H}, {&AccelerometerX45, H}, {&AccelerometerY45, H},
    {&AccelerometerZ45, H}};
// Surge and sway come from the unconditional lines here, so this set has twelve lines whatever the
// program type.
const Run kOwn48{{&TelvYaw, S}, {&TelvPitch, H}, {&TelvRoll, H}, {&AccelerometerX45, H},
    {&AccelerometerY45, H}, {&AccelerometerZ45, H}, {&LinearMotionHeave, H}, {&LinearMotionSurge48, H},
    {&LinearMotionSway48, H}, {&VelocityHeave, H}, {&VelocitySurge48, H}, {&VelocitySway48, H}};
// Mirrors the device-dependent start of kAttitude, but over the format's own heading, pitch and
// roll lines.
const Run kOwn49{{&TelvHeading49, UnlessQuellM}, {&TelvPitch49, OnlyQuellM}, {&TelvRoll49, OnlyQuellM},
    {&GyroX49, H}, {&GyroY49, H}, {&GyroZ49, H}, {&TrackAngle, H}, {&Latitude49, H}, {&Longitude49, H},
    {&Height, H}, {&VN49, H}, {&VE49, H}, {&BaroAlt49, H}};
const Run kOwn51{{&AccIntX, S}, {&AccIntY, H}, {&AccIntZ, H}, {&AccExtX, S}, {&AccExtY, H}, {&AccExtZ, H}};
const Run kOwn52{{&Heave52, S}, {&VelocityHeave52, H}, {&AccelerationHeave, H}};
const Run kOwn54{{&Heave54, H}, {&BaroAlt54, H}, {&WaveHeight, H}, {&WavePeriod, H}, {&WaveDirection, H}};
const Run kOwn55{{&Heave55, H}};
const Run kOwn56{{&Roll, H}, {&Pitch, H}, {&PosMp1D, S}, {&AngRateR, H}, {&AngRateP, H}, {&VelMp1D, H},
    {&AngAccR, H}, {&AngAccP, H}, {&AccMpDf, H}};
const Run kOwn64{{&GyroX, H}, {&GyroY64, H}, {&GyroZ, H}, {&VN64, H}, {&VE64, H}, {&VV64, H},
    {&LatitudeGnss64, H}, {&LongitudeGnss64, H}, {&AltitudeGnss64, H}};
const Run kOwn65{{&AccMonR, H}, {&AccMonP, H}, {&AccMonY, H}};
const Run kOwn66{{&Heave54, H}, {&WaveHeight, H}, {&WavePeriod, H}, {&WaveDirection, H}};
const Run kOwn68Rates{{&VelAngR, H}, {&VelAngP, H}, {&VelAngY, H}};
const Run kOwn68Accels{{&AccMonF, H}, {&AccMonS, H}, {&AccMonD, H}};
const Run kOwn73{{&Heave54, H}, {&RemoteHeave, H}, {&VelocityHeave73, H}, {&RemoteVelocityHeave, H},
    {&AccelerationHeave73, H}, {&RemoteAccelerationHeave, H}, {&MonitoringPointRight, H},
    {&MonitoringPointForward, H}, {&MonitoringPointUp, H}};
const Run kOwn77{{&AirSpeed77, H}, {&NWind77, H}, {&EWind77, H}, {&ExtLat77, H}, {&ExtLong77, H},
    {&ExtAlt77, H}, {&ExtHeading, H}};
const Run kOwn78{{&XRate, S}, {&YRate, S}};

#undef F

// Each format's set: its runs in line order.
using Set = std::initializer_list<const Run *>;

// The common start of many sets: 17 lines on a magnetometer device, 12 elsewhere. Temperature
// comes last, at index 16 or 11. It expands to a bare list of pointers, so more runs can follow it
// in the same braces.
#define SENSORS \
    &kAttitude, &kMagAccHeading, &kAccelAngles, &kGyro, &kAccel, &kMagnetometer, &kTemperature
// The same runs except for the accelerometer captions, which are in m/s²; indexes match those of
// SENSORS.
#define SENSORS_SI \
    &kAttitude, &kMagAccHeading, &kAccelAngles, &kGyro, &kAccelSI, &kMagnetometer, &kTemperature

struct FormatSet
{
    // The formats that share this set. Each format number stands in one entry of the table; a
    // second entry for it would never be reached, as the search stops at the first match.
    std::initializer_list<int> formats;
    Set groups;
};

// The order of runs in an entry is the line order of the plot. Where a run is inserted, later
// lines move in specs and values alike. Example: format 4 has heading, pitch and roll at 0 to 2
// and temperature at 3.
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

// Searches the table from the top; it is small enough for a plain scan. The pointer leads into the
// constant table, so the caller neither owns nor frees it.
const Set *formatSet(quint8 format)
{
    for (const FormatSet &s : kFormatSets)
        for (int f : s.formats)
            if (f == format)
                return &s.groups;
    // A format without an entry is no error: it ends up with no lines and no values.
    return nullptr;
}

// Whether a line exists at all for this context. Visibility is not decided here.
bool present(const Line &line, const PlotLineContext &c)
{
    switch (line.cond) {
    case Cond::MagDevice: return c.magDevice;
    case Cond::SurgeSway: return c.surgeSway;
    case Cond::Always: break;
    }
    return true;
}

// The single path to a format's lines: it calls fn for each line present, in run order, passing
// the catalogue entry and its starting state. Specs and values must both go through it; a filter
// added to only one of them would pair values with the wrong lines.
template <typename Fn>
void walk(const PlotLineContext &c, quint8 format, Fn &&fn)
{
    const Set *set = formatSet(format);
    // For an unknown format fn is never called, so both callers return empty results of equal
    // size.
    if (!set)
        return;
    for (const Run *run : *set)
        for (const Shown &shown : *run)
            if (present(*shown.line, c))
                fn(*shown.line, shown.state);
}

// Looks the caption up in the plot's context at call time; with no translation loaded the source
// text comes back.
QString translated(const char *text)
{
    return QCoreApplication::translate("VistrelPlot", text);
}

} // namespace

// Gathers all that the line set depends on besides the format, so that the functions below need
// neither the parameters nor the program type. A context belongs to one format, since the wave
// switch is worked out from it; rebuild it when the format, the device parameters or the program
// type change.
PlotLineContext PlotLineContext::from(const PParam &dataParams, quint8 programType, quint8 format)
{
    PlotLineContext c;
    c.magDevice = dataParams.isNotVgNorQuellMDevice();
    c.quellM = dataParams.isQuellMDevice();
    // Modes 0 and 1 keep the altitude captions; from 2 up the lines are captioned as heave.
    c.heaveMode = dataParams.u8(ParamOffset::h_bar_mode) > 1;
    c.wave = dataParams.isWaveDataFormat(format);
    // These three program types lose the conditional surge and sway lines. On format 70 with a
    // magnetometer device that leaves 19 of 23 lines.
    c.surgeSway = programType != ptINS && programType != ptBrevant && programType != ptTessary;
    return c;
}

// Builds caption, colour and starting visibility for each line present. An unknown format gives an
// empty vector.
QVector<PlotLineSpec> plotLineSpecs(const PlotLineContext &c, quint8 format)
{
    QVector<PlotLineSpec> out;
    walk(c, format, [&](const Line &line, State state) {
        const char *text = line.text;
        if (c.heaveMode && line.heaveText)
            text = line.heaveText;
        // Tested after heave mode, so the wave caption would take priority. No catalogue line has
        // both texts at present.
        if (c.wave && line.waveText)
            text = line.waveText;
        // Covers Shown and Hidden; the two device-dependent states are settled just below. On a
        // QuellM, kAttitude starts with heading hidden and pitch and roll visible.
        bool visible = state == State::Shown;
        if (state == State::UnlessQuellM)
            visible = !c.quellM;
        else if (state == State::OnlyQuellM)
            visible = c.quellM;
        out.append({translated(text), QColor(QLatin1String(line.colour)), visible});
    });
    return out;
}

// Reads one value per line present, hidden lines included, so that value k belongs to spec k. A
// context that differs from the one used for the specs breaks this: on format 0 a changed
// magDevice moves temperature between index 16 and 11.
PlotLineValues plotLineValues(const P_Data &data, const PlotLineContext &c, quint8 format)
{
    PlotLineValues out;
    walk(c, format, [&](const Line &line, State) {
        double v = line.field(data);
        // Both parts are needed: only format 73's accelerometer pitch carries the sign rule, and
        // it applies on a magnetometer device alone. A reading of 1.5 is then returned as -1.5;
        // elsewhere it stays 1.5.
        if (line.sign == Sign::NegatedWithMagDevice && c.magDevice)
            v = -v;
        out.append(v);
    });
    return out;
}

// Lines of the position plot, chosen by format alone and visible from the start. This switch is
// separate from kFormatSets, so a new format that has positions must be entered in both places.
QVector<PlotLineSpec> plotPositionLineSpecs(quint8 format)
{
    const PlotLineSpec relative{translated("Position Rel. (m)"), QColor(Qt::red), true};
    const PlotLineSpec gnss{translated("GNSS pos. (m)"), QColor(Qt::cyan), true};
    switch (format) {
    case 11: case 12: case 13: case 15: case 24: case 29: case 30: case 31: case 32: case 36:
    // The relative position comes first, then GNSS; with both present the indexes are 0 and 1.
    case 37: case 40: case 43: case 53: case 66:
        return {relative, gnss};
    case 14: case 20: case 21: case 42: case 49:
        return {relative};
    // GNSS is the only line here and so has index 0: the index alone does not tell which position
    // a line shows.
    case 64:
        return {gnss};
    // Formats not listed have no position lines, which the caller sees as an empty vector.
    default:
        return {};
    }
}

namespace {

// One raw-code line. There is no condition or alternative text, so the ADC set is the same twenty
// lines for every device.
struct AdcRow
{
    const char *text;
    // Colours repeat between sensor groups, for instance Gyro X, Accelerometer X and Magnetometer
    // X, so lines of different groups shown together can look alike.
    const char *colour;
    // A plain flag is enough, as no device rule applies: the three gyro lines start visible and
    // the rest hidden.
    bool shown;
    Field field;
};

// Defined again because the earlier definition was removed after the catalogue; it is removed
// after this table too.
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

// Turns each row into a spec in table order, with captions translated at the time of the call.
QVector<PlotLineSpec> plotAdcLineSpecs()
{
    QVector<PlotLineSpec> out;
    for (const AdcRow &r : kAdcRows)
        out.append({translated(r.text), QColor(QLatin1String(r.colour)), r.shown});
    return out;
}

// Reads the rows in the same order as plotAdcLineSpecs(), so index k means the same line in both.
// Codes are returned as stored, with no scaling; a row added to the table reaches both functions
// without further change.
PlotLineValues plotAdcLineValues(const P_Data &data)
{
    PlotLineValues out;
    for (const AdcRow &r : kAdcRows)
        out.append(r.field(data));
    return out;
}
