// Encoders: each builds a payload record or block back from a decoded record, with the same
// offsets, widths and scales its decoder reads. They write only the fields they name; the
// caller's bytes elsewhere in the record stay. Every scaled value goes through roundToField,
// so a value that does not fit its field (or NaN) never reaches an undefined conversion.

#include "decoding/pdata.h"

#include "decoding/scaledinteger.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <type_traits>

namespace {

// value x factor, rounded half up, held in T's range.
template <typename T>
T enc(double value, long double factor)
{
    // The value is widened before the multiplication, so the product is formed in long double and
    // rounded once. A pitch of 12.34 with factor 100 is stored as 1234; a pitch of 400 would give
    // 40000, beyond a qint16, and is held in range instead of wrapping.
    return roundToField<T>(static_cast<long double>(value) * factor);
}

// value / divisor for the fields whose decoder multiplies (magnetometers, pressure).
template <typename T>
T encDiv(double value, long double divisor)
{
    // Dividing undoes the decoder's multiplication, so the divisor must be the very number the
    // decoder multiplies by. With a divisor of 0.5, a value of 100 is stored as 200.
    return roundToField<T>(static_cast<long double>(value) / divisor);
}

// The low 16 bits of a raw code, as the decoder widened them.
qint16 low16(qint32 v)
{
    // This keeps bits, not magnitude: going through quint32 makes the mask work on the two's
    // complement pattern. A code of -2 stays -2, while 40000 (0x9C40) comes back as -25536. Unlike
    // enc, nothing is clamped here, because a raw code has to return bit for bit.
    return qint16(quint16(quint32(v) & 0xFFFFu));
}

// The type of a record field named by an expression such as out.gyro[0].
template <typename Ref>
using FieldType = std::remove_cv_t<std::remove_reference_t<Ref>>;

// The sensor triples of a block, each in its field's width: rates x a, accelerations x b and,
// where the block has them, field values / c.
template <typename Block>
void encGyroAcc(const P_Data &d, Block &out, double a, double b)
{
    // Indexing an array member gives a reference type under decltype, which FieldType strips so
    // that enc gets the plain integer type. The same loop therefore serves 16-bit and wider
    // blocks; the caller's duty is to pass scales that suit the width.
    for (int i = 0; i < 3; ++i) {
        out.gyro[i] = enc<FieldType<decltype(out.gyro[0])>>(d.gyro[i], a);
        out.acc[i] = enc<FieldType<decltype(out.acc[0])>>(d.acc[i], b);
    }
}

// Mind the direction of the scales: a and b are factors, c is a divisor. With c = 2, a field value
// of 500 is stored as 250, so passing a factor in place of c would spoil just the magnetometer
// words.
template <typename Block>
void encGyroAccMag(const P_Data &d, Block &out, double a, double b, double c)
{
    for (int i = 0; i < 3; ++i) {
        out.gyro[i] = enc<FieldType<decltype(out.gyro[0])>>(d.gyro[i], a);
        out.acc[i] = enc<FieldType<decltype(out.acc[0])>>(d.acc[i], b);
        out.mag[i] = encDiv<FieldType<decltype(out.mag[0])>>(d.mag[i], c);
    }
}

// The orientation-and-sensor records after their attitude, as their decoder reads them: the
// sensor triples, shock and shot where the record has them, and the status block.
template <bool WithShockShot, typename Block>
void encSensorsAndStatus(PData &p, const P_Data &d, Block &out, double a, double b, double c)
{
    encGyroAccMag(d, out, a, b, c);
    // The branch is dropped at compile time when WithShockShot is false, which lets blocks without
    // shock and shot members use this template. A plain if would not compile for them.
    if constexpr (WithShockShot) {
        out.shock = d.shock;
        out.shot = d.shot;
    }
    // The status encoder is a member of PData, and this helper is a free function, which is why
    // the object is handed in as p.
    p.setReverse_USW_Vinp_Temper(d, out.status);
}

// The raw code triples of the records that carry them as received.
template <typename Record>
void encRawSensors(const P_Data &d, Record &out)
{
    // These words bypass enc and its scales: they come from the stored raw codes, so changing the
    // calibrated gyro, acc or mag values in the decoded record has no effect on them.
    for (int i = 0; i < 3; ++i) {
        out.rawGyro[i] = low16(d.rawGyro[i]);
        out.rawAcc[i] = low16(d.rawAcc[i]);
        out.rawMag[i] = low16(d.rawMag[i]);
    }
}

// Heading needs the unsigned type: 359.99 degrees becomes 35999, above the 32767 a qint16 can
// hold. Pitch and roll are signed, so -12.34 becomes -1234. A negative heading is held at the
// bottom of the range, not wrapped round to 360, so the caller has to supply it as 0 to 360.
void encAngles(const P_Data &d, P_OrientationAngles &out)
{
    out.heading = enc<quint16>(d.heading, 100);
    out.pitch = enc<qint16>(d.pitch, 100);
    out.roll = enc<qint16>(d.roll, 100);
}

// The /1000 deg attitude words of the high-resolution blocks.
template <typename Block>
void encAnglesHR(const P_Data &d, Block &out)
{
    // At a thousandth of a degree a heading of 359.999 is 359999, too large for 16 bits, hence the
    // 32-bit words. Here heading can be signed as well.
    out.heading = enc<qint32>(d.heading, 1000);
    out.pitch = enc<qint32>(d.pitch, 1000);
    out.roll = enc<qint32>(d.roll, 1000);
}

// The hundredths are the same in the normal and the high-resolution navigation blocks, so one
// template serves both; -1.25 is stored as -125.
template <typename Block>
void encVelocities(const P_Data &d, Block &out)
{
    out.velEast = enc<qint32>(d.velEast, 100);
    out.velNorth = enc<qint32>(d.velNorth, 100);
    out.velUp = enc<qint32>(d.velUp, 100);
}

// The status words of the device's sentence records: status word, Vinp x100, temperature x10.
template <typename Record>
void encSentenceStatus(const P_Data &d, Record &out)
{
    out.usw = d.usw;
    // The voltage is encoded from the decoded value, 12.3 becoming 1230. That differs from
    // setReverse_USW_Vinp_Temper, which returns the voltage word as received and ignores d.vinp.
    out.vinp = enc<qint16>(d.vinp, 100);
    out.temperature = enc<qint16>(d.temperature, 10);
}

// The attitude part both Seatex records begin with.
template <typename Record>
void encSeatexAttitude(const P_Data &d, Record &out)
{
    out.status = qint16(d.seatexStatus);
    out.status2 = qint16(d.seatexStatus2);
    // The decoded record holds degrees and this record radians, so 90 becomes about 1.5708. These
    // fields take the converted value directly, with no integer scale, and heave is passed on
    // unscaled.
    out.roll = degToRad(d.roll);
    out.pitch = degToRad(d.pitch);
    out.heave = d.heave;
    out.time = d.seatexTime;
}

} // namespace

