// Decoding slots of the TELV navigation payloads: the INS devices with a GNSS receiver. Most
// of each payload is a sequence of the shared blocks at fixed offsets; what is left are the
// few fields a payload carries on its own and the steps every navigation slot ends with.

#include "decoding/pdata.h"

#include "decoding/blockdecoders.h"

#include "params/paramfields.h"
#include "params/pparam.h"

namespace {

// The GNSS information block of the payloads that carry its bytes apart: no latency word.
P_GNSS_Info gnssInfo(quint8 timeStatus, quint8 flags, quint8 satellites)
{
    P_GNSS_Info info;
    info.info.timeStatus = timeStatus;
    info.info.flags = flags;
    info.satellites = satellites;
    // The explicit 0 gives setGNSS_Info a defined latency. The short, raw-IMU and extended-GNSS
    // slots all build their block through this helper.
    info.latency = 0;
    return info;
}

// The bytes after the shared part of the two extended-GNSS payloads, from the velocity latency on.
template <typename Payload>
void setGnssExtLatencies(P_Data &d, const Payload &pl)
{
    // The words are stored as received, without scaling. This is a template because the two
    // payloads are separate types that share only these member names.
    d.velocityLatency = pl.velocityLatency;
    d.latencyPosTime = pl.latencyPosTime;
    d.latencyVelTime = pl.latencyVelTime;
    d.gnssExtNewGps = pl.gnssExtNewGps;
    d.newGps = pl.newGps;
}

} // namespace

// Blocks is a set of flag bits chosen by the slot at compile time. The definition sits in this
// source file, so a slot in another source file cannot instantiate it from the header alone.
template <int Blocks, typename Payload>
void PData::setGnssBlocks(const Payload &pl)
{
    currentData.gnssTimeMs = pl.gnssTimeMs;
    // The discarded branch of an if constexpr is not instantiated, so a payload type needs a
    // gpsWeek member only when its slot sets the flag. With a plain if, each payload passed here
    // would need one. The same holds for gnssAngles below.
    if constexpr ((Blocks & GnssWithWeek) != 0)
        currentData.gpsWeek = pl.gpsWeek;
    setGNSS_Info(pl.gnssInfo);
    if constexpr ((Blocks & GnssWithAngles) != 0)
        setGNSS_Angles(pl.gnssAngles);
    setBarometric(pl.barometric);
    currentData.newGps = pl.newGps;
}

// The raw GNSS fields are stored first because the closing steps take no payload: they can work
// only on what currentData holds by then. Moved up, they would use values of the previous package.
void PData::setTELVSensorsOutputData(const P_TELV_SensorsOutputDataPL &pl)
{
    setFullOutputData(pl.full);
    P_Data &d = currentData;
    // A latitude word of 557512345 becomes 55.7512345 degrees. The floating-point divisor matters,
    // since an integer one would cut off the fraction.
    d.gnssLat = pl.gnssPosition.latitude / 1e7;
    d.gnssLon = pl.gnssPosition.longitude / 1e7;
    d.gnssHeight = pl.gnssPosition.height / 100.0;
    // The error words count thousandths while the height above counts hundredths: 25 here is
    // 0.025, but a height word of 25 is 0.25.
    d.gnssLatRms = pl.gnssPositionRms.latRms / 1000.0;
    d.gnssLonRms = pl.gnssPositionRms.lonRms / 1000.0;
    d.gnssHeightRms = pl.gnssPositionRms.heightRms / 1000.0;
    d.gnssHorSpeed = pl.gnssVelocity.horSpeed / 100.0;
    d.gnssTrack = pl.gnssVelocity.track / 100.0;
    d.gnssVertSpeed = pl.gnssVelocity.vertSpeed / 100.0;
    d.gnssTimeMs = pl.gnssTimeMs;
    d.gnssTimeStatus = pl.gnssTimeStatus;
    d.gnssSolStatus = pl.gnssSolStatus;
    d.gnssPosType = pl.gnssPosType;
    d.gnssSVs = pl.gnssSVs;
    d.gnssSolnSVs = pl.gnssSolnSVs;
    d.gnssL1SVs = pl.gnssL1SVs;
    d.gnssMulti = pl.gnssMulti;
    d.gnssExtSol = pl.gnssExtSol;
    d.gnssGalBei = pl.gnssGalBei;
    d.gnssGpsGlo = pl.gnssGpsGlo;
    // One word carries both latencies, position in the low byte and velocity in the high byte:
    // 0x0502 gives 2 for the position and 5 for the velocity.
    d.gnssLatencyPos = quint8(pl.latency & 0xFF);
    d.gnssLatencyVel = quint8(pl.latency >> 8);
    d.baroUP = pl.baroUP;
    d.baroUT = pl.baroUT;
    d.newGps = pl.newGps;
    makeGnssSolutionClass(pl.gnssPosType, pl.gnssExtSol, d.gnssSolutionClass);
    // A reference already taken stays as it is, so the origin does not move with each package.
    // This has to come before updateLocalOffsets, which needs the origin.
    if (!referencePositionTaken)
        takeReferencePosition();
    // Without satellites the GNSS height means nothing; the configured altitude stands in.
    const double height = d.gnssSolnSVs != 0 ? d.gnssHeight
                                             : double(m_param ? m_param->f32(ParamOffset::Altitude) : 0.0f);
    // The choice above looks at the satellites used in the solution, not at those in gnssSVs: 12
    // in gnssSVs and 0 in gnssSolnSVs still select the configured altitude. Without a parameter
    // set that altitude is 0.
    takeReferencePressureOnce(height);
    updateLocalOffsets();
    updateGnssVelocity();
    updateAltimeter(false);
}

