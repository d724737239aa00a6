// Decoding slots of the AHRS and IMU payloads, the ADC run record, IMU ADC data and
// user-defined data.
#include "decoding/pdata.h"

#include "decoding/blockdecoders.h"

#include "udd/udddecoder.h"
#include "udd/udditemlist.h"

namespace {

// User-defined-data item ids the decoder's follow-up steps look for.
constexpr quint8 kUddOrientation = 7;
constexpr quint8 kUddOrientationHR = 8;
constexpr quint8 kUddQuaternion = 9;
constexpr quint8 kUddAccel = 34;
constexpr quint8 kUddAccelHR = 35;
constexpr quint8 kUddMag = 36;
constexpr quint8 kUddGnssVelocity = 50;
constexpr quint8 kUddGnssInfoShort = 54;
constexpr quint8 kUddFullSatellites = 55;
constexpr quint8 kUddSolutionSatellites = 59;

} // namespace

void PData::setFullOutputData(P_FullOutputDataPl payload)
{
    ++currentData.packetCount;
    setOrientationAngles(payload.angles);
    decodeRawSensors(currentData, payload);
    currentData.shock = payload.shock;
    currentData.shot = payload.shot;
    set_USW_Vdd_Utermo_AndCalcMagAccAngles(payload.status);
    expireFireValues();
}

void PData::setQuaternionOfOrientationData(P_QuaternionOfOrientationPl payload)
{
    ++currentData.packetCount;
    setOrientationAngles(payload.angles);
    // The attitude is the one sent; the quaternion is kept beside it, not converted.
    for (int i = 0; i < 4; ++i)
        currentData.quaternion[i] = double(payload.quaternion[i]) / 10000.0;
    currentData.shock = payload.shock;
    currentData.shot = payload.shot;
    set_USW_Vinp_Temper(payload.status);
    expireFireValues();
}