// Blocks is a bit mask fixed at compile time. A payload that has no gpsWeek or gnssAngles member
// still compiles as long as its bit is left out, because the unused branch is discarded. The
// template has to stay ahead of the record encoders below that instantiate it, and the mask must
// match the one the decoder uses for the same record.
template <int Blocks, typename Payload>
void PData::setReverseGnssBlocks(const P_Data &d, Payload &out) const
{
    out.gnssTimeMs = d.gnssTimeMs;
    if constexpr ((Blocks & GnssWithWeek) != 0)
        out.gpsWeek = d.gpsWeek;
    setReverseGNSS_Info(d, out.gnssInfo);
    if constexpr ((Blocks & GnssWithAngles) != 0)
        setReverseGNSS_Angles(d, out.gnssAngles);
    // The pressure scale inside this block depends on the parameters, so two records with the same
    // mask can still hold differently scaled pressures.
    setReverseBarometric(d, out.barometric);
    out.newGps = d.newGps;
}

// ---- Orientation and sensor blocks ---------------------------------------------------------

void PData::setReverseOrientationAngles(const P_Data &d, P_OrientationAngles &out)
{
    encAngles(d, out);
}

void PData::setReverseQuaternionAngles(const P_Data &d, P_QuaternionAngles &out)
{
    // A unit quaternion has components from -1 to 1, which become -10000 to 10000 and fit a qint16
    // with room to spare; 0.7071 is stored as 7071.
    for (int i = 0; i < 4; ++i)
        out.lk[i] = enc<qint16>(d.quaternion[i], 10000);
}

// This does the work of encRawSensors for a block whose members are called gyro, acc and mag. It
// shares its type with the calibrated encoder below, so nothing in the block itself tells raw
// codes from scaled values: the caller must pick the encoder that fits the record.
void PData::setReverseRawGyroAccMagSensors(const P_Data &d, P_GyroAccMagSensors &out)
{
    for (int i = 0; i < 3; ++i) {
        out.gyro[i] = low16(d.rawGyro[i]);
        out.acc[i] = low16(d.rawAcc[i]);
        out.mag[i] = low16(d.rawMag[i]);
    }
}

// The scales come from the caller instead of being looked up here, and they must equal those used
// to decode the block.
void PData::setReverseClbGyroAccMagSensors(const P_Data &d, P_GyroAccMagSensors &out, double a, double b, double c)
{
    encGyroAccMag(d, out, a, b, c);
}

void PData::setReverseClbGyroAccHRSensors(const P_Data &d, P_GyroAccHRSensors &out, double a, double b)
{
    encGyroAcc(d, out, a, b);
}

void PData::setReverseClbGyroAccMagHRSensors(const P_Data &d, P_GyroAccMagHRSensors &out, double a, double b, double c)
{
    encGyroAccMag(d, out, a, b, c);
}

void PData::setReverseShockShot(const P_Data &d, P_ShockShot &out)
{
    out.shock = d.shock;
    out.shot = d.shot;
}

void PData::setReverse_USW_Vdd_Utermo(const P_Data &d, P_USW_Vdd_Utermo &out)
{
    // The words as received: the voltage word keeps its type bits, the multiplexed word its slot.
    out.usw = d.usw;
    // The voltage and multiplexed words come from the stored raw words, so editing the decoded
    // voltage or temperature does not change this block.
    out.voltageWord = quint16(d.voltageWord & 0xFFFFu);
    out.multiplexedWord = low16(d.slowWordRaw);
}

void PData::setReverse_USW_Vinp_Temper(const P_Data &d, P_USW_Vinp_Temper &out)
{
    out.usw = d.usw;
    // The two words have different sources: the voltage is the received word, while the
    // temperature is encoded anew from degrees, 21.5 becoming 215. A changed d.temperature reaches
    // the payload; a changed d.vinp does not.
    out.voltageWord = quint16(d.voltageWord & 0xFFFFu);
    out.temperature = enc<qint16>(d.temperature, 10);
}

