// The decoders of the blocks the device's payloads are built from. Each one widens its
// scaled integers to double and applies the block's scale; where the layout multiplies
// (x s) the code multiplies and where it divides (/ d) the code divides, because the two
// can differ in the last bit and recorded values must come out the same on every replay.
#include "decoding/pdata.h"

#include "decoding/blockdecoders.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <cmath>

// Read from the settings each time a block is decoded. It is passed as the first of the three
// scales the sensor decoders take, with accelDataScale second and magDataScale third.
double PData::gyroDataScale() const
{
    return paramU16(ParamOffset::gyroDataScale);
}

double PData::accelDataScale() const
{
    return paramU16(ParamOffset::accelDataScale);
}

double PData::magDataScale() const
{
    return paramU16(ParamOffset::magDataScale);
}

// Works from the mag components already in currentData, so it has to run after they are written. A
// decoder that writes mag without this call leaves the previous sample's modulus in place.
void PData::updateMagModulus()
{
    const P_Data &d = currentData;
    currentData.magModulus = std::sqrt(squareOrZero(d.mag[0]) + squareOrZero(d.mag[1]) + squareOrZero(d.mag[2]));
}

// ---- Orientation and sensor blocks ----------------------------------------------------------

void PData::setOrientationAngles(const P_OrientationAngles &block)
{
    // Hundredths of a degree: 4512 becomes 45.12. calibrateRawCodes reads these three angles to
    // take the Earth's rate off the gyros, so they have to be written before it runs for the same
    // sample.
    currentData.heading = double(block.heading) / 100.0;
    currentData.pitch = double(block.pitch) / 100.0;
    currentData.roll = double(block.roll) / 100.0;
}

// Stores the components only, 7071 becoming 0.7071; heading, pitch and roll stay as they were.
// setQuaternionBlock is the variant that goes on to derive the angles from them.
void PData::setQuaternionAngles(const P_QuaternionAngles &block)
{
    for (int i = 0; i < 4; ++i)
        currentData.quaternion[i] = double(block.lk[i]) / 10000.0;
}

// The codes are kept unscaled because calibrateRawCodes applies bias, scale and alignment to them
// later. If all three magnetometer codes are 0, it leaves the mag fields and their modulus at
// their earlier values.
void PData::setRawGyroAccMagSensors(const P_GyroAccMagSensors &block)
{
    for (int i = 0; i < 3; ++i) {
        currentData.rawGyro[i] = block.gyro[i];
        currentData.rawAcc[i] = block.acc[i];
        currentData.rawMag[i] = block.mag[i];
    }
}

// The caller supplies the scales: a for the gyros, b for the accelerometers, c for the
// magnetometer. The modulus comes second because it is computed from the mag values just decoded.
void PData::setClbGyroAccMagSensors(const P_GyroAccMagSensors &block, double a, double b, double c)
{
    decodeGyroAccMag(currentData, block, a, b, c);
    updateMagModulus();
}

// Takes no magnetometer scale and leaves magModulus as it was.
void PData::setClbGyroAccSensors(const P_GyroAccSensors &block, double a, double b)
{
    decodeGyroAcc(currentData, block, a, b);
}

void PData::setClbGyroAccHRSensors(const P_GyroAccHRSensors &block, double a, double b)
{
    decodeGyroAcc(currentData, block, a, b);
}

void PData::setClbGyroAccMagHRSensors(const P_GyroAccMagHRSensors &block, double a, double b, double c)
{
    decodeGyroAccMag(currentData, block, a, b, c);
    updateMagModulus();
}

void PData::setShockShot(const P_ShockShot &block)
{
    currentData.shock = block.shock;
    currentData.shot = block.shot;
}

// The combined orientation-and-sensor blocks count the package themselves, so the navigation
// payloads that begin with one of them do not count again.

void PData::setTELVOrientSensorsOutputData(const P_TELV_OrientSensorsOutputPL &block, double a, double b,
                                           double c)
{
    ++currentData.packetCount;
    setOrientationAngles(block.angles);
    decodeSensorsAndStatus<false>(*this, block, a, b, c);
    expireFireValues();
}

void PData::setTELVOrientSensorsHROutputData(const P_TELV_OrientSensorsHROutputPL &block, double a,
                                             double b, double c)
{
    ++currentData.packetCount;
    setOrientationAngles(block.angles);
    decodeSensorsAndStatus<false>(*this, block, a, b, c);
    expireFireValues();
}