// The declination needs the cast to a signed word before the division: a shot word of 65036
// becomes -500 and then -5.0, where the unsigned value would give 650.36.
void PData::setTELVFullOutputData(const P_TELV_FullOutputDataPL &pl)
{
    setFullOutputData(pl.full);
    // The block's shot word doubles as the magnetic declination, signed, x100.
    currentData.magDeclination = qint16(pl.full.shot) / 100.0;
    setPositionVelocities(pl.positionVelocities, 0);
    setGNSS_Solution(pl.gnssSolution);
    currentData.gnssTimeMs = pl.gnssTimeMs;
    setGNSS_Info(pl.gnssInfo);
    currentData.baroUP = pl.baroUP;
    currentData.baroUT = pl.baroUT;
    currentData.newGps = pl.newGps;
    if (!referencePositionTaken)
        takeReferencePosition();
    // refHeight is read only after the reference position step, so the first package uses the
    // reference just taken and not the value from before it.
    takeReferencePressureOnce(currentData.refHeight);
    updateLocalOffsets();
    updateGnssVelocity();
    updateAltimeter(false);
}

// The sensor scales are asked for on each package, so a changed device setting takes effect with
// the next one. The two update steps come last because they work on the position and GNSS values
// stored above.
void PData::setTELVOPVTOutputData(const P_TELV_OPVTOutputDataPL &pl)
{
    setTELVOrientSensorsOutputData(pl.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    setPositionVelocities(pl.positionVelocities, 1);
    setGNSS_Solution(pl.gnssSolution);
    setGnssBlocks<GnssPlain>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

void PData::setTELVMinOutputData(const P_TELV_MinOutputDataPL &pl)
{
    // The count goes up before expireFireValues runs, as the life of a fire value is measured in
    // packages.
    ++currentData.packetCount;
    setOrientationAngles(pl.angles);
    set_USW_Vinp_Temper(pl.status);
    expireFireValues();
    setPositionVelocities(pl.positionVelocities, 0);
    currentData.gnssTimeMs = pl.gnssTimeMs;
    currentData.gnssTimeStatus = pl.gnssTimeStatus;
    currentData.gnssSolutionClass = pl.gnssTimeStatus;
    currentData.gnssSVs = pl.gnssSVs;
    // The payload has a single satellite count, so it fills both fields. Otherwise gnssSolnSVs
    // would keep a number from some earlier package.
    currentData.gnssSolnSVs = pl.gnssSVs;
    updateLocalPosition();
}

// The orientation arrives as a quaternion here, not as angles. The sensor and status words lie
// directly in this payload, which is why the whole payload goes to decodeSensorsAndStatus instead
// of a nested block.
void PData::setTELVQPVTOutputData(const P_TELV_QPVTOutputDataPL &pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setQuaternionBlock(pl.quaternion);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    decodeSensorsAndStatus<false>(*this, pl, a, b, c);
    setPositionVelocities(pl.positionVelocities, 1);
    setGNSS_Solution(pl.gnssSolution);
    setGnssBlocks<GnssPlain>(pl);
    updateLocalPosition();
    updateGnssVelocity();
    expireFireValues();
}

void PData::setTELVOPVT2AOutputData(const P_TELV_OPVT2AOutputDataPL &pl)
{
    setTELVOrientSensorsOutputData(pl.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    setPositionVelocities(pl.positionVelocities, 1);
    setGNSS_Solution(pl.gnssSolution);
    setGnssBlocks<GnssWithAngles>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

void PData::setTELVOPVT2AWOutputData(const P_TELV_OPVT2AWOutputDataPL &pl)
{
    setTELVOrientSensorsOutputData(pl.orientSensors, gyroDataScale(), accelDataScale(), magDataScale());
    setPositionVelocities(pl.positionVelocities, 1);
    setGNSS_Solution(pl.gnssSolution);
    // The flags are bits, so joining them with | makes both tests in setGnssBlocks true: the week
    // is stored before the information block and the angles after it.
    setGnssBlocks<GnssWithWeek | GnssWithAngles>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

void PData::setTELVOPVT2AHROutputData(const P_TELV_OPVT2AHROutputDataPL &pl)
{
    // The high-resolution gyro and accelerometer words have fixed scales, so gyroDataScale and
    // accelDataScale are not used. The magnetometer scale still comes from the device.
    setTELVOrientSensorsHROutputData(pl.orientSensors, 100000, 1000000, magDataScale());
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    setGNSS_SolutionHR(pl.gnssSolution);
    setGnssBlocks<GnssWithAngles>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

void PData::setTELVOPVTHSSOutputData(const P_TELV_OPVTHSSOutputDataPL &pl)
{
    setTELVOrientSensorsHROutputData(pl.orientSensors, 100000, 1000000, magDataScale());
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    setHeave(pl.heave, 1);
    setGNSS_SolutionHR(pl.gnssSolution);
    setGnssBlocks<GnssWithWeek | GnssWithAngles>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

// The steps match setTELVOPVTHSSOutputData except for the first call, which also reads the angles
// in high resolution. A change to the common steps usually belongs in both slots.
void PData::setTELVOPVTHSSHROutputData(const P_TELV_OPVTHSSHROutputDataPL &pl)
{
    setTELVOrientHRSensorsHROutputData(pl.orientSensors, 100000, 1000000, magDataScale());
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    setHeave(pl.heave, 1);
    setGNSS_SolutionHR(pl.gnssSolution);
    setGnssBlocks<GnssWithWeek | GnssWithAngles>(pl);
    updateLocalPosition();
    updateGnssVelocity();
}

// The GNSS fields are stored one by one because this payload has single angle fields in place of
// the block that setGNSS_Angles reads.
void PData::setTELVOPVTADOutputData(const P_TELV_OPVTADOutputDataPL &pl)
{
    setTELVOrientSensorsHROutputData(pl.orientSensors, 100000, 1000000, magDataScale());
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    setGNSS_SolutionHR(pl.gnssSolution);
    currentData.gnssTimeMs = pl.gnssTimeMs;
    setGNSS_Info(pl.gnssInfo);
    currentData.gnssAnglesPosType = pl.gnssAnglesPosType;
    currentData.gnssHeading = pl.gnssHeading / 100.0;
    // The pitch word is kept as received, without the division by 100 that the heading gets: a
    // heading word of 27050 is stored as 270.5.
    currentData.gnssPitchWord = pl.gnssPitchWord;
    setBarometric(pl.barometric);
    currentData.newGps = pl.newGps;
    setAidingData(pl.aiding);
    updateLocalPosition();
    updateGnssVelocity();
}

void PData::setTELVOPVTShortOutputData(const P_TELV_OPVT_ShortPL &pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setOrientationAngles(pl.angles);
    const double a = gyroDataScale(), b = accelDataScale();
    decodeGyroAcc(d, pl, a, b);
    setUSW(pl.usw);
    setSlowSlotsComplete();
    // This takes no arguments and works on the stored sensor values, so it must follow
    // decodeGyroAcc. Before it, the angles would come from the previous package's accelerations.
    calcMagAccAngles();
    setPositionVelocities(pl.positionVelocities, 1);
    d.gnssLat = pl.gnssLat / 1e7;
    d.gnssLon = pl.gnssLon / 1e7;
    d.gnssHeight = pl.gnssHeight / 100.0;
    // The short payload has no time status, so 0 is passed for it. No GNSS velocity is decoded
    // either, and updateGnssVelocity is not called.
    setGNSS_Info(gnssInfo(0, pl.gnssFlags, pl.gnssSatellites));
    updateLocalPosition();
    expireFireValues();
}

void PData::setTELVOPVTRawIMUOutputData(const P_TELV_OPVT_Raw_IMU_PL &pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    // Nanosecond words, unsigned: a word with its top bit set is a late time, not a negative one.
    d.gpsTime = double(pl.gpsTime) / 1e9;
    // A double holds 53 significant bits, so words above 2^53, about 104 days in nanoseconds, are
    // rounded. Near 1.4e18 neighbouring values are 256 ns apart.
    d.gpsImuTime = double(pl.gpsImuTime) / 1e9;
    decodeAnglesHR(d, pl);
    decodeGyroAcc(d, pl, 10000.0, 10000.0);
    setUSW(pl.usw);
    setSlowSlotsComplete();
    calcMagAccAngles();
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    setGNSS_Info(gnssInfo(pl.gnssTimeStatus, pl.gnssFlags, pl.gnssSatellites));
    d.newGps = pl.newGps;
    updateLocalPosition();
    expireFireValues();
}

// The part the two extended-GNSS payloads share; their velocity triple at 133 differs.
void PData::setGNSSextCommon(const P_TELV_OPVT_GNSSextCommon &c)
{
    // This part counts the package but leaves the fire values, the local position and the gnssVel
    // triple to its two callers, which must finish those steps after it.
    P_Data &d = currentData;
    ++d.packetCount;
    d.tow = c.tow / 1000.0;
    d.heading = c.heading / 1000000.0;
    d.pitch = c.pitch / 1000000.0;
    d.roll = c.roll / 1000000.0;
    // This call has to come before the three velocity lines below. They replace the velocities it
    // stores with the scale of this payload, so a word of 1500000 ends up as 1.5 m/s.
    setPositionVelocitiesHR(c.positionVelocities, 1);
    // The block's velocity words count micrometres per second here, not centimetres.
    d.velEast = c.positionVelocities.velEast / 1000000.0;
    d.velNorth = c.positionVelocities.velNorth / 1000000.0;
    d.velUp = c.positionVelocities.velUp / 1000000.0;
    decodeGyroAccMag(d, c, 1000000.0, 1000000.0, 10.0);
    // The modulus is derived from the magnetometer values, so it follows their decoding directly.
    updateMagModulus();
    // One count stands for two of the stored units: 50662 becomes 101324.
    d.baroPressure = c.pressure * 2.0;
    d.temperature = c.temperature / 100.0;
    setSlowSlotsComplete();
    setUSW(c.usw);
    calcMagAccAngles();
    d.gnssEcefPosType = c.gnssEcefPosType;
    for (int i = 0; i < 3; ++i) {
        d.gnssEcef[i] = c.gnssEcef[i] / 100.0;
        d.gnssEcefVel[i] = c.gnssEcefVel[i] / 1000000.0;
    }
    d.gnssPosAccuracy = c.gnssPosAccuracy / 100.0;
    d.gnssSpeedAccuracy = c.gnssSpeedAccuracy / 100.0;
    // Nine decimals are kept: 55751234567 becomes 55.751234567 degrees. A signed 32-bit word would
    // already end at 2.147 degrees on this scale.
    d.gnssLat = double(c.gnssLat) / 1e9;
    d.gnssLon = double(c.gnssLon) / 1e9;
    d.gnssHeight = c.gnssHeight / 1000.0;
    d.gnssAnglesPosType = c.gnssAnglesPosType;
    d.gnssHeading = c.gnssHeading / 100.0;
    setGNSS_Info(gnssInfo(c.gnssTimeStatus, c.gnssFlags, c.gnssSatellites));
    // The array order is fixed as gdop, pdop, hdop, vdop, tdop, in thousandths: 1850 is 1.85.
    d.gdop = c.dop[0] / 1000.0;
    d.pdop = c.dop[1] / 1000.0;
    d.hdop = c.dop[2] / 1000.0;
    d.vdop = c.dop[3] / 1000.0;
    d.tdop = c.dop[4] / 1000.0;
    d.diffAge = c.diffAge / 10.0;
    d.gpsHours = c.gpsHours;
    d.gpsMinutes = c.gpsMinutes;
    d.gpsSeconds = c.gpsSeconds;
    d.gpsDSeconds = c.gpsDSeconds;
    d.gpsMonth = c.gpsMonth;
    d.gpsDay = c.gpsDay;
    d.gpsYear = c.gpsYear;
    d.utcWord = c.utcWord;
    d.latencyEcefTime = c.latencyEcefTime;
}

void PData::setTELVOPVTGNSSextOutputData(const P_TELV_OPVT_GNSSext_PL &pl)
{
    setGNSSextCommon(pl.common);
    P_Data &d = currentData;
    // In this payload the triple is horizontal speed, track and vertical speed. It must be stored
    // before updateGnssVelocity runs below.
    d.gnssHorSpeed = pl.common.gnssVel[0] / 1000000.0;
    d.gnssTrack = pl.common.gnssVel[1] / 1000000.0;
    d.gnssVertSpeed = pl.common.gnssVel[2] / 1000000.0;
    setGnssExtLatencies(d, pl);
    updateLocalPosition();
    updateGnssVelocity();
    // Like every other navigation slot: a stored fire value lasts f_out packages here too,
    // instead of staying until the run ends.
    expireFireValues();
}

void PData::setTELVOPVTGNSSext2OutputData(const P_TELV_OPVT_GNSSext2_PL &pl)
{
    setGNSSextCommon(pl.common);
    P_Data &d = currentData;
    // Here the same three words are the east, north and up components. They arrive ready to store,
    // so no updateGnssVelocity call follows.
    d.gnssVelEast = pl.common.gnssVel[0] / 1000000.0;
    d.gnssVelNorth = pl.common.gnssVel[1] / 1000000.0;
    d.gnssVelUp = pl.common.gnssVel[2] / 1000000.0;
    d.gpsWeek = pl.gpsWeek;
    setGnssExtLatencies(d, pl);
    updateLocalPosition();
    expireFireValues();
}

// Only the six alignment values and the status word are decoded, so this slot runs no position or
// angle step.
void PData::setTELVMagAlignmentOutputData(const P_TELV_MagAlignment_PL &pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    for (int i = 0; i < 6; ++i)
        d.magAlignment[i] = pl.values[i] * 1e-6;
    setUSW(pl.usw);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setTELV_NMEA_Data(const P_TELV_NMEA_PL &pl)
{
    // The sentence carries no height or velocity of its own position: they decode as 0.
    P_PositionVelocities position{};
    position.position.latitude = pl.latitude;
    position.position.longitude = pl.longitude;
    setPositionVelocities(position, 0);
    setSentenceHeight(pl.sentenceHeight);
    setNmeaPlData(pl.nmea);
    currentData.timeStamp = pl.timeStamp;
    // The height decoded from the made-up block is 0. It is replaced here, after the sentence
    // height is set and before updateLocalPosition uses it.
    currentData.height = currentData.heightOrHeave;
    updateLocalPosition();
}

void PData::setINSSensorsNMEAData(const P_INS_Sensors_NMEA_PL &pl)
{
    setTELV_NMEA_Data(pl.telv);
    P_Data &d = currentData;
    // The sentence's time stamp also serves as the GNSS time, so the same number stands in
    // timeStamp and gnssTimeMs.
    d.gnssTimeMs = pl.telv.timeStamp;
    decodeGyroAcc(d, pl, 100.0, 10000.0);
}