// The sensors of this block are raw codes and take no scale. setReverseTELVFullOutputData relies
// on this method to fill the whole block and then replaces its shot word, so shot has to be
// written here and not later.
void PData::setReverseFullOutputData(const P_Data &d, P_FullOutputDataPl &out)
{
    setReverseOrientationAngles(d, out.angles);
    encRawSensors(d, out);
    out.shock = d.shock;
    out.shot = d.shot;
    setReverse_USW_Vdd_Utermo(d, out.status);
}

void PData::setReverseTELVOrientSensorsOutputData(const P_Data &d, P_TELV_OrientSensorsOutputPL &out, double a, double b,
                                                  double c)
{
    setReverseOrientationAngles(d, out.angles);
    encSensorsAndStatus<false>(*this, d, out, a, b, c);
}

// The body matches the normal-resolution version, yet the result differs: the field types are
// deduced from out, and callers in this file pass the larger fixed factors. The attitude stays in
// hundredths of a degree.
void PData::setReverseTELVOrientSensorsHROutputData(const P_Data &d, P_TELV_OrientSensorsHROutputPL &out, double a,
                                                    double b, double c)
{
    setReverseOrientationAngles(d, out.angles);
    encSensorsAndStatus<false>(*this, d, out, a, b, c);
}

void PData::setReverseTELVOrientHRSensorsHROutputData(const P_Data &d, P_TELV_OrientHRSensorsHROutputPL &out, double a,
                                                      double b, double c)
{
    // The attitude words are members of the block itself, not a nested angles block, and count
    // thousandths: a roll of 1.234 becomes 1234 here, against 123 in the normal block.
    encAnglesHR(d, out);
    encSensorsAndStatus<false>(*this, d, out, a, b, c);
}

void PData::setReverseOrientSensorsOutputCData(const P_Data &d, P_OrientSensorsOutputCPl &out)
{
    setReverseOrientationAngles(d, out.angles);
    // The scales are read from this object at the time of encoding. The words match the original
    // payload only while the parameters are those that were in force when the record was decoded.
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    encSensorsAndStatus<true>(*this, d, out, a, b, c);
}

void PData::setReverseOrientHRSensorsHROutputCData(const P_Data &d, P_OrientHRSensorsHROutputCPl &out)
{
    encAnglesHR(d, out);
    const double c = magDataScale();
    // Rates and accelerations use fixed high-resolution factors, so 1.5 becomes 150000 as a rate
    // and 1500000 as an acceleration. The magnetometer scale still follows the parameters.
    encSensorsAndStatus<true>(*this, d, out, 100000, 1000000, c);
}

// ---- Navigation blocks -------------------------------------------------------------------

void PData::setReversePosition(const P_Data &d, P_Position &out, int flag) const
{
    // At 1e7 the largest longitude, 180 degrees, becomes 1800000000, which still fits a qint32
    // (limit 2147483647). One more decimal digit would not fit.
    out.latitude = enc<qint32>(d.latitude, 1e7L);
    out.longitude = enc<qint32>(d.longitude, 1e7L);
    // The value 1 for flag selects the parameter-dependent height scale; any other value means
    // hundredths. Encoder and decoder must agree on it, since the payload does not record which
    // scale was used.
    out.height = enc<qint32>(d.height, flag == 1 ? getHBarModeScale() : 100.0);
}

void PData::setReversePositionVelocities(const P_Data &d, P_PositionVelocities &out, int flag) const
{
    setReversePosition(d, out.position, flag);
    encVelocities(d, out);
}

void PData::setReversePositionHR(const P_Data &d, P_PositionHR &out, int flag) const
{
    // 180 degrees times 1e9 is 180000000000, far beyond 32 bits, hence the qint64 words. The
    // height stays 32-bit: in thousandths it reaches about 2147483.
    out.latitude = enc<qint64>(d.latitude, 1e9L);
    out.longitude = enc<qint64>(d.longitude, 1e9L);
    // With flag 1 the scale comes from getHeightScale(), not from the getHBarModeScale() of the
    // normal block. The high-resolution records in this file pass 0 and so store thousandths.
    out.height = enc<qint32>(d.height, flag == 1 ? getHeightScale() : 1000.0);
}

void PData::setReversePositionVelocitiesHR(const P_Data &d, P_PositionVelocitiesHR &out, int flag) const
{
    setReversePositionHR(d, out.position, flag);
    // The velocities keep their factor of 100 even though the position is high-resolution; just
    // the position part gains digits.
    encVelocities(d, out);
}

void PData::setReverseVelocities(const P_Data &d, P_Velocities &out) const
{
    encVelocities(d, out);
}

void PData::setReverseGNSS_Position(const P_Data &d, P_GNSS_Position &out) const
{
    out.latitude = enc<qint32>(d.gnssLat, 1e7L);
    out.longitude = enc<qint32>(d.gnssLon, 1e7L);
    out.height = enc<qint32>(d.gnssHeight, 100);
}

void PData::setReverseGNSS_PositionHR(const P_Data &d, P_GNSS_PositionHR &out) const
{
    out.latitude = enc<qint64>(d.gnssLat, 1e9L);
    out.longitude = enc<qint64>(d.gnssLon, 1e9L);
    out.height = enc<qint32>(d.gnssHeight, 1000);
}