// Differs from the two decoders above in its angles, which sit in the block itself and go through
// decodeAnglesHR instead of setOrientationAngles.
void PData::setTELVOrientHRSensorsHROutputData(const P_TELV_OrientHRSensorsHROutputPL &block, double a,
                                               double b, double c)
{
    ++currentData.packetCount;
    decodeAnglesHR(currentData, block);
    decodeSensorsAndStatus<false>(*this, block, a, b, c);
    expireFireValues();
}

void PData::setOrientSensorsOutputCData(const P_OrientSensorsOutputCPl &block)
{
    ++currentData.packetCount;
    setOrientationAngles(block.angles);
    // The three scales come from the settings here, where the TELV variants above get them from
    // their caller.
    const double a = gyroDataScale();
    const double b = accelDataScale();
    const double c = magDataScale();
    decodeSensorsAndStatus<true>(*this, block, a, b, c);
    expireFireValues();
}

void PData::setOrientHRSensorsHROutputCData(const P_OrientHRSensorsHROutputCPl &block)
{
    ++currentData.packetCount;
    decodeAnglesHR(currentData, block);
    // Only the magnetometer follows the settings; the gyro and accelerometer scales are fixed for
    // this format, so changing gyroDataScale or accelDataScale has no effect on it.
    const double c = magDataScale();
    decodeSensorsAndStatus<true>(*this, block, 100000.0, 1000000.0, c);
    expireFireValues();
}

// ---- Navigation blocks ------------------------------------------------------------------------

void PData::setPosition(const P_Position &block, int flag)
{
    // Degrees in units of 1e-7: 557512345 becomes 55.7512345.
    currentData.latitude = double(block.latitude) / 1e7;
    currentData.longitude = double(block.longitude) / 1e7;
    // Only a flag of exactly 1 selects the mode-dependent scale; any other value reads hundredths,
    // so 12345 becomes 123.45.
    currentData.height = double(block.height) / (flag == 1 ? getHBarModeScale() : 100.0);
}

void PData::setPositionVelocities(const P_PositionVelocities &block, int flag)
{
    setPosition(block.position, flag);
    decodeVelocities(currentData, block);
}

// At 1e-9 degree, 180 degrees is 1.8e11, beyond 32 bits but well below 2^53, so the conversion to
// double loses nothing before the division.
void PData::setPositionHR(const P_PositionHR &block, int flag)
{
    currentData.latitude = double(block.latitude) / 1e9;
    currentData.longitude = double(block.longitude) / 1e9;
    // With flag 1 the scale comes from getHeightScale, not the getHBarModeScale used by
    // setPosition. Otherwise the height is in thousandths: 12345 becomes 12.345.
    currentData.height = double(block.height) / (flag == 1 ? getHeightScale() : 1000.0);
}

void PData::setPositionVelocitiesHR(const P_PositionVelocitiesHR &block, int flag)
{
    setPositionHR(block.position, flag);
    decodeVelocities(currentData, block);
}

void PData::setVelocities(const P_Velocities &block)
{
    decodeVelocities(currentData, block);
}

// The receiver's own position goes to the gnss fields and leaves latitude, longitude and height
// alone. Its height has a fixed scale, so there is no flag.
void PData::setGNSS_Position(const P_GNSS_Position &block)
{
    currentData.gnssLat = double(block.latitude) / 1e7;
    currentData.gnssLon = double(block.longitude) / 1e7;
    currentData.gnssHeight = double(block.height) / 100.0;
}

void PData::setGNSS_PositionHR(const P_GNSS_PositionHR &block)
{
    currentData.gnssLat = double(block.latitude) / 1e9;
    currentData.gnssLon = double(block.longitude) / 1e9;
    currentData.gnssHeight = double(block.height) / 1000.0;
}

void PData::setGNSS_PositionRMS(const P_GNSS_PositionRMS &block)
{
    currentData.gnssLatRms = double(block.latRms) / 1000.0;
    currentData.gnssLonRms = double(block.lonRms) / 1000.0;
    currentData.gnssHeightRms = double(block.heightRms) / 1000.0;
}

void PData::setGNSS_Velocity(const P_GNSS_Velocity &block)
{
    currentData.gnssHorSpeed = double(block.horSpeed) / 100.0;
    currentData.gnssTrack = double(block.track) / 100.0;
    currentData.gnssVertSpeed = double(block.vertSpeed) / 100.0;
}

void PData::setGNSS_Solution(const P_GNSS_Solution &block)
{
    setGNSS_Position(block.position);
    setGNSS_Velocity(block.velocity);
}

