// Decoding slots of the outside devices (NAV440, the satcom terminal, Triskel-200, the NovAtel
// raw IMU) and of the selectable data packet.

#include "decoding/pdata.h"

#include "params/pparam.h"
#include "udd/vapkcontentflags.h"
#include "udd/vapkdecoder.h"
#include "udd/vapkitemlist.h"

namespace {

// Full scale of the NAV440 words: 180 deg, 630 deg/s and 2^7 m/s over 2^15, 180 deg over 2^31.
constexpr double kNavAngle = 180.0 / 32768.0;
// A rate word of 16384, half of the scale, gives 315 deg/s.
constexpr double kNavRate = 630.0 / 32768.0;
constexpr double kNavVelocity = 1.0 / 128.0;
// The divisor is 2^31, written as a double because that number does not fit a signed 32-bit
// integer. A word of 2^30 gives 90 degrees.
constexpr double kNavPosition = 180.0 / 2147483648.0;

// NovAtel raw IMU counts: 2^30 / 100 per m/s^2 (g here) and 2^30 / 360 per degree.
constexpr double kSpanAccDivisor = 1073741824.0 / 100.0;
// About 2982616 counts make one degree. The two span constants are divisors, while the NAV440 ones
// above are factors.
constexpr double kSpanGyroDivisor = 1073741824.0 / 360.0;

// The number must stay equal to the kind that VapkDecoder reports for accelerometer items, or
// setVAPK_Data skips the angle calculation.
constexpr int kVapkAccelerometerKind = 2;

} // namespace

void PData::setNAV440_Data(P_NAV440_PL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    d.roll = pl.roll * kNavAngle;
    d.pitch = pl.pitch * kNavAngle;
    d.heading = pl.heading * kNavAngle;
    for (int i = 0; i < 3; ++i)
        d.gyro[i] = pl.gyro[i] * kNavRate;
    d.velNorth = pl.velNorth * kNavVelocity;
    d.velEast = pl.velEast * kNavVelocity;
    d.velUp = pl.velUp * kNavVelocity;
    d.gnssLon = pl.longitude * kNavPosition;
    d.gnssLat = pl.latitude * kNavPosition;
    // The word has a step of 0.25 and an offset of -100: 0 is -100, 400 is 0 and 2000 is 400.
    d.gnssHeight = pl.altitude * 0.25 - 100.0;
    d.nav440Itow = pl.itow;
    d.nav440BitStatus = pl.bitStatus;
    updateLocalPosition();
    updateGnssVelocity();
    setSlowSlotsComplete();
    expireFireValues();
}

// Most values are stored twice, in the terminal's own sat fields and in the common fields that the
// other slots fill as well.
void PData::setCOBHAM_UAV_200_SATCOM_Data(P_COBHAM_UAV_200_SATCOM_PL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    d.satLat = pl.latitude / 10000.0;
    d.latitude = d.satLat;
    d.satLon = pl.longitude / 10000.0;
    d.longitude = d.satLon;
    d.satAlt = pl.altitude;
    d.baroHeight = pl.altitude;
    d.satHeight = pl.height;
    d.height = pl.height;
    d.satYear = quint16(pl.date[0]);
    d.satMonth = quint16(pl.date[1]);
    d.satDay = quint16(pl.date[2]);
    d.satHour = quint16(pl.time[0]);
    d.satMinute = quint16(pl.time[1]);
    d.satSecond = quint16(pl.time[2]);
    d.satNorthVel = pl.northVelocity / 10.0;
    d.velNorth = d.satNorthVel;
    d.satEastVel = pl.eastVelocity / 10.0;
    d.velEast = d.satEastVel;
    d.satGroundSpeed = pl.groundSpeed / 10.0;
    d.gnssTrack = d.satGroundSpeed;
    d.satTrack = pl.track;
    d.satRoll = pl.roll / 10.0;
    d.roll = d.satRoll;
    d.satPitch = pl.pitch / 10.0;
    d.pitch = d.satPitch;
    d.satHeading = pl.heading / 10.0;
    d.heading = d.satHeading;
    // The magnetic heading is taken in whole units, unlike the heading above, which counts tenths.
    d.satMagHeading = pl.magneticHeading;
    d.magAccHeading = pl.magneticHeading;
    d.satRollRate = pl.rollRate / 10.0;
    // The roll rate goes to the second gyro axis and the pitch rate to the first, so the indices
    // are crossed on purpose.
    d.gyro[1] = d.satRollRate;
    d.satPitchRate = pl.pitchRate / 10.0;
    d.gyro[0] = d.satPitchRate;
    d.satHeadingRate = pl.headingRate / 10.0;
    d.gyro[2] = d.satHeadingRate;
    setSlowSlotsComplete();
    // The record's status is not read here, so the state is cleared instead of keeping one from an
    // earlier package.
    d.uswState = 0;
    updateLocalPosition();
    expireFireValues();
}