void PData::setReverseGNSS_PositionRMS(const P_Data &d, P_GNSS_PositionRMS &out) const
{
    // In thousandths an unsigned 16-bit word ends at 65.535. A deviation of 80 would need 80000
    // and is held at the top of the range, so a large uncertainty comes back as 65.535.
    out.latRms = enc<quint16>(d.gnssLatRms, 1000);
    out.lonRms = enc<quint16>(d.gnssLonRms, 1000);
    out.heightRms = enc<quint16>(d.gnssHeightRms, 1000);
}

void PData::setReverseGNSS_Velocity(const P_Data &d, P_GNSS_Velocity &out) const
{
    out.horSpeed = enc<qint32>(d.gnssHorSpeed, 100);
    // The track is unsigned because 359.99 becomes 35999, while both speeds are signed 32-bit
    // words.
    out.track = enc<quint16>(d.gnssTrack, 100);
    out.vertSpeed = enc<qint32>(d.gnssVertSpeed, 100);
}

void PData::setReverseGNSS_Solution(const P_Data &d, P_GNSS_Solution &out) const
{
    setReverseGNSS_Position(d, out.position);
    setReverseGNSS_Velocity(d, out.velocity);
}

void PData::setReverseGNSS_SolutionHR(const P_Data &d, P_GNSS_SolutionHR &out) const
{
    setReverseGNSS_PositionHR(d, out.position);
    // The high-resolution solution differs from the normal one in its position; the velocity block
    // is the same type with the same scales.
    setReverseGNSS_Velocity(d, out.velocity);
}

void PData::setReverseGNSS_InfoShort(const P_Data &d, P_GNSS_InfoShort &out) const
{
    out.timeStatus = d.gnssTimeStatus;
    out.flags = d.gnssInfoFlags;
}

void PData::setReverseGNSS_Info(const P_Data &d, P_GNSS_Info &out) const
{
    setReverseGNSS_InfoShort(d, out.info);
    out.satellites = d.gnssSolnSVs;
    // Two latencies share one word, position in the low byte and velocity in the high byte. With 3
    // and 2 the word is 0x0203, or 515.
    out.latency = quint16(d.gnssLatencyPos | (quint16(d.gnssLatencyVel) << 8));
}

void PData::setReverseGNSS_Angles(const P_Data &d, P_GNSS_Angles &out) const
{
    out.posType = quint8(d.gnssAnglesPosType & 0xFFu);
    out.heading = enc<quint16>(d.gnssHeading, 100);
    // The pitch and both deviations are written from the stored words, whereas the heading is
    // encoded from degrees. To change the pitch in the payload, gnssPitchWord has to be changed.
    out.pitch = qint16(d.gnssPitchWord);
    out.headingStd = d.gnssHeadingStdWord;
    out.pitchStd = d.gnssPitchStdWord;
}

void PData::setReverseBaroCodes(const P_Data &d, P_BaroCodes &out) const
{
    out.up = d.baroUP;
    out.ut = d.baroUT;
}

void PData::setReverseBarometric(const P_Data &d, P_Barometric &out) const
{
    // The pressure unit step depends on the parameters: hundredths with wave data, otherwise one
    // count per two units. Without it, 101325 gives 50662.5 and is stored as 50663; with the
    // factor of 100 a quint16 would end at 655.35. A null m_param is treated as no wave data.
    const bool wave = m_param && m_param->hasWaveData();
    out.pressure = enc<quint16>(d.baroPressure, wave ? 100.0L : 0.5L);
    out.height = enc<qint32>(d.baroHeight, 100);
}

void PData::setReverseHeave(const P_Data &d, P_Heave &out, int flag) const
{
    // Two independent choices are made here. flag decides whether heave takes a fixed factor or
    // getHBarModeScale(); the high-resolution setting decides which fixed factor, and on its own
    // sets the surge and sway scale. With flag 1 and the setting on, a heave of 1.2345 becomes
    // 12345 and a surge of 1.234 becomes 1234. A null m_param counts as off.
    const bool hss = m_param && m_param->isHssResEnabled();
    const double h = flag == 1 ? (hss ? 1e4 : 1e2) : getHBarModeScale();
    const double s = hss ? 1000.0 : 100.0;
    out.heave = enc<qint32>(d.heave, h);
    // In thousandths a qint16 reaches 32.767, in hundredths 327.67, so turning on the finer step
    // shortens the range of surge and sway tenfold.
    out.surge = enc<qint16>(d.surge, s);
    out.sway = enc<qint16>(d.sway, s);
    out.heaveVelocity = enc<qint16>(d.heaveVelocity, 100);
    out.surgeVelocity = enc<qint16>(d.surgeVelocity, 100);
    out.swayVelocity = enc<qint16>(d.swayVelocity, 100);
}

void PData::setReverseSentenceHeight(const P_Data &d, P_SentenceHeight &out) const
{
    // heightOrHeave is one field for either quantity, and the scale follows the parameters, not a
    // flag as in the position blocks.
    out.height = enc<qint32>(d.heightOrHeave, getHBarModeScale());
    out.b = d.sentenceB;
}

void PData::setReverseNmeaPlData(const P_Data &d, P_NMEA_PL &out) const
{
    encAngles(d, out.angles);
    encSentenceStatus(d, out);
}

