// Decoding slots of other makers' instruments and of the IMU formats that sit with them.
// Their records keep the units the instruments document: the Simrad and TSS1 heave stays in
// centimetres, as received.
#include "decoding/pdata.h"

#include "decoding/blockdecoders.h"

#include "support/numeric.h"

#include <cstring>

namespace {

// The start byte and the roll, pitch and yaw (rad, kept beside their degrees) of the MRU
// records that carry a yaw.
template <typename Record>
void decodeMruAttitude(P_Data &d, const Record &payload)
{
    d.mruStatus = payload.start;
    d.rollRad = payload.roll;
    d.pitchRad = payload.pitch;
    d.yawRad = payload.yaw;
    d.roll = radToDeg(payload.roll);
    d.pitch = radToDeg(payload.pitch);
    d.heading = radToDeg(payload.yaw);
}

template <typename Record>
void decodeMruVelocities(P_Data &d, const Record &payload)
{
    d.surgeVelocity = payload.surgeVelocity;
    d.swayVelocity = payload.swayVelocity;
    d.heaveVelocity = payload.heaveVelocity;
}

// Surge, sway and heave (m), then their velocities.
template <typename Record>
void decodeMruMotion(P_Data &d, const Record &payload)
{
    d.surge = payload.surge;
    d.sway = payload.sway;
    d.heave = payload.heave;
    decodeMruVelocities(d, payload);
}

// The status word, time and temperature (x10 degC) of the IMU records that carry them.
template <typename Record>
void decodeImuStatus(P_Data &d, const Record &payload)
{
    d.imuStatusWord = payload.status;
    d.imuTime = payload.time;
    d.temperature = double(payload.temperature) / 10.0;
}

// The accelerations, in the records' order Y, X, Z.
template <typename Record>
void decodeMruAccelerations(P_Data &d, const Record &payload)
{
    d.acc[1] = payload.accY;
    d.acc[0] = payload.accX;
    d.acc[2] = payload.accZ;
}

// The status words and the attitude (rad) of the Seatex records that carry one; they send
// no heading.
template <typename Record>
void decodeSeatexAttitude(P_Data &d, const Record &payload)
{
    d.seatexStatus = quint16(payload.status);
    d.seatexStatus2 = quint16(payload.status2);
    d.roll = radToDeg(payload.roll);
    d.pitch = radToDeg(payload.pitch);
    d.heading = 0.0;
}

} // namespace