double PData::calcTRISKEL_200_RotationRate(quint16 word)
{
    // The two halves of the word have full scales of 32768 and 32767 steps, so both ends give
    // exactly 200 deg/s.
    const double steps = double(word) - 32768.0;
    // 0 gives -200, 32768 gives 0 and 65535 gives 200. With 32768 as the divisor for both halves
    // the upper end would reach only 199.994.
    return word <= 32768 ? steps * 200.0 / 32768.0 : steps * 200.0 / 32767.0;
}

void PData::setTRISKEL_200_Data(P_TRISKEL_200_PL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    d.triskelStatus = pl.status;
    d.triskelRateA = calcTRISKEL_200_RotationRate(pl.rateA);
    d.triskelRateB = calcTRISKEL_200_RotationRate(pl.rateB);
    setSlowSlotsComplete();
}

void PData::setSPANRawIMU(SPAN_RawIMU_Extended_PL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setSlowSlotsComplete();
    d.spanTimeStatus = pl.timeStatus;
    d.spanGpsTimeMs = pl.headerMilliseconds;
    d.spanWeek = qint32(pl.week);
    d.spanSeconds = pl.seconds;
    d.gpsImuTime = pl.seconds;
    d.spanImuStatus = pl.imuStatus;
    // The record keeps the message's axis order Z, -Y, X; the second axis is not turned round.
    for (int i = 0; i < 3; ++i) {
        d.spanAccZYX[i] = pl.accZYX[i] / kSpanAccDivisor;
        // Index 2 - i turns the order round: i = 0, the Z value, goes to acc[2] and i = 2, the X
        // value, to acc[0]. The gyro values below follow the same rule.
        d.acc[2 - i] = d.spanAccZYX[i];
        d.spanGyroZYX[i] = pl.gyroZYX[i] / kSpanGyroDivisor;
        d.gyro[2 - i] = d.spanGyroZYX[i];
    }
}

bool PData::setVAPK_Data(quint8 code, const QByteArray &payload)
{
    // The object owns the item list of the last packet. Each call frees it, even one that then
    // fails, so a pointer to the old list must not be kept across calls.
    delete m_vapkItems;
    m_vapkItems = nullptr;
    // The decoder gets the address of currentData and can write its values there directly. Without
    // a parameter set the program type is 0.
    VapkDecoder decoder(&currentData, m_param ? m_param->programType() : 0);
    m_vapkItems = decoder.decode(code, payload);
    if (!m_vapkItems)
        return false;
    // Reached only after a successful decode: a failed packet is not counted and leaves the
    // content flags as they were.
    const QVector<int> kinds = decoder.itemKinds();
    vapkContentFlags.setFromItemKinds(kinds);
    ++currentData.packetCount;
    // A packet holds only the selected items. Without accelerometer items the angles would be
    // worked out from accelerations of an earlier packet.
    if (kinds.contains(kVapkAccelerometerKind))
        calcMagAccAngles();
    setSlowSlotsComplete();
    return true;
}