// ---- Aiding blocks -------------------------------------------------------------------------

void PData::setReverseOdometer(const P_Data &d, P_Odometer &out) const
{
    out.odometer = enc<qint32>(d.odometer, 1000);
}

void PData::setReverseAirSpeed(const P_Data &d, P_AirSpeed &out) const
{
    out.airSpeed = enc<qint16>(d.airSpeed, 100);
}

void PData::setReverseWind(const P_Data &d, P_Wind &out) const
{
    out.north = enc<qint16>(d.windNorth, 100);
    out.east = enc<qint16>(d.windEast, 100);
    // The wind components carry a sign, but their deviations cannot be negative, so they use the
    // full unsigned range up to 655.35.
    out.northStd = enc<quint16>(d.windNorthStd, 100);
    out.eastStd = enc<quint16>(d.windEastStd, 100);
}

void PData::setReverseExternalPosition(const P_Data &d, P_ExternalPosition &out) const
{
    out.latitude = enc<qint32>(d.extLat, 1e7L);
    out.longitude = enc<qint32>(d.extLon, 1e7L);
    // The external altitude counts thousandths, unlike the hundredths of P_Position, so the two
    // position blocks cannot share an encoder although their latitude and longitude words agree.
    out.altitude = enc<qint32>(d.extAlt, 1000);
    out.latitudeStd = enc<quint16>(d.extLatStd, 100);
    out.longitudeStd = enc<quint16>(d.extLonStd, 100);
    out.altitudeStd = enc<quint16>(d.extAltStd, 100);
    // The latency is in thousandths and so tops out at 65.535, while the deviations above it are
    // in hundredths.
    out.latency = enc<quint16>(d.extPosLatency, 1000);
}

void PData::setReverseDopplerPosition(const P_Data &d, P_DopplerPosition &out) const
{
    out.latitude = enc<qint32>(d.locLat, 1e7L);
    out.longitude = enc<qint32>(d.locLon, 1e7L);
    out.altitude = enc<qint32>(d.locAlt, 1000);
    out.shift = enc<qint16>(d.dopplerShift, 100);
    out.shiftStd = enc<quint16>(d.dopplerShiftStd, 100);
}

void PData::setReverseAidingData(const P_Data &d, P_AidingData &out) const
{
    // The five parts are independent and write separate members, so their order does not matter.
    // newAidingData is copied as it stands and is not derived from which values are present.
    setReverseOdometer(d, out.odometer);
    setReverseAirSpeed(d, out.airSpeed);
    setReverseWind(d, out.wind);
    setReverseExternalPosition(d, out.externalPosition);
    setReverseDopplerPosition(d, out.dopplerPosition);
    out.newAidingData = d.newAidingData;
}

// ---- Sentence records and fragments --------------------------------------------------------

void PData::setReverseTSS1Data(const P_Data &d, P_TSS1_PL &out)
{
    // One count is 0.0383, so 1.0 gives 26.1 and is stored as 26. The byte is unsigned: the
    // largest value it can carry is 255 counts, about 9.77.
    out.horizontalAcc = encDiv<quint8>(d.horizontalAcc, 0.0383L);
    // The decoder reads the vertical word as signed; its bits go back unchanged.
    out.verticalAcc = quint16(encDiv<qint16>(d.verticalAcc, 0.000625L));
    // The heave of this record counts centimetres as received: copied, truncated toward zero.
    out.heave = truncLongToField<qint16>(d.heave);
    out.roll = enc<qint16>(d.roll, 100);
    out.pitch = enc<qint16>(d.pitch, 100);
}

void PData::setReverseHEHDT_Data(const P_Data &d, P_HEHDT_PL &out)
{
    out.heading = enc<quint16>(d.heading, 100);
}

void PData::setReverseTSS1HEHDT_Data(const P_Data &d, P_TSS1_HEHDT_PL &out)
{
    // Roll, pitch and heave come from the TSS1 part and the heading from the other, so together
    // they cover the fields of both lines without overlap.
    setReverseTSS1Data(d, out.tss1);
    setReverseHEHDT_Data(d, out.hehdt);
}

void PData::setReverseTrueHeading(const P_Data &d, P_TrueHeading &out)
{
    out.heading = enc<quint16>(d.heading, 100);
}

void PData::setReverseMagneticHeading(const P_Data &d, P_MagneticHeading &out)
{
    out.heading = enc<quint16>(d.magneticHeading, 100);
}

void PData::setReverseGPHDT_Data(const P_Data &d, P_GPHDT_PL &out)
{
    // The record is accepted as a P_TrueHeading directly, so the factor and type of the heading
    // live in one place for the sentences that carry it.
    setReverseTrueHeading(d, out);
}

void PData::setReverseGPHDM_Data(const P_Data &d, P_GPHDM_PL &out)
{
    setReverseMagneticHeading(d, out);
}

void PData::setReverseGroundSpeedInKnotsKph(const P_Data &d, P_SpeedInKnotsKph &out)
{
    // Knots and kph are encoded from separate decoded fields and neither is computed from the
    // other. Whoever changes one speed in the record must change its partner too.
    out.knots = enc<qint32>(d.groundSpeedKnots, 100);
    out.kph = enc<qint32>(d.groundSpeedKph, 100);
}

void PData::setReverseWaterSpeedInKnotsKph(const P_Data &d, P_SpeedInKnotsKph &out)
{
    out.knots = enc<qint32>(d.waterSpeedKnots, 100);
    out.kph = enc<qint32>(d.waterSpeedKph, 100);
}