void PData::setSimrad_EM3000_Data(P_Simrad_EM3000_PL payload)
{
    ++currentData.packetCount;
    currentData.simradStatus = payload.status;
    currentData.roll = double(payload.roll) * 0.01;
    currentData.pitch = double(payload.pitch) * 0.01;
    currentData.heave = double(payload.heave);
    currentData.heading = double(payload.heading) * 0.01;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setMRU_Normal_Data(P_MRU_Normal_PL payload)
{
    ++currentData.packetCount;
    currentData.mruStatus = payload.start;
    currentData.rollRad = payload.roll;
    currentData.pitchRad = payload.pitch;
    currentData.roll = radToDeg(payload.roll);
    currentData.pitch = radToDeg(payload.pitch);
    currentData.heave = payload.heave;
    currentData.gyro[2] = payload.rateZ;
    currentData.gyro[1] = payload.rateY;
    currentData.heaveVelocity = payload.heaveVelocity;
    currentData.acc[2] = payload.accZ;
    currentData.acc[1] = payload.accY;
    currentData.heaveAcceleration = payload.heaveAcceleration;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setMRU_Normal_10_Data(P_MRU_Normal_10_PL payload)
{
    ++currentData.packetCount;
    decodeMruAttitude(currentData, payload);
    decodeMruMotion(currentData, payload);
    decodeMruAccelerations(currentData, payload);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setMRU_Normal_37_Data(P_MRU_Normal_37_PL payload)
{
    ++currentData.packetCount;
    decodeMruAttitude(currentData, payload);
    currentData.gyro[1] = payload.rateY;
    currentData.gyro[0] = payload.rateX;
    currentData.gyro[2] = payload.rateZ;
    decodeMruVelocities(currentData, payload);
    decodeMruAccelerations(currentData, payload);
    currentData.mru37Time = payload.time;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setMRU_Normal_0E_Data(P_MRU_Normal_0E_PL payload)
{
    ++currentData.packetCount;
    decodeMruAttitude(currentData, payload);
    decodeMruMotion(currentData, payload);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setTSS1Data(P_TSS1_PL payload)
{
    ++currentData.packetCount;
    currentData.horizontalAcc = double(payload.horizontalAcc) * 0.0383;
    // The line carries the vertical acceleration as a two's complement word.
    currentData.verticalAcc = double(qint16(payload.verticalAcc)) * 0.000625;
    currentData.heave = double(payload.heave);
    currentData.roll = double(payload.roll) / 100.0;
    currentData.pitch = double(payload.pitch) / 100.0;
    currentData.heading = 0.0;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setTSS1HEHDT_Data(P_TSS1_HEHDT_PL payload)
{
    // The TSS1 part counts and lets the fire values expire; the heading follows it.
    setTSS1Data(payload.tss1);
    currentData.heading = double(payload.hehdt.heading) / 100.0;
}

void PData::setSeatex_019_Data(P_Seatex_019_PL payload)
{
    ++currentData.packetCount;
    decodeSeatexAttitude(currentData, payload);
    currentData.heave = payload.heave;
    currentData.seatexTime = payload.time;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setSeatexCombinedData(P_SeatexCombined_PL payload)
{
    // A replayed record counts like the live package it was made from: its first 32 bytes.
    static_assert(sizeof(P_SeatexCombined_PL) == sizeof(P_Seatex_019_PL), "one record, two views");
    P_Seatex_019_PL live;
    std::memcpy(static_cast<void *>(&live), &payload, sizeof live);
    setSeatex_019_Data(live);
    // Of the track sentence only its speeds: the heading is the one of the water-speed sentence.
    setGroundSpeedInKnotsKph(payload.gpvtg.groundSpeed);
    setGPVBW_Data(payload.gpvbw);
    setGPVHW_Data(payload.gpvhw);
    setSlowSlotsComplete();
}

void PData::setSeatex_014_Data(P_Seatex_014_PL payload)
{
    ++currentData.packetCount;
    currentData.seatexStatus = quint16(payload.status);
    currentData.seatexStatus2 = quint16(payload.status2);
    currentData.heave = payload.heave;
    currentData.heaveVelocity = payload.heaveVelocity;
    currentData.heaveAcceleration = payload.heaveAcceleration;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setSeatex_PR_Data(P_Seatex_PR_PL payload)
{
    ++currentData.packetCount;
    decodeSeatexAttitude(currentData, payload);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setPSMCC_Data(P_PSMCC_PL payload)
{
    ++currentData.packetCount;
    currentData.roll = double(payload.roll) / 100.0;
    currentData.pitch = double(payload.pitch) / 100.0;
    currentData.heading = double(payload.heading) / 100.0;
    currentData.surge = double(payload.surge) / 100.0;
    currentData.sway = double(payload.sway) / 100.0;
    currentData.heave = double(payload.heave) / 100.0;
    currentData.surgeVelocity = double(payload.surgeVelocity) / 100.0;
    currentData.swayVelocity = double(payload.swayVelocity) / 100.0;
    currentData.heaveVelocity = double(payload.heaveVelocity) / 100.0;
    for (int i = 0; i < 3; ++i)
        currentData.acc[i] = double(payload.acc[i]) * 0.001;
    currentData.uswState = 0;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setPRDID_Data(P_PRDID_PL payload)
{
    ++currentData.packetCount;
    currentData.pitch = double(payload.pitch) / 100.0;
    currentData.roll = double(payload.roll) / 100.0;
    currentData.heading = double(payload.heading) / 100.0;
    currentData.uswState = 0;
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setHARVEL_GA_Data(P_HARVEL_GA_PL payload)
{
    ++currentData.packetCount;
    for (int i = 0; i < 3; ++i) {
        currentData.gyro[i] = double(payload.gyro[i]) * 0.12288;
        currentData.acc[i] = double(payload.acc[i]) * 0.000064;
    }
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setIMU_GAM_Data(P_IMU_GAM_DataPl payload)
{
    ++currentData.packetCount;
    for (int i = 0; i < 3; ++i) {
        currentData.gyro[i] = double(payload.gyro[i]) * 0.00001;
        currentData.acc[i] = double(payload.acc[i]) * 9.8106 * 0.000001;
        currentData.mag[i] = double(payload.mag[i]) * 10.0;
    }
    updateMagModulus();
    decodeImuStatus(currentData, payload);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setIMU_GAm_Data(P_IMU_GAm_DataPl payload)
{
    ++currentData.packetCount;
    decodeGyroAcc(currentData, payload, 100000.0, 1000000.0);
    decodeImuStatus(currentData, payload);
    setSlowSlotsComplete();
    expireFireValues();
}

void PData::setIMU_TGA_Data(P_IMU_TGA_DataPl payload)
{
    ++currentData.packetCount;
    decodeGyroAcc(currentData, payload, 100000.0, 1000000.0);
    // Unsigned nanoseconds: a time with its top bit set is a late time, not a negative one.
    currentData.gpsImuTime = double(payload.time) / 1e9;
    setSlowSlotsComplete();
    expireFireValues();
}