void PData::setGNSS_SolutionHR(const P_GNSS_SolutionHR &block)
{
    setGNSS_PositionHR(block.position);
    setGNSS_Velocity(block.velocity);
}

void PData::setGNSS_Angles(const P_GNSS_Angles &block)
{
    currentData.gnssAnglesPosType = block.posType;
    currentData.gnssHeading = double(block.heading) / 100.0;
    currentData.gnssPitch = double(block.pitch) / 100.0;
    // The words are kept beside the scaled values exactly as sent. The cast wraps a negative
    // pitch: -150 gives -1.5 in gnssPitch and 65386 in gnssPitchWord.
    currentData.gnssPitchWord = quint16(block.pitch);
    currentData.gnssHeadingStd = double(block.headingStd) / 100.0;
    currentData.gnssHeadingStdWord = block.headingStd;
    currentData.gnssPitchStd = double(block.pitchStd) / 100.0;
    currentData.gnssPitchStdWord = block.pitchStd;
}

void PData::setBarometric(const P_Barometric &block)
{
    // The wave formats carry the significant wave height in the pressure word.
    const bool wave = m_param && m_param->hasWaveData();
    // A word of 250 gives 2.5 for a wave format and 500 otherwise, both in baroPressure, so a
    // reader of that field has to know the format. With no parameter block loaded the word is
    // taken as pressure.
    currentData.baroPressure = wave ? double(block.pressure) / 100.0 : double(block.pressure) * 2.0;
    currentData.baroHeight = double(block.height) / 100.0;
}

// Only stores the codes. Unlike setIMU_ADC_Data, which fills the same two fields, it neither takes
// a reference pressure nor updates the altimeter.
void PData::setBaroCodes(const P_BaroCodes &block)
{
    currentData.baroUP = block.up;
    currentData.baroUT = block.ut;
}

void PData::setHeave(const P_Heave &block, int flag)
{
    const bool hss = isHssRes();
    // The flag works the other way round from setPosition: here 1 selects a fixed scale and any
    // other value selects getHBarModeScale. Passing a position's flag on unchanged would pick the
    // wrong scale.
    const double h = flag == 1 ? (hss ? 10000.0 : 100.0) : getHBarModeScale();
    // Surge and sway ignore the flag. With isHssRes true and flag 1, a raw 12345 is a heave of
    // 1.2345 but a surge of 12.345. The velocities below stay in hundredths in either resolution.
    const double s = hss ? 1000.0 : 100.0;
    currentData.heave = double(block.heave) / h;
    currentData.surge = double(block.surge) / s;
    currentData.sway = double(block.sway) / s;
    currentData.heaveVelocity = double(block.heaveVelocity) / 100.0;
    currentData.surgeVelocity = double(block.surgeVelocity) / 100.0;
    currentData.swayVelocity = double(block.swayVelocity) / 100.0;
}

void PData::setSentenceHeight(const P_SentenceHeight &block)
{
    // One field serves for height or heave, and the scale follows the mode with no flag to
    // override it.
    currentData.heightOrHeave = double(block.height) / getHBarModeScale();
    currentData.sentenceB = block.b;
}

// ---- Aiding blocks ------------------------------------------------------------------------------

void PData::setOdometer(const P_Odometer &block)
{
    currentData.odometer = double(block.odometer) * 0.001;
}

void PData::setAirSpeed(const P_AirSpeed &block)
{
    // The product is formed in double and narrowed once at the end; multiplying in float could
    // round to a different last bit.
    currentData.airSpeed = float(double(block.airSpeed) * 0.01);
}

void PData::setWind(const P_Wind &block)
{
    currentData.windNorth = float(double(block.north) * 0.01);
    currentData.windEast = float(double(block.east) * 0.01);
    currentData.windNorthStd = float(double(block.northStd) * 0.01);
    currentData.windEastStd = float(double(block.eastStd) * 0.01);
}

void PData::setExternalPosition(const P_ExternalPosition &block)
{
    // Coordinates stay double because a float near 55 degrees moves in steps of about 4e-6, far
    // coarser than the 1e-7 sent. The deviations and the latency need no such range and are
    // narrowed to float.
    currentData.extLat = double(block.latitude) * 1e-7;
    currentData.extLon = double(block.longitude) * 1e-7;
    currentData.extAlt = double(block.altitude) * 0.001;
    currentData.extLatStd = float(double(block.latitudeStd) * 0.01);
    currentData.extLonStd = float(double(block.longitudeStd) * 0.01);
    currentData.extAltStd = float(double(block.altitudeStd) * 0.01);
    currentData.extPosLatency = float(double(block.latency) * 0.001);
}