void PData::setReverseLT_WaterSpeed(const P_Data &d, P_LT_Speed &out)
{
    out.longitudinal = enc<qint32>(d.waterSpeedLong, 100);
    out.transverse = enc<qint32>(d.waterSpeedTrans, 100);
}

void PData::setReverseLT_GroundSpeed(const P_Data &d, P_LT_Speed &out)
{
    out.longitudinal = enc<qint32>(d.groundSpeedLong, 100);
    out.transverse = enc<qint32>(d.groundSpeedTrans, 100);
}

void PData::setReverseGPVTG_Data(const P_Data &d, P_GPVTG_PL &out)
{
    // The true track is taken from d.heading and the magnetic one from d.magneticHeading, the same
    // fields the heading sentences use. The decoded record has no separate track for this
    // sentence.
    setReverseTrueHeading(d, out.trueTrack);
    setReverseMagneticHeading(d, out.magneticTrack);
    setReverseGroundSpeedInKnotsKph(d, out.groundSpeed);
}

void PData::setReverseGPVBW_Data(const P_Data &d, P_GPVBW_PL &out)
{
    setReverseLT_WaterSpeed(d, out.water);
    setReverseLT_GroundSpeed(d, out.ground);
}

void PData::setReverseGPVHW_Data(const P_Data &d, P_GPVHW_PL &out)
{
    setReverseTrueHeading(d, out.trueHeading);
    setReverseMagneticHeading(d, out.magneticHeading);
    setReverseWaterSpeedInKnotsKph(d, out.waterSpeed);
}

void PData::setReverseSeatexData(const P_Data &d, P_Seatex_019_PL &out)
{
    encSeatexAttitude(d, out);
}

void PData::setReverseSeatexCombinedData(const P_Data &d, P_SeatexCombined_PL &out)
{
    encSeatexAttitude(d, out);
    // The heading sentences, gpvtg and gpvhw draw on the same d.heading and d.magneticHeading, so
    // a rebuilt record has equal headings in those parts, whatever the received parts held.
    setReverseTrueHeading(d, out.gphdt);
    setReverseMagneticHeading(d, out.gphdm);
    setReverseGPVTG_Data(d, out.gpvtg);
    setReverseGPVBW_Data(d, out.gpvbw);
    setReverseGPVHW_Data(d, out.gpvhw);
}

// ---- AHRS and IMU records -------------------------------------------------------------------

void PData::setReverseIMU_ADC_Data(const P_Data &d, P_IMU_ADC_DataPl &out)
{
    encRawSensors(d, out);
    out.baroUP = d.baroUP;
    out.baroUT = d.baroUT;
    out.shock = d.shock;
    setReverse_USW_Vdd_Utermo(d, out.status);
}

void PData::setReverseIMUClbData(const P_Data &d, P_IMUClbDataPl &out)
{
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    encGyroAccMag(d, out, a, b, c);
    // The pressure factor is fixed at 0.5 here. Calling setReverseBarometric instead would bring
    // in its wave-data scale and change the word for some parameters.
    out.pressure = enc<quint16>(d.baroPressure, 0.5L);
    out.shock = d.shock;
    out.shot = d.shot;
    setReverse_USW_Vinp_Temper(d, out.status);
}

void PData::setReverseIMU_GA_Data(const P_Data &d, P_IMU_GA_DataPl &out)
{
    // This record takes the fixed high-resolution factors and has no magnetometer, so it does not
    // depend on the scale parameters.
    encGyroAcc(d, out, 100000, 1000000);
    out.shock = d.shock;
    setReverse_USW_Vinp_Temper(d, out.status);
}

void PData::setReverseIMU_Orientation_Data(const P_Data &d, P_IMU_OrientationPL &out)
{
    setReverseOrientationAngles(d, out.angles);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    encGyroAccMag(d, out, a, b, c);
    out.timeStamp = d.imuTimeStamp;
    setReverse_USW_Vinp_Temper(d, out.status);
}

void PData::setReverseIMU_NMEA_Data(const P_Data &d, P_IMU_NMEA_PL &out)
{
    encGyroAcc(d, out, 100, 10000);
    for (int i = 0; i < 3; ++i)
        out.mag[i] = truncLongToField<qint32>(d.mag[i]);
    // Pressure and the magnetometer values above are truncated, not scaled or rounded: 12.9 is
    // stored as 12, where enc with factor 1 would give 13.
    out.pressure = truncLongToField<qint32>(d.baroPressure);
    out.timeStamp = d.timeStamp;
    encSentenceStatus(d, out);
}

void PData::setReverseQuaternionOfOrientationData(const P_Data &d, P_QuaternionOfOrientationPl &out)
{
    setReverseOrientationAngles(d, out.angles);
    for (int i = 0; i < 4; ++i)
        out.quaternion[i] = enc<qint16>(d.quaternion[i], 10000);
    out.shock = d.shock;
    out.shot = d.shot;
    setReverse_USW_Vinp_Temper(d, out.status);
}

// ---- TELV navigation records --------------------------------------------------------------

