#ifndef P_DATA_H
#define P_DATA_H

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

#include <cstring>

// The one record every output data format is decoded into. Byte-packed in the host's
// (little-endian) order: the averaging walks it by offset, the views copy it by value and
// queued signals carry it between threads, so the order and the widths are part of its
// contract. NaN marks a missing double; 1000.0 marks a fire value that is not pending.
// slowSlotMask once the multiplexed slow-data slots 0 to 6 have all arrived (slot 7 never does).
constexpr quint8 kAllSlowSlots = 127;

#pragma pack(push, 1)
struct P_Data
{
    // A record is complete once all seven slow-data slots have arrived, or at once for a
    // format without multiplexed slow data. Only a complete record holds every value: only
    // such records are plotted, exported, shown or taken into a fit.
    bool isComplete() const { return slowSlotMask == kAllSlowSlots; }
    // The same before the last multiplexed word arrived.
    bool wasComplete() const { return slowSlotMaskPrev == kAllSlowSlots; }

    // Run state
    quint8 runFlag;
    quint8 replayFlag;
    quint8 autoStartFlag;
    quint8 spareFlag3;
    quint8 spareFlag4;
    quint32 packetCount;
    quint32 skippedBytes;
    quint32 recordsWritten;
    quint8 begsetReceived;

    // Attitude
    double heading;
    double pitch;
    double roll;
    double yawRad;
    double pitchRad;
    double rollRad;
    double magAccHeading;
    double magAccPitch;
    double magAccRoll;
    double quaternion[4];

    // Inertial sensors
    qint32 rawGyro[3];
    double gyro[3];
    double gyroFiltered[3];
    qint32 rawAcc[3];
    double acc[3];
    qint32 rawMag[3];
    double magScaled[3];
    double magScaledAligned[3];
    double magCorrected[3];
    double mag[3];
    double magModulus;
    quint8 reserved1;
    quint16 shock;
    quint16 shot;
    qint32 imuTimeStamp;

    // Unit status and supply
    quint16 usw;
    quint8 uswHigh;
    quint8 uswLow;
    quint8 uswState;
    quint32 voltageWord;
    quint8 voltageType;
    double voltage;
    double vinp;
    double vdd;

    // Slow data
    quint8 slowSlotIndex;
    qint32 slowSlot[8];
    qint32 slowSlotExtra;
    qint32 slowWordRaw;
    quint8 slowSlotMask;
    quint8 slowSlotMaskPrev;
    double gyroTemperature[3];
    double temperature;
    double accTemperatureYZ[2];
    double magTemperature[3];
    qint32 adcZero;

    // Fire values
    qint32 fireCounter;
    double fireValue[3];

    // Navigation solution
    quint8 newGps;
    double refGnssLat;
    double refGnssLon;
    double refGnssHeight;
    double refLat;
    double refLon;
    double refHeight;
    double latitude;
    double longitude;
    double height;
    double velEast;
    double velNorth;
    double velUp;

    // GNSS solution
    double gnssLat;
    double gnssLon;
    double gnssHeight;
    double gnssLatRms;
    double gnssLonRms;
    double gnssHeightRms;
    double gnssHorSpeed;
    double gnssTrack;
    double gnssVertSpeed;
    qint32 gnssTimeMs;
    quint16 gpsWeek;
    quint8 gnssTimeStatus;
    quint8 gnssInfoFlags;
    quint8 gnssInfoFlags2;
    quint8 gnssSolutionClass;
    quint8 gnssInfoFlags3;
    quint8 gnssSolStatus;
    quint8 gnssPosType;
    quint8 gnssSVs;
    quint8 gnssSolnSVs;
    quint8 gnssL1SVs;
    quint8 gnssMulti;
    quint8 gnssExtSol;
    quint8 gnssGalBei;
    quint8 gnssGpsGlo;
    quint8 gnssLatencyPos;
    quint8 gnssLatencyVel;
    quint16 baroUP;
    quint16 baroUT;

    // Derived offsets
    double gnssNorthOffset;
    double gnssEastOffset;
    double gnssUpOffset;
    double northOffset;
    double eastOffset;
    double upOffset;
    double gnssVelEast;
    double gnssVelNorth;
    double gnssVelUp;

    // Barometer
    double baroTemperature;
    double baroPressure;
    double baroHeight;
    double waveHeightCopy;
    double diffPressure;

    // Heave, surge and sway
    double heave;
    double surge;
    double sway;
    double heaveVelocity;
    double surgeVelocity;
    double swayVelocity;
    double heaveAcceleration;
    double remoteHeave;
    double remoteHeaveVelocity;
    double remoteHeaveAcceleration;
    double rotationPoint[3];
    double heightOrHeave;
    qint32 sentenceB;
    double horizontalAcc;
    double verticalAcc;
    double refPressure;
    qint32 timeStamp;
    double magDeclination;

    // GNSS angles
    quint16 gnssAnglesPosType;
    double gnssHeading;
    double gnssPitch;
    double gnssHeadingStd;
    double gnssPitchStd;
    quint16 gnssPitchWord;
    quint16 gnssHeadingStdWord;
    quint16 gnssPitchStdWord;