void PData::setNmeaPlData(P_NMEA_PL payload)
{
    ++currentData.packetCount;
    setOrientationAngles(payload.angles);
    setUSW(payload.usw);
    // A plain Vinp value: the voltage word and its type stay as they were.
    currentData.vinp = double(payload.vinp) / 100.0;
    currentData.temperature = double(payload.temperature) / 10.0;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setMainData(P_MainDataPl payload)
{
    ++currentData.packetCount;
    setOrientationAngles(payload.angles);
    setUSW(payload.usw);
    setVoltageWord(payload.voltageWord);
    currentData.temperature = double(payload.temperature) / 10.0;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setIMUClbData(P_IMUClbDataPl payload)
{
    ++currentData.packetCount;
    const double a = gyroDataScale();
    const double b = accelDataScale();
    const double c = magDataScale();
    decodeGyroAccMag(currentData, payload, a, b, c);
    updateMagModulus();
    currentData.baroPressure = double(payload.pressure) * 2.0;
    currentData.shock = payload.shock;
    currentData.shot = payload.shot;
    set_USW_Vinp_Temper(payload.status);
    expireFireValues();
}

void PData::setIMU_NMEA_Data(P_IMU_NMEA_PL payload)
{
    ++currentData.packetCount;
    currentData.baroPressure = double(payload.pressure);
    currentData.timeStamp = payload.timeStamp;
    currentData.gnssTimeMs = payload.timeStamp;
    decodeGyroAcc(currentData, payload, 100.0, 10000.0);
    for (int i = 0; i < 3; ++i)
        currentData.mag[i] = double(payload.mag[i]);
    updateMagModulus();
    setUSW(payload.usw);
    currentData.vinp = double(payload.vinp) / 100.0;
    currentData.temperature = double(payload.temperature) / 10.0;
    setSlowSlotsComplete();
    // The sentence carries no attitude: this format's attitude is the one of its sensors.
    calcMagAccAngles();
    currentData.heading = currentData.magAccHeading;
    currentData.pitch = currentData.magAccPitch;
    currentData.roll = currentData.magAccRoll;
    expireFireValues();
}

void PData::setIMU_GA_Data(P_IMU_GA_DataPl payload)
{
    ++currentData.packetCount;
    decodeGyroAcc(currentData, payload, 100000.0, 1000000.0);
    currentData.shock = payload.shock;
    set_USW_Vinp_Temper(payload.status);
    expireFireValues();
}

void PData::setIMU_Orientation_Data(P_IMU_OrientationPL payload)
{
    ++currentData.packetCount;
    setOrientationAngles(payload.angles);
    const double a = gyroDataScale();
    const double b = accelDataScale();
    const double c = magDataScale();
    // This format leaves magModulus alone.
    decodeGyroAccMag(currentData, payload, a, b, c);
    currentData.imuTimeStamp = payload.timeStamp;
    set_USW_Vinp_Temper(payload.status);
    expireFireValues();
}

void PData::setAHRSCalibrHROutputData(P_AHRS_CalibrHROutputDataPL payload)
{
    // The block counts the package and lets the fire values expire itself.
    setOrientHRSensorsHROutputCData(payload.block);
}

void PData::setIMU_PlatformStab_Data(P_IMU_PlatformStabPL payload)
{
    ++currentData.packetCount;
    for (int i = 0; i < 3; ++i)
        currentData.gyro[i] = double(payload.gyro[i]) / 100000.0;
    currentData.heading = double(payload.heading) / 100.0;
    currentData.pitch = double(payload.pitch) / 100.0;
    currentData.roll = double(payload.roll) / 100.0;
    // No voltage word is sent; a word of 0 reads as an input supply of 0 V.
    P_USW_Vinp_Temper status;
    status.usw = payload.usw;
    status.voltageWord = 0;
    status.temperature = payload.temperature;
    set_USW_Vinp_Temper(status);
    expireFireValues();
}

void PData::setAHRSCalibrAndADData(P_AHRS_Calibrated_And_AD_PL payload)
{
    ++currentData.packetCount;
    decodeAnglesHR(currentData, payload);
    // A fixed field unit, whatever the settings' magnetometer scale.
    decodeSensorsAndStatus<true>(*this, payload, 100000.0, 1000000.0, 10.0);
    currentData.airSpeed = float(double(payload.airSpeed) * 0.01);
    currentData.windNorth = float(double(payload.windNorth) * 0.01);
    currentData.windEast = float(double(payload.windEast) * 0.01);
    currentData.windNorthStd = float(double(payload.windNorthStd) * 0.01);
    currentData.windEastStd = float(double(payload.windEastStd) * 0.01);
    setExternalPosition(payload.externalPosition);
    currentData.extHeading = float(double(payload.extHeading) * 0.01);
    currentData.extHeadingStd = float(double(payload.extHeadingStd) * 0.01);
    currentData.extHeadingLatency = float(double(payload.extHeadingLatency) * 0.001);
    currentData.newAidingData = payload.newAidingData;
    expireFireValues();
}

void PData::setAdcData(P_RunAdcDataPl payload)
{
    // The ADC run neither calibrates nor decodes status words, and it lets no fire value
    // expire: the run has no output rate of its own.
    ++currentData.packetCount;
    decodeRawSensors(currentData, payload);
    currentData.adcZero = payload.adcZero;
    putMultiplexedWord(payload.multiplexedWord);
}

void PData::setIMU_ADC_Data(P_IMU_ADC_DataPl payload)
{
    ++currentData.packetCount;
    decodeRawSensors(currentData, payload);
    currentData.baroUP = payload.baroUP;
    currentData.baroUT = payload.baroUT;
    currentData.shock = payload.shock;
    if (!referencePressureTaken)
        takeReferencePressure(0.0);
    updateAltimeter(false);
    set_USW_Vdd_Utermo_AndCalcMagAccAnglesForIMU(payload.status);
    expireFireValues();
}

bool PData::setUDD(const QByteArray &payload)
{
    if (!m_uddDecoder || !m_uddItems || !m_uddDecoder->decodeAgain(*m_uddItems, payload)) {
        delete m_uddItems;
        m_uddItems = nullptr;
        if (!m_uddDecoder)
            return false;
        m_uddItems = m_uddDecoder->decode(payload);
    }
    if (!m_uddItems || m_uddItems->isEmpty()) {
        // Counted by the decoder; the first is told, the rest would fill the log.
        if (m_uddDecoder->refusedCount() == 1)
            emit debugLogLine(tr("A damaged user-defined-data package was not taken: %1")
                                  .arg(UddDecoder::refusal(payload)));
        return false;
    }

    const UddDecoder &ids = *m_uddDecoder;
    uddContentFlags = m_uddDecoder->contentFlags();
    ++currentData.packetCount;
    if (ids.carries(kUddQuaternion) && !ids.carries(kUddOrientation) && !ids.carries(kUddOrientationHR))
        calcQuaternionAngles();
    if (ids.carries(kUddAccel) || ids.carries(kUddAccelHR) || ids.carries(kUddMag))
        calcMagAccAngles();
    updateLocalPosition();
    if (ids.carries(kUddGnssVelocity))
        updateGnssVelocity();
    if (ids.carries(kUddGnssInfoShort) && !ids.carries(kUddFullSatellites))
        decodeGnssFlags(currentData.gnssInfoFlags2);
    if (ids.carries(kUddSolutionSatellites) && !ids.carries(kUddFullSatellites))
        currentData.gnssSVs = currentData.gnssSolnSVs;
    setSlowSlotsComplete();
    return true;
}