void PData::setReverseTELVSensorsOutputData(const P_Data &d, P_TELV_SensorsOutputDataPL &out)
{
    setReverseFullOutputData(d, out.full);
    setReverseGNSS_Position(d, out.gnssPosition);
    setReverseGNSS_PositionRMS(d, out.gnssPositionRms);
    setReverseGNSS_Velocity(d, out.gnssVelocity);
    out.gnssTimeMs = d.gnssTimeMs;
    out.gnssTimeStatus = d.gnssTimeStatus;
    out.gnssSolStatus = d.gnssSolStatus;
    out.gnssPosType = d.gnssPosType;
    out.gnssSVs = d.gnssSVs;
    out.gnssSolnSVs = d.gnssSolnSVs;
    out.gnssL1SVs = d.gnssL1SVs;
    out.gnssMulti = d.gnssMulti;
    out.gnssExtSol = d.gnssExtSol;
    out.gnssGalBei = d.gnssGalBei;
    out.gnssGpsGlo = d.gnssGpsGlo;
    // The latency word is packed as in setReverseGNSS_Info, but this record keeps its GNSS status
    // fields as members of its own. A change to the packing has to be made in both places.
    out.latency = quint16(d.gnssLatencyPos | (quint16(d.gnssLatencyVel) << 8));
    out.baroUP = d.baroUP;
    out.baroUT = d.baroUT;
    out.newGps = d.newGps;
}

void PData::setReverseTELVFullOutputData(const P_Data &d, P_TELV_FullOutputDataPL &out)
{
    // This call must come first, since it writes d.shot into the word that the declination then
    // replaces. The declination keeps its sign through the qint16 step: -5.25 becomes -525, stored
    // as 65011.
    setReverseFullOutputData(d, out.full);
    // The shot word of this record carries the magnetic declination, signed, x100.
    out.full.shot = quint16(enc<qint16>(d.magDeclination, 100));
    setReversePositionVelocities(d, out.positionVelocities, 0);
    setReverseGNSS_Solution(d, out.gnssSolution);
    out.gnssTimeMs = d.gnssTimeMs;
    setReverseGNSS_Info(d, out.gnssInfo);
    out.baroUP = d.baroUP;
    out.baroUT = d.baroUT;
    out.newGps = d.newGps;
}

void PData::setReverseTELVMinOutputData(const P_Data &d, P_TELV_MinOutputDataPL &out)
{
    setReverseOrientationAngles(d, out.angles);
    setReverse_USW_Vinp_Temper(d, out.status);
    setReversePositionVelocities(d, out.positionVelocities, 0);
    out.gnssTimeMs = d.gnssTimeMs;
    out.gnssTimeStatus = d.gnssTimeStatus;
    out.gnssSVs = d.gnssSolnSVs;
}