    // Sentence values
    quint16 seatexStatus;
    quint16 seatexStatus2;
    qint32 seatexTime;
    double magneticHeading;
    double groundSpeedKnots;
    double groundSpeedKph;
    double waterSpeedKnots;
    double waterSpeedKph;
    double groundSpeedLong;
    double groundSpeedTrans;
    double waterSpeedLong;
    double waterSpeedTrans;

    // Aiding data
    double odometer;
    float airSpeed;
    float windNorth;
    float windEast;
    float windNorthStd;
    float windEastStd;
    double extLat;
    double extLon;
    double extAlt;
    float extLatStd;
    float extLonStd;
    float extAltStd;
    float extPosLatency;
    double locLat;
    double locLon;
    double locAlt;
    float dopplerShift;
    float dopplerShiftStd;
    float extHeading;
    float extHeadingStd;
    float extHeadingLatency;
    float dvl[7];
    qint32 dvlStatus;
    float extSensorBias[6];
    quint8 extSensorBiasFlags;
    float extPitch;
    float extRoll;
    float antennaPosition[6];
    float ambientAir[2];
    qint32 ambientAirWord;
    double extAltitude;
    float extAltitudeStd;
    quint8 dateDay;
    quint8 dateMonth;
    quint16 dateYear;
    quint16 newAidingData;

    // Time
    double gpsImuTime;
    double gpsTime;
    qint32 gpsTimeRound;
    double tow;

    // Extended GNSS block
    quint8 gnssEcefPosType;
    double gnssEcef[3];
    double gnssPosAccuracy;
    double gnssEcefVel[3];
    double gnssSpeedAccuracy;
    double gdop;
    double pdop;
    double hdop;
    double vdop;
    double tdop;
    double diffAge;
    quint8 gpsHours;
    quint8 gpsMinutes;
    quint8 gpsSeconds;
    quint16 gpsDSeconds;
    quint8 gpsMonth;
    quint8 gpsDay;
    quint16 gpsYear;
    qint32 utcWord;
    qint32 latencyEcefTime;
    quint8 velocityLatency;
    quint16 latencyPosTime;
    quint8 latencyVelTime;
    quint8 gnssExtNewGps;

    // NovAtel raw IMU record
    quint8 clbStateFlag;
    quint8 spanTimeStatus;
    quint8 reserved2[3];
    qint32 spanGpsTimeMs;
    qint32 spanWeek;
    quint8 reserved3[4];
    double spanSeconds;
    qint32 spanImuStatus;
    quint8 reserved4[4];
    double spanAccZYX[3];
    double spanGyroZYX[3];

    // Satcom terminal
    double satLat;
    double satLon;
    qint32 satAlt;
    qint32 satHeight;
    quint16 satYear;
    quint16 satMonth;
    quint16 satDay;
    quint16 satHour;
    quint16 satMinute;
    quint16 satSecond;
    double satNorthVel;
    double satEastVel;
    double satGroundSpeed;
    qint32 satTrack;
    double satRoll;
    double satPitch;
    double satHeading;
    qint32 satMagHeading;
    double satRollRate;
    double satPitchRate;
    double satHeadingRate;

    // Magnetometer alignment
    double magAlignment[6];

    // Waves
    double hsWave;
    double hWave;
    double hWaveMax;
    double tWave;
    double tWaveMax;
    double waveDirection;
    double waveEnergy;
    double waveCharacteristics[3];
    qint32 waveCharacteristicsWord;
    double waveAdditional[3];
    double swellWave[3];
    double windWave[3];
    double fourier[4];
    quint8 spectrumSync;
    double waveSpectrum[32][8][2];
    quint8 dirSpectrumIndex;
    double dirSpectrum[21][3];

    // Air data
    qint32 staticPressure;
    double dynamicPressure;
    double staticToTotalPressure;
    double pressureAltitude;
    double baroCorrectedAltitude;
    double calibratedAirspeed;
    double trueAirspeed;
    double machNumber;
    double trueAngleOfAttack;
    double rateOfClimb;
    double windSpeed[3];
    double airDensity;
    double outsideAirTemperature;

    // Status words of other makers' formats
    quint8 simradStatus;
    quint8 mruStatus;
    quint16 imuStatusWord;
    qint32 imuTime;
    quint16 nav440Itow;
    quint16 nav440BitStatus;
    qint32 mru37Time;
    quint8 tcpTarget1;
    quint8 tcpTarget2;
    quint16 tcpTarget1Watchdog;
    quint16 tcpTarget2Watchdog;
    quint8 triskelStatus;
    double triskelRateA;
    double triskelRateB;
};
#pragma pack(pop)

// Views, recorders and queued signals take the record by value as plain bytes.
static_assert(sizeof(P_Data) == 6687, "P_Data must keep its packed size");

// The number of spectrum slots and lines per slot of waveSpectrum.
constexpr int kWaveSpectrumSlots = 32;
constexpr int kWaveSpectrumLines = 8;

// A record with every byte 0: the state of all three records of PData after a reset.
inline P_Data zeroPData()
{
    P_Data d;
    std::memset(static_cast<void *>(&d), 0, sizeof d);
    return d;
}

// Registers the record under the name "P_Data" so queued connections can carry it.
int registerPDataMetaType();

Q_DECLARE_METATYPE(P_Data)

#endif // P_DATA_H