void PData::setDopplerPosition(const P_DopplerPosition &block)
{
    currentData.locLat = double(block.latitude) * 1e-7;
    currentData.locLon = double(block.longitude) * 1e-7;
    currentData.locAlt = double(block.altitude) * 0.001;
    currentData.dopplerShift = float(double(block.shift) * 0.01);
    currentData.dopplerShiftStd = float(double(block.shiftStd) * 0.01);
}

// The block carries no external heading, so extHeading, its deviation and its latency keep their
// last values; setExternalHeading fills those.
void PData::setAidingData(const P_AidingData &block)
{
    setOdometer(block.odometer);
    setAirSpeed(block.airSpeed);
    setWind(block.wind);
    setExternalPosition(block.externalPosition);
    setDopplerPosition(block.dopplerPosition);
    currentData.newAidingData = block.newAidingData;
}

void PData::setExternalHeading(const P_ExternalHeading &block)
{
    currentData.extHeading = float(double(block.heading) * 0.01);
    currentData.extHeadingStd = float(double(block.headingStd) * 0.01);
    currentData.extHeadingLatency = float(double(block.latency) * 0.001);
}

// ---- Sentence fragments ---------------------------------------------------------------------------

void PData::setHEHDT_Data(const P_HEHDT_PL &block)
{
    // Replaces the heading alone; pitch and roll remain from the last attitude decoded.
    currentData.heading = double(block.heading) / 100.0;
}

void PData::setTrueHeading(const P_TrueHeading &block)
{
    currentData.heading = double(block.heading) / 100.0;
}

void PData::setMagneticHeading(const P_MagneticHeading &block)
{
    currentData.magneticHeading = double(block.heading) / 100.0;
}

// Both units are taken as sent; neither is computed from the other, so they may disagree by
// rounding.
void PData::setGroundSpeedInKnotsKph(const P_SpeedInKnotsKph &block)
{
    currentData.groundSpeedKnots = double(block.knots) / 100.0;
    currentData.groundSpeedKph = double(block.kph) / 100.0;
}

void PData::setWaterSpeedInKnotsKph(const P_SpeedInKnotsKph &block)
{
    currentData.waterSpeedKnots = double(block.knots) / 100.0;
    currentData.waterSpeedKph = double(block.kph) / 100.0;
}

void PData::setLT_WaterSpeed(const P_LT_Speed &block)
{
    currentData.waterSpeedLong = double(block.longitudinal) / 100.0;
    currentData.waterSpeedTrans = double(block.transverse) / 100.0;
}

void PData::setLT_GroundSpeed(const P_LT_Speed &block)
{
    currentData.groundSpeedLong = double(block.longitudinal) / 100.0;
    currentData.groundSpeedTrans = double(block.transverse) / 100.0;
}

// Hands the whole block on, which requires P_GPHDT_PL to be usable as a P_TrueHeading.
void PData::setGPHDT_Data(const P_GPHDT_PL &block)
{
    setTrueHeading(block);
}

void PData::setGPHDM_Data(const P_GPHDM_PL &block)
{
    setMagneticHeading(block);
}

// The tracks land in heading and magneticHeading, so after this sentence heading holds the true
// track and no longer the attitude's value.
void PData::setGPVTG_Data(const P_GPVTG_PL &block)
{
    setTrueHeading(block.trueTrack);
    setMagneticHeading(block.magneticTrack);
    setGroundSpeedInKnotsKph(block.groundSpeed);
}

void PData::setGPVBW_Data(const P_GPVBW_PL &block)
{
    setLT_WaterSpeed(block.water);
    setLT_GroundSpeed(block.ground);
}

// Shares the speed block type with setGPVTG_Data but stores it as water speed, leaving the ground
// speed untouched.
void PData::setGPVHW_Data(const P_GPVHW_PL &block)
{
    setTrueHeading(block.trueHeading);
    setMagneticHeading(block.magneticHeading);
    setWaterSpeedInKnotsKph(block.waterSpeed);
}

// Writes to the caller's structure and leaves currentData and the package count alone. The input
// is in millionths: 250000 becomes 0.25.
void PData::setCalibratedAccels(const Integral_CalibratedAccels &in, CalibratedAccels &out)
{
    for (int i = 0; i < 3; ++i)
        out.acc[i] = double(in.acc[i]) * 1e-6;
}
