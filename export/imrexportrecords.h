#ifndef IMREXPORTRECORDS_H
#define IMREXPORTRECORDS_H

#include <QtCore/QtGlobal>

// The records of the IMU, IMR and DMR files that GNSS/INS post-processing software reads, and
// the options the conversions fill for them. The file records are little-endian and packed
// (the host is little-endian); their sizes are the published ones and are checked below.

#pragma pack(push, 1)

// The 512-byte header of an IMR file ("$IMURAW").
struct P_ImrHeader
{
    char szHeader[8];        // "$IMURAW" and a NUL
    quint8 bIsIntelOrMotorola; // 0: little-endian
    double dVersionNumber;   // 8.8
    qint32 bDeltaTheta;      // 0: the records hold rates
    qint32 bDeltaVelocity;   // 0: the records hold accelerations
    double dDataRateHz;
    double dGyroScaleFactor;
    double dAccelScaleFactor;
    qint32 iUtcOrGpsTime;    // 2: GNSS time
    qint32 iRcvTimeOrCorrTime; // 0: not stated
    double dTimeTagBias;
    char szImuName[32];
    quint8 reserved1[4];
    char szProgramName[32];
    qint16 tCreate[6];       // month, day, year, hour, minute, second
    quint8 bLeverArmValid;
    qint32 lXoffset;         // mm
    qint32 lYoffset;
    qint32 lZoffset;
    quint8 reserved2[354];
};

// One 32-byte record of an IMU or IMR file: the time tag and the six values in units of
// 0.0001 deg/s and 0.0001 m/s².
struct P_ImrRecord
{
    double time;
    qint32 gx;
    qint32 gy;
    qint32 gz;
    qint32 ax;
    qint32 ay;
    qint32 az;
};

// The 512-byte header of a DMR file ("$DMIRAW").
struct P_DmrHeader
{
    char szHeader[8];        // "$DMIRAW" and a NUL
    quint16 headerSize;      // 512
    quint16 recordSize;      // 20
    quint16 word12;
    quint16 measurementType; // 1 distance, 2 speed
    quint16 word16;
    quint16 measurementResolution; // 1 low, 2 high
    quint16 word20;
    quint16 word22;
    double value24;
    quint8 reserved[480];
};

// One 20-byte record of a DMR file.
struct P_DmrRecord
{
    quint16 sync;            // 0xFFEE
    quint16 week;
    double time;
    double value;            // metres (distance) or m/s (speed)
};

#pragma pack(pop)

static_assert(sizeof(P_ImrHeader) == 512, "IMR header");
static_assert(sizeof(P_ImrRecord) == 32, "IMR record");
static_assert(sizeof(P_DmrHeader) == 512, "DMR header");
static_assert(sizeof(P_DmrRecord) == 20, "DMR record");

// The options of the three conversions (in memory only).
struct P_RawIMU_ConversionOptions
{
    double gpsTimeShiftMs = 0.0;
    qint32 rotationSwitch = 0;  // 1: rotate into the mounting frame
};

struct P_IMR_ConversionOptions
{
    double gpsTimeShiftMs = 0.0;
    qint32 rotationSwitch = 0;
    double gyroScaleFactor = 0.0001;
    double accelScaleFactor = 0.0001;
    quint8 leverArmValid = 0;
    qint32 leverArmX = 0;       // mm
    qint32 leverArmY = 0;
    qint32 leverArmZ = 0;
};

struct P_DMR_ConversionOptions
{
    double gpsTimeShiftMs = 0.0;
    qint32 word12 = 1;
    qint32 measurementType = 1;        // 1 distance, 2 speed
    quint16 word16 = 1;
    qint32 measurementResolution = 1;  // 1 low, 2 high
    qint32 word20 = 2;
    qint32 word22 = 1;
    double value24 = 0.0;
    quint16 gpsWeek = 0xFFFF;
};

#endif // IMREXPORTRECORDS_H