void PData::setReverseTELVOPVTOutputData(const P_Data &d, P_TELV_OPVTOutputDataPL &out)
{
    setReverseTELVOrientSensorsOutputData(d, out.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    // Flag 1 makes the height follow getHBarModeScale(), unlike the full and minimal records
    // above, which pass 0 and store hundredths.
    setReversePositionVelocities(d, out.positionVelocities, 1);
    setReverseGNSS_Solution(d, out.gnssSolution);
    setReverseGnssBlocks<GnssPlain>(d, out);
}

void PData::setReverseTELVOPVT2AOutputData(const P_Data &d, P_TELV_OPVT2AOutputDataPL &out)
{
    setReverseTELVOrientSensorsOutputData(d, out.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    setReversePositionVelocities(d, out.positionVelocities, 1);
    setReverseGNSS_Solution(d, out.gnssSolution);
    setReverseGnssBlocks<GnssWithAngles>(d, out);
}

void PData::setReverseTELVOPVT2AWOutputData(const P_Data &d, P_TELV_OPVT2AWOutputDataPL &out)
{
    setReverseTELVOrientSensorsOutputData(d, out.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    setReversePositionVelocities(d, out.positionVelocities, 1);
    setReverseGNSS_Solution(d, out.gnssSolution);
    setReverseGnssBlocks<GnssWithWeek | GnssWithAngles>(d, out);
}

void PData::setReverseTELVQPVTOutputData(const P_Data &d, P_TELV_QPVTOutputDataPL &out)
{
    setReverseQuaternionAngles(d, out.quaternion);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    // With a quaternion in place of the angles, this record has no orientSensors block, so the
    // sensors and status are written straight into the payload.
    encSensorsAndStatus<false>(*this, d, out, a, b, c);
    setReversePositionVelocities(d, out.positionVelocities, 1);
    setReverseGNSS_Solution(d, out.gnssSolution);
    setReverseGnssBlocks<GnssPlain>(d, out);
}

void PData::setReverseTELVOPVT2AHROutputData(const P_Data &d, P_TELV_OPVT2AHROutputDataPL &out)
{
    setReverseTELVOrientSensorsHROutputData(d, out.orientSensors, 100000, 1000000, magDataScale());
    setReversePositionVelocitiesHR(d, out.positionVelocities, 0);
    setReverseGNSS_SolutionHR(d, out.gnssSolution);
    setReverseGnssBlocks<GnssWithAngles>(d, out);
}

void PData::setReverseTELVOPVTHSSOutputData(const P_Data &d, P_TELV_OPVTHSSOutputDataPL &out)
{
    setReverseTELVOrientSensorsHROutputData(d, out.orientSensors, 100000, 1000000, magDataScale());
    setReversePositionVelocitiesHR(d, out.positionVelocities, 0);
    // Flag 1 gives heave its fixed factor, 1e4 or 1e2 by the high-resolution setting; the records
    // further down that pass 0 use getHBarModeScale().
    setReverseHeave(d, out.heave, 1);
    setReverseGNSS_SolutionHR(d, out.gnssSolution);
    setReverseGnssBlocks<GnssWithWeek | GnssWithAngles>(d, out);
}

void PData::setReverseTELVOPVTHSSHROutputData(const P_Data &d, P_TELV_OPVTHSSHROutputDataPL &out)
{
    // The attitude is what sets this record apart from the one before it: thousandths in 32-bit
    // words in place of hundredths. The remaining blocks are encoded by the same calls.
    setReverseTELVOrientHRSensorsHROutputData(d, out.orientSensors, 100000, 1000000, magDataScale());
    setReversePositionVelocitiesHR(d, out.positionVelocities, 0);
    setReverseHeave(d, out.heave, 1);
    setReverseGNSS_SolutionHR(d, out.gnssSolution);
    setReverseGnssBlocks<GnssWithWeek | GnssWithAngles>(d, out);
}

void PData::setReverseTELVOPVTADOutputData(const P_Data &d, P_TELV_OPVTADOutputDataPL &out)
{
    setReverseTELVOrientSensorsHROutputData(d, out.orientSensors, 100000, 1000000, magDataScale());
    setReversePositionVelocitiesHR(d, out.positionVelocities, 0);
    setReverseGNSS_SolutionHR(d, out.gnssSolution);
    // The GNSS tail is written out by hand because the angle values are members of the record
    // itself and come without the two deviation words of P_GNSS_Angles.
    out.gnssTimeMs = d.gnssTimeMs;
    setReverseGNSS_Info(d, out.gnssInfo);
    out.gnssAnglesPosType = quint8(d.gnssAnglesPosType & 0xFFu);
    out.gnssHeading = enc<quint16>(d.gnssHeading, 100);
    out.gnssPitchWord = d.gnssPitchWord;
    setReverseBarometric(d, out.barometric);
    out.newGps = d.newGps;
    setReverseAidingData(d, out.aiding);
}

void PData::setReverseTELVNmeaData(const P_Data &d, P_TELV_NMEA_PL &out)
{
    // Latitude and longitude are the first two words of a position block with flag 0.
    P_Position position;
    // The local block also receives a height in hundredths, which is dropped. The height of the
    // sentence comes from setReverseSentenceHeight with its own field and scale.
    setReversePosition(d, position, 0);
    out.latitude = position.latitude;
    out.longitude = position.longitude;
    setReverseSentenceHeight(d, out.sentenceHeight);
    setReverseNmeaPlData(d, out.nmea);
    out.timeStamp = d.timeStamp;
}

void PData::setReverseINSSensorsNMEAData(const P_Data &d, P_INS_Sensors_NMEA_PL &out)
{
    setReverseTELVNmeaData(d, out.telv);
    // The factors 100 and 10000 are the ones parseINSSensorsNMEAData applies to the text, so a
    // record built here and one parsed from the sentence use the same counts.
    encGyroAcc(d, out, 100, 10000);
}

// ---- Tessary records ----------------------------------------------------------------------

void PData::setReverseTessary_NMEA_Data(const P_Data &d, P_Tessary_NMEA_PL &out)
{
    setReverseSentenceHeight(d, out.sentenceHeight);
    setReverseNmeaPlData(d, out.nmea);
}

void PData::setReverseTessaryFullOutputData(const P_Data &d, P_Tessary_FullOutputDataPL &out)
{
    setReverseFullOutputData(d, out.full);
    // Flag 0 ties the heave to getHBarModeScale(). Surge and sway still follow the high-resolution
    // setting, which flag does not affect.
    setReverseHeave(d, out.heave, 0);
    out.baroUP = d.baroUP;
    out.baroUT = d.baroUT;
}

void PData::setReverseTessaryQuaterOutputData(const P_Data &d, P_Tessary_QuaterOutputDataPL &out)
{
    setReverseQuaternionAngles(d, out.quaternion);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    // This quaternion record carries shock and shot, hence true, where the TELV quaternion record
    // passes false.
    encSensorsAndStatus<true>(*this, d, out, a, b, c);
    setReverseHeave(d, out.heave, 0);
    setReverseBarometric(d, out.barometric);
}

void PData::setReverseTessaryCalibrOutputData(const P_Data &d, P_Tessary_CalibrOutputDataPL &out)
{
    setReverseOrientSensorsOutputCData(d, out.orientSensors);
    setReverseHeave(d, out.heave, 0);
    setReverseBarometric(d, out.barometric);
}

void PData::setReverseTessaryCalibrHROutputData(const P_Data &d, P_Tessary_CalibrHROutputDataPL &out)
{
    setReverseOrientHRSensorsHROutputCData(d, out.orientSensors);
    setReverseHeave(d, out.heave, 0);
    setReverseBarometric(d, out.barometric);
}

void PData::setReverseTessaryMinOutputData(const P_Data &d, P_Tessary_MinOutputDataPL &out)
{
    setReverseOrientationAngles(d, out.angles);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    encGyroAccMag(d, out, a, b, c);
    // The height uses the same source field and scale as setReverseSentenceHeight, but stands
    // alone, without the class byte.
    out.height = enc<qint32>(d.heightOrHeave, getHBarModeScale());
    setReverse_USW_Vinp_Temper(d, out.status);
}
