// Decoding slots of the Tessary attitude units, the motion reference units, the wave sensors
// and the winch drive.

#include "decoding/pdata.h"

#include "decoding/blockdecoders.h"

#include "params/paramfields.h"
#include "params/pparam.h"

namespace {

constexpr int kDeviceTypeWithoutHeading = 5;

// The wave values of the wave-sensor payloads, from the significant wave height on. The slot
// byte is held at the last of the 32 slots, so no byte of a package writes outside them.
template <typename Payload>
void setWaveValues(P_Data &d, const Payload &pl)
{
    d.hsWave = pl.hs * 0.01;
    d.waveHeightCopy = d.hsWave;
    d.baroPressure = d.hsWave;
    d.hWave = pl.hWave * 0.01;
    d.tWave = pl.tWave * 0.001;
    d.tWaveMax = pl.tWaveMax * 0.001;
    d.waveDirection = pl.waveDirection * 0.01;
    d.waveEnergy = pl.waveEnergy * 0.01;
    for (int i = 0; i < 4; ++i)
        d.fourier[i] = pl.fourier[i] * 0.001;
    const int slot = pl.spectrumSlot < kWaveSpectrumSlots ? pl.spectrumSlot : kWaveSpectrumSlots - 1;
    d.spectrumSync = quint8(slot);
    for (int k = 0; k < kWaveSpectrumLines; ++k) {
        d.waveSpectrum[slot][k][0] = pl.spectrum[k].frequency * 0.0001;
        d.waveSpectrum[slot][k][1] = pl.spectrum[k].density * 0.001;
    }
}

} // namespace

void PData::setTessaryFullOutputData(P_Tessary_FullOutputDataPL pl)
{
    setFullOutputData(pl.full);
    setHeave(pl.heave, 0);
    currentData.baroUP = pl.baroUP;
    currentData.baroUT = pl.baroUT;
    if (!referencePressureTaken)
        takeReferencePressure(currentData.heave);
    updateAltimeter(false);
}

void PData::setTessaryCalibrOutputData(P_Tessary_CalibrOutputDataPL pl)
{
    setOrientSensorsOutputCData(pl.orientSensors);
    setHeave(pl.heave, 0);
    setBarometric(pl.barometric);
}

void PData::setTessaryMinOutputData(P_Tessary_MinOutputDataPL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setOrientationAngles(pl.angles);
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    decodeGyroAccMag(d, pl, a, b, c);
    updateMagModulus();
    d.heightOrHeave = pl.height / getHBarModeScale();
    set_USW_Vinp_Temper(pl.status);
    calcMagAccAngles();
    expireFireValues();
}

void PData::setTessary_NMEA_Data(P_Tessary_NMEA_PL pl)
{
    setNmeaPlData(pl.nmea);
    setSentenceHeight(pl.sentenceHeight);
}

void PData::setTessaryQuaterOutputData(P_Tessary_QuaterOutputDataPL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setQuaternionBlock(pl.quaternion);
    if (m_param && m_param->u8(ParamOffset::DeviceType) == kDeviceTypeWithoutHeading)
        d.heading = 0.0;
    const double a = gyroDataScale(), b = accelDataScale(), c = magDataScale();
    decodeSensorsAndStatus<true>(*this, pl, a, b, c);
    expireFireValues();
    setHeave(pl.heave, 0);
    setBarometric(pl.barometric);
}

void PData::setTessaryCalibrHROutputData(P_Tessary_CalibrHROutputDataPL pl)
{
    setOrientHRSensorsHROutputCData(pl.orientSensors);
    setHeave(pl.heave, 0);
    setBarometric(pl.barometric);
}

void PData::setTessaryCalibrH2OutputData(P_ABB_SmartWinchDrivePL pl)
{
    P_Data &d = currentData;
    ++d.packetCount;
    setOrientationAngles(pl.angles);
    // Fixed scales: the winch drive does not follow the data scales of the settings area.
    decodeSensorsAndStatus<true>(*this, pl, 100000.0, 1000000.0, 10.0);
    d.heave = pl.heave / 10000.0;
    d.remoteHeave = pl.remoteHeave / 10000.0;
    d.heaveVelocity = pl.heaveVelocity / 1000.0;
    d.remoteHeaveVelocity = pl.remoteHeaveVelocity / 1000.0;
    d.heaveAcceleration = pl.heaveAcceleration / 1000.0;
    d.remoteHeaveAcceleration = pl.remoteHeaveAcceleration / 1000.0;
    for (int i = 0; i < 3; ++i)
        d.rotationPoint[i] = pl.rotationPoint[i] / 100.0;
    d.tcpTarget1 = pl.tcpTarget1;
    d.tcpTarget2 = pl.tcpTarget2;
    d.tcpTarget1Watchdog = pl.tcpTarget1Watchdog;
    d.tcpTarget2Watchdog = pl.tcpTarget2Watchdog;
    setBarometric(pl.barometric);
    expireFireValues();
}

// The orientation block at the start already lets the fire values expire once; a second
// expiry here would make them vanish after half the packages they are meant to last.
void PData::setWS_Data(P_WS_PL pl)
{
    setOrientSensorsOutputCData(pl.orientSensors);
    P_Data &d = currentData;
    d.heave = pl.heave / getHssResScale();
    d.heaveVelocity = pl.heaveVelocity * 0.01;
    d.baroHeight = pl.baroHeight * 0.01;
    setWaveValues(d, pl);
}

void PData::setPelmar_Data(P_Pelmar_PL pl)
{
    setOrientSensorsOutputCData(pl.orientSensors);
    setPositionVelocitiesHR(pl.positionVelocities, 0);
    P_Data &d = currentData;
    d.heave = pl.heave / getHssResScale();
    d.heaveVelocity = pl.heaveVelocity * 0.01;
    setWaveValues(d, pl);
    setGNSS_SolutionHR(pl.gnssSolution);
    d.gnssTimeMs = pl.gnssTimeMs;
    d.gpsWeek = pl.gpsWeek;
    setGNSS_Info(pl.gnssInfo);
    setGNSS_Angles(pl.gnssAngles);
    d.newGps = pl.newGps;
    updateLocalPosition();
    updateGnssVelocity();
}
