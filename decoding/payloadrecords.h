/*
 * Lays out the bytes that the decoder reads and a recording stores, as plain structs with no code
 * of their own. Small blocks for status, angles, sensors, position and GNSS are nested by value
 * into the larger payloads, and packing makes a payload's size the plain sum of its parts. A
 * change to one block therefore moves the later fields of each payload that nests it. Integers
 * carry scaled values, and the same block can carry another scale in another payload, so the scale
 * belongs to the format and not to the type.
 */
#ifndef PAYLOADRECORDS_H
#define PAYLOADRECORDS_H

#include <QtCore/QtGlobal>

// Payload records of the output data formats and the blocks they are built from.
// They are the device's wire layouts and the record unit of ".bin" recordings: packed,
// little-endian, every field at a fixed byte offset. Nothing here decodes; PData does.
// Each record's size is checked against the layout at compile time, so a field typed one
// width wrong cannot slip into a recording.

#pragma pack(push, 1)

// ---- Status, supply and GNSS information blocks -------------------------------------

struct P_USW_Vinp_Temper
{
    quint16 usw;
    // Take the two parts with a shift and a mask: 0x44B0 gives type 1 (0x44B0 >> 14) and value
    // 1200 (0x44B0 & 0x3FFF). The value can't exceed 16383.
    quint16 voltageWord;  // type in bits 15..14, value in bits 13..0
    // Signed, so -55 is -5.5 degC.
    qint16 temperature;   // x10 degC
};

// The same 6 bytes as P_USW_Vinp_Temper with another meaning in the last word. Exchanging the two
// blocks in a payload changes no size, so no size check would notice.
struct P_USW_Vdd_Utermo
{
    quint16 usw;
    quint16 voltageWord;
    // Three index bits allow eight slots, so one word carries different quantities in turn. 0x0125
    // & 7 is slot 5; the index must be read before the rest of the word can be interpreted.
    qint16 multiplexedWord;  // slot index in bits 2..0
};

struct P_GNSS_InfoShort
{
    quint8 timeStatus;
    quint8 flags;
};

struct P_GNSS_Info
{
    P_GNSS_InfoShort info;
    quint8 satellites;
    // 0x0A14 means 20 ms for the position and 10 ms for the velocity; one byte each limits both to
    // 255 ms.
    quint16 latency;  // low byte position latency, high byte velocity latency, ms
};

// ---- Orientation and sensor blocks ----------------------------------------------------

struct P_OrientationAngles
{
    // Unsigned because 359.99 deg is 35999, above the 32767 a qint16 can hold. Pitch and roll need
    // their sign and stay signed.
    quint16 heading;  // /100 deg
    qint16 pitch;
    qint16 roll;
};

struct P_QuaternionAngles
{
    // A component of 0.7071 is 7071. Unit quaternion components lie within -1 to 1, so 10000 is
    // the largest magnitude and fits with room to spare.
    qint16 lk[4];  // /10000, Lk0 the scalar part
};

struct P_GyroAccMagSensors
{
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
};

struct P_GyroAccSensors
{
    qint16 gyro[3];
    qint16 acc[3];
};

// The 32-bit form of P_GyroAccSensors, 24 bytes instead of 12. The two can't be read through one
// another, although the field names agree.
struct P_GyroAccHRSensors
{
    qint32 gyro[3];
    qint32 acc[3];
};

// Only gyro and accelerometer are widened; the magnetometer keeps 16 bits, which gives 12 + 12 + 6
// = 30 bytes.
struct P_GyroAccMagHRSensors
{
    qint32 gyro[3];
    qint32 acc[3];
    qint16 mag[3];
};

struct P_ShockShot
{
    quint16 shock;
    quint16 shot;
};

struct P_TELV_OrientSensorsOutputPL
{
    P_OrientationAngles angles;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    P_USW_Vinp_Temper status;
};

// Angles stay at 16 bits while the inertial sensors get 32, so the block grows from 30 to 42 bytes
// and whatever follows it in a payload moves by 12.
struct P_TELV_OrientSensorsHROutputPL
{
    P_OrientationAngles angles;
    qint32 gyro[3];
    qint32 acc[3];
    qint16 mag[3];
    P_USW_Vinp_Temper status;
};

struct P_TELV_OrientHRSensorsHROutputPL
{
    // At /1000 a heading of 359.999 deg is 359999. A quint16 would end at 65.535 deg, hence 32
    // bits here.
    qint32 heading;  // /1000 deg
    qint32 pitch;
    qint32 roll;
    qint32 gyro[3];
    qint32 acc[3];
    qint16 mag[3];
    P_USW_Vinp_Temper status;
};

// P_TELV_OrientSensorsOutputPL with two words put in before the status. The status block thus
// starts at byte 28 instead of 24, and the size is 34 instead of 30.
struct P_OrientSensorsOutputCPl
{
    P_OrientationAngles angles;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
};

// Its 52 bytes are 12 for angles, 24 for gyro and accelerometer, 6 for the magnetometer, 4 for the
// two words and 6 for status.
struct P_OrientHRSensorsHROutputCPl
{
    qint32 heading;  // /1000 deg
    qint32 pitch;
    qint32 roll;
    // One deg/s is 100000, so the 32-bit range ends near 21474 deg/s.
    qint32 gyro[3];  // /100000 deg/s
    qint32 acc[3];   // /1000000 g
    qint16 mag[3];
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
};

// ---- Navigation blocks -------------------------------------------------------------------

struct P_Position
{
    // 180 deg is 1800000000, just inside the qint32 limit of 2147483647. One more decimal digit
    // would overflow, which is why the finer form below has 64 bits.
    qint32 latitude;   // /1e7 deg
    qint32 longitude;  // /1e7 deg
    qint32 height;
};

struct P_PositionVelocities
{
    P_Position position;
    qint32 velEast;  // /100 m/s
    qint32 velNorth;
    qint32 velUp;
};

// 180 deg at 1e9 is 180000000000 and needs 64 bits. Height stays at 32 bits, so the struct is 20
// bytes only because it is packed; natural alignment would pad it to 24.
struct P_PositionHR
{
    qint64 latitude;   // /1e9 deg
    qint64 longitude;  // /1e9 deg
    qint32 height;
};

struct P_PositionVelocitiesHR
{
    P_PositionHR position;
    // The /100 scale isn't fixed for this block: P_TELV_OPVT_GNSSextCommon nests the same type
    // with velocities at /1000000.
    qint32 velEast;  // /100 m/s
    qint32 velNorth;
    qint32 velUp;
};

struct P_Velocities
{
    qint32 velEast;
    qint32 velNorth;
    qint32 velUp;
};

struct P_GNSS_Position
{
    qint32 latitude;   // /1e7 deg
    qint32 longitude;  // /1e7 deg
    qint32 height;     // /100 m
};

struct P_GNSS_PositionHR
{
    qint64 latitude;   // /1e9 deg
    qint64 longitude;  // /1e9 deg
    // Ten times finer than in P_GNSS_Position: 1234 is 1.234 m here and 12.34 m there.
    qint32 height;     // /1000 m
};

struct P_GNSS_PositionRMS
{
    // The 16-bit word ends at 65.535 m.
    quint16 latRms;  // /1000 m
    quint16 lonRms;
    quint16 heightRms;
};

struct P_GNSS_Velocity
{
    qint32 horSpeed;  // /100 m/s
    // This 2-byte field leaves vertSpeed at offset 6, not a multiple of 4. Without packing it
    // would move to 8 and the block would grow from 10 to 12 bytes.
    quint16 track;    // /100 deg, unsigned
    qint32 vertSpeed;
};

struct P_GNSS_Solution
{
    P_GNSS_Position position;
    P_GNSS_Velocity velocity;
};

struct P_GNSS_SolutionHR
{
    P_GNSS_PositionHR position;
    P_GNSS_Velocity velocity;
};

// The single leading byte puts the words at odd offsets within the block. Copy them out by value
// instead of binding a quint16 pointer to them.
struct P_GNSS_Angles
{
    quint8 posType;
    quint16 heading;  // /100 deg
    qint16 pitch;
    quint16 headingStd;
    quint16 pitchStd;
};

struct P_Barometric
{
    // Normal air pressure, 101325 Pa, doesn't fit 16 bits, but in steps of 2 Pa it is 50662, read
    // back as 101324 Pa. Nothing in the block tells which of the two meanings applies, so the
    // reader must know the format.
    quint16 pressure;  // x2 Pa, or /100 m in the wave formats
    qint32 height;     // /100 m
};

struct P_BaroCodes
{
    quint16 up;
    quint16 ut;
};

// Only heave has 32 bits; the other five values are 16-bit, giving 4 + 10 = 14 bytes.
struct P_Heave
{
    qint32 heave;
    qint16 surge;
    qint16 sway;
    qint16 heaveVelocity;  // /100 m/s
    qint16 surgeVelocity;
    qint16 swayVelocity;
};

struct P_SentenceHeight
{
    qint32 height;
    qint32 b;  // B class of the sentence
};

// ---- Aiding blocks ------------------------------------------------------------------------

struct P_Odometer
{
    qint32 odometer;  // x0.001
};

struct P_AirSpeed
{
    qint16 airSpeed;  // x0.01
};

struct P_Wind
{
    qint16 north;
    qint16 east;
    quint16 northStd;
    quint16 eastStd;
};

struct P_ExternalPosition
{
    qint32 latitude;   // x1e-7 deg
    qint32 longitude;  // x1e-7 deg
    // Millimetres, so 1500 is 1.5 m. It is finer than the /100 m of P_GNSS_Position, so the
    // heights can't be copied across unscaled.
    qint32 altitude;   // x0.001 m
    quint16 latitudeStd;
    quint16 longitudeStd;
    quint16 altitudeStd;
    quint16 latency;  // x0.001
};

struct P_DopplerPosition
{
    qint32 latitude;
    qint32 longitude;
    qint32 altitude;
    qint16 shift;
    quint16 shiftStd;
};

// The parts add up to 4 + 2 + 8 + 20 + 16 = 50 bytes, and the closing word makes 52. Heading
// aiding isn't included here; it has P_ExternalHeading.
struct P_AidingData
{
    P_Odometer odometer;
    P_AirSpeed airSpeed;
    P_Wind wind;
    P_ExternalPosition externalPosition;
    P_DopplerPosition dopplerPosition;
    quint16 newAidingData;
};

struct P_ExternalHeading
{
    quint16 heading;     // x0.01 deg
    quint16 headingStd;  // x0.01
    quint16 latency;     // x0.001
};

// ---- Sentence fragments -----------------------------------------------------------------

struct P_TrueHeading
{
    quint16 heading;  // x100
    quint8 flag;
};

// The same 3 bytes as P_TrueHeading, but a separate type, so overloads can tell them apart. The
// P_GPHDT_PL and P_GPHDM_PL names below are aliases and add no such distinction.
struct P_MagneticHeading
{
    quint16 heading;  // x100
    quint8 flag;
};

struct P_HEHDT_PL
{
    quint16 heading;  // x100
    quint8 trueFlag;  // 1 when the indicator is "T"
};

using P_GPHDT_PL = P_TrueHeading;
using P_GPHDM_PL = P_MagneticHeading;

struct P_SpeedInKnotsKph
{
    // 10 knots is 1000 here and 1852 in the kph field, since both are kept at x100.
    qint32 knots;  // x100
    qint32 kph;    // x100
};

// The leading flag makes it 9 bytes, and the speeds start at offset 1.
struct P_LT_Speed
{
    quint8 flag;
    qint32 longitudinal;  // x100
    qint32 transverse;    // x100
};

struct P_GPVTG_PL
{
    P_TrueHeading trueTrack;
    P_MagneticHeading magneticTrack;
    P_SpeedInKnotsKph groundSpeed;
};

struct P_GPVBW_PL
{
    P_LT_Speed water;
    P_LT_Speed ground;
};

// At 3 + 3 + 8 = 14 bytes it is as long as P_GPVTG_PL, so length can't tell the two apart.
struct P_GPVHW_PL
{
    P_TrueHeading trueHeading;
    P_MagneticHeading magneticHeading;
    P_SpeedInKnotsKph waterSpeed;
};

// ---- AHRS and IMU payloads ---------------------------------------------------------------

struct P_FullOutputDataPl
{
    // These 34 bytes open several larger payloads. P_OrientSensorsOutputCPl has the same length
    // and offsets, but here the sensor words are raw and the last status word is multiplexed.
    P_OrientationAngles angles;
    qint16 rawGyro[3];
    qint16 rawAcc[3];
    qint16 rawMag[3];
    quint16 shock;
    quint16 shot;
    P_USW_Vdd_Utermo status;
};

struct P_QuaternionOfOrientationPl
{
    P_OrientationAngles angles;
    qint16 quaternion[4];  // /10000
    quint16 shock;
    quint16 shot;
    // Keeps the status at byte 28 (6 + 8 + 4 + 10), where the 34-byte calibrated block has it. The
    // shock and shot words don't line up with that block: they start at 14 instead of 24.
    quint8 unused[10];
    P_USW_Vinp_Temper status;
};

struct P_NMEA_PL
{
    P_OrientationAngles angles;
    quint8 unused[4];
    quint16 usw;
    // A plain value, 1215 for 12.15 V, with no type bits. P_MainDataPl has the packed voltage word
    // at this same offset, and both are 16 bytes long.
    qint16 vinp;         // x100 V
    qint16 temperature;  // x10 degC
};

struct P_MainDataPl
{
    P_OrientationAngles angles;
    quint8 unused[4];
    quint16 usw;
    quint16 voltageWord;
    qint16 temperature;
};

// As long as P_IMUClbDataPl, 30 bytes, but the three words after the magnetometer differ: two
// codes and shock here, pressure, shock and shot there.
struct P_IMU_ADC_DataPl
{
    qint16 rawGyro[3];
    qint16 rawAcc[3];
    qint16 rawMag[3];
    quint16 baroUP;
    quint16 baroUT;
    quint16 shock;
    P_USW_Vdd_Utermo status;
};

struct P_IMUClbDataPl
{
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    quint16 pressure;  // x2 Pa
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
};

struct P_IMU_NMEA_PL
{
    // A rate of 1.25 is 125 here, while the binary high-resolution payloads use 100000 per deg/s.
    // The field types agree, so only the format tells which divisor to use.
    qint32 gyro[3];  // x100
    qint32 acc[3];   // x1e4
    qint32 mag[3];
    qint32 pressure;
    qint32 timeStamp;
    quint16 usw;
    qint16 vinp;         // x100 V
    qint16 temperature;  // x10 degC
};

// Has a shock word but no shot word, so the status starts at byte 26 and the payload is 32 bytes.
struct P_IMU_GA_DataPl
{
    qint32 gyro[3];  // /100000 deg/s
    qint32 acc[3];   // /1000000 g
    quint16 shock;
    P_USW_Vinp_Temper status;
};

struct P_IMU_OrientationPL
{
    P_OrientationAngles angles;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    // Takes the four bytes that shock and shot occupy in P_OrientSensorsOutputCPl. Both structs
    // are 34 bytes, and reading one as the other would split this number into two words.
    qint32 timeStamp;
    P_USW_Vinp_Temper status;
};

// Same layout as the calibrated high-resolution orientation block; a type of its own so
// that the format's slot and recorder overloads stay distinct.
struct P_AHRS_CalibrHROutputDataPL
{
    P_OrientHRSensorsHROutputCPl block;
};

struct P_IMU_PlatformStabPL
{
    qint32 gyro[3];  // /100000 deg/s
    quint16 heading;
    qint16 pitch;
    qint16 roll;
    // Temperature comes before usw here, the reverse of the common status block, so that block
    // can't be nested in its place.
    qint16 temperature;  // /10 degC
    quint16 usw;
};

// The first 52 bytes have the offsets of P_OrientHRSensorsHROutputCPl. The aiding fields follow
// from byte 52, and the closing unused bytes bring the total to 100.
struct P_AHRS_Calibrated_And_AD_PL
{
    qint32 heading;  // /1000 deg
    qint32 pitch;
    qint32 roll;
    qint32 gyro[3];
    qint32 acc[3];
    qint16 mag[3];  // x10, fixed scale
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
    qint16 airSpeed;
    qint16 windNorth;
    qint16 windEast;
    quint16 windNorthStd;
    quint16 windEastStd;
    P_ExternalPosition externalPosition;
    quint16 extHeading;
    quint16 extHeadingStd;
    quint16 extHeadingLatency;
    quint16 newAidingData;
    quint8 unused[10];
};

// The reply record of the ADC data run; ".dat" recordings hold these back to back.
struct P_RunAdcDataPl
{
    // Record n of a recording starts at 22 * n, so record 10 is at byte 220. A changed size would
    // misplace each record after the first.
    qint16 rawGyro[3];
    qint16 rawAcc[3];
    qint16 rawMag[3];
    qint16 adcZero;
    qint16 multiplexedWord;
};

// ---- TELV navigation payloads -----------------------------------------------------------

struct P_TELV_SensorsOutputDataPL
{
    // Totals 84 bytes: 34 for the nested block, 28 for GNSS position, RMS and velocity, 4 for
    // time, 10 single bytes, three words and two closing bytes.
    P_FullOutputDataPl full;
    P_GNSS_Position gnssPosition;
    P_GNSS_PositionRMS gnssPositionRms;
    P_GNSS_Velocity gnssVelocity;
    qint32 gnssTimeMs;
    quint8 gnssTimeStatus;
    quint8 gnssSolStatus;
    quint8 gnssPosType;
    quint8 gnssSVs;
    quint8 gnssSolnSVs;
    quint8 gnssL1SVs;
    quint8 gnssMulti;
    quint8 gnssExtSol;
    quint8 gnssGalBei;
    quint8 gnssGpsGlo;
    quint16 latency;
    quint16 baroUP;
    quint16 baroUT;
    quint8 newGps;
    quint8 unused;
};

struct P_TELV_FullOutputDataPL
{
    // A reader must know which meaning of the shot word it wants: taken as declination, 1050 is
    // 10.50 deg.
    P_FullOutputDataPl full;  // its shot word is also the magnetic declination x100
    P_PositionVelocities positionVelocities;
    P_GNSS_Solution gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    quint16 baroUP;
    quint16 baroUT;
    quint8 newGps;
};

// The pattern that the longer formats extend: orientation at byte 0, position at 30, GNSS solution
// at 54, time at 76, GNSS information at 80, barometer at 85 and the flag at 91.
struct P_TELV_OPVTOutputDataPL
{
    P_TELV_OrientSensorsOutputPL orientSensors;
    P_PositionVelocities positionVelocities;
    P_GNSS_Solution gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    P_Barometric barometric;
    quint8 newGps;
};

struct P_TELV_MinOutputDataPL
{
    P_OrientationAngles angles;
    P_USW_Vinp_Temper status;
    P_PositionVelocities positionVelocities;
    qint32 gnssTimeMs;
    quint8 gnssTimeStatus;
    quint8 gnssSVs;
};

// The quaternion takes 8 bytes where the angles take 6, so each later field lies 2 bytes further
// on than in P_TELV_OPVTOutputDataPL.
struct P_TELV_QPVTOutputDataPL
{
    P_QuaternionAngles quaternion;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    P_USW_Vinp_Temper status;
    P_PositionVelocities positionVelocities;
    P_GNSS_Solution gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    P_Barometric barometric;
    quint8 newGps;
};

struct P_TELV_OPVT2AOutputDataPL
{
    P_TELV_OrientSensorsOutputPL orientSensors;
    P_PositionVelocities positionVelocities;
    P_GNSS_Solution gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    // Inserted before the barometric block, which moves from byte 85 to 94; the payload grows from
    // 92 to 101 bytes.
    P_GNSS_Angles gnssAngles;
    P_Barometric barometric;
    quint8 newGps;
};

struct P_TELV_OPVT2AWOutputDataPL
{
    P_TELV_OrientSensorsOutputPL orientSensors;
    P_PositionVelocities positionVelocities;
    P_GNSS_Solution gnssSolution;
    qint32 gnssTimeMs;
    // The week is put in the middle and not appended, so GNSS information starts at byte 82
    // instead of 80 and all that follows shifts with it.
    quint16 gpsWeek;
    P_GNSS_Info gnssInfo;
    P_GNSS_Angles gnssAngles;
    P_Barometric barometric;
    quint8 newGps;
};

// The field order of P_TELV_OPVT2AOutputDataPL with wider blocks: 42 + 32 + 30 bytes replace 30 +
// 24 + 22, and the total rises from 101 to 129.
struct P_TELV_OPVT2AHROutputDataPL
{
    P_TELV_OrientSensorsHROutputPL orientSensors;
    P_PositionVelocitiesHR positionVelocities;
    P_GNSS_SolutionHR gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    P_GNSS_Angles gnssAngles;
    P_Barometric barometric;
    quint8 newGps;
};

struct P_TELV_OPVTHSSOutputDataPL
{
    P_TELV_OrientSensorsHROutputPL orientSensors;
    P_PositionVelocitiesHR positionVelocities;
    // Sits between position and GNSS solution, so the solution starts at byte 88 instead of 74.
    P_Heave heave;
    P_GNSS_SolutionHR gnssSolution;
    qint32 gnssTimeMs;
    quint16 gpsWeek;
    P_GNSS_Info gnssInfo;
    P_GNSS_Angles gnssAngles;
    P_Barometric barometric;
    quint8 newGps;
};

// Differs from P_TELV_OPVTHSSOutputDataPL only in its orientation block, which is 6 bytes longer
// and makes the total 151 instead of 145.
struct P_TELV_OPVTHSSHROutputDataPL
{
    P_TELV_OrientHRSensorsHROutputPL orientSensors;
    P_PositionVelocitiesHR positionVelocities;
    P_Heave heave;
    P_GNSS_SolutionHR gnssSolution;
    qint32 gnssTimeMs;
    quint16 gpsWeek;
    P_GNSS_Info gnssInfo;
    P_GNSS_Angles gnssAngles;
    P_Barometric barometric;
    quint8 newGps;
};

struct P_TELV_OPVTADOutputDataPL
{
    P_TELV_OrientSensorsHROutputPL orientSensors;
    P_PositionVelocitiesHR positionVelocities;
    P_GNSS_SolutionHR gnssSolution;
    qint32 gnssTimeMs;
    P_GNSS_Info gnssInfo;
    // Spelled out because only 5 bytes are sent here; nesting the 9-byte P_GNSS_Angles would shift
    // the rest by 4.
    quint8 gnssAnglesPosType;
    quint16 gnssHeading;  // /100 deg
    quint16 gnssPitchWord;
    P_Barometric barometric;
    // Not the last byte in this format: it is at 124, and the 52 aiding bytes follow it up to 177.
    quint8 newGps;
    P_AidingData aiding;
};

// Leaves out magnetometer, voltage and temperature; usw stands alone at byte 18, and the whole is
// 58 bytes.
struct P_TELV_OPVT_ShortPL
{
    P_OrientationAngles angles;
    qint16 gyro[3];
    qint16 acc[3];
    quint16 usw;
    P_PositionVelocities positionVelocities;
    qint32 gnssLat;  // /1e7 deg
    qint32 gnssLon;
    qint32 gnssHeight;  // /100 m
    quint8 gnssFlags;
    quint8 gnssSatellites;
};

struct P_TELV_OPVT_Raw_IMU_PL
{
    // Nanoseconds need 64 bits, as a 32-bit count would wrap after about 4.3 s.
    quint64 gpsTime;     // ns
    quint64 gpsImuTime;  // ns
    qint32 gyro[3];      // /10000
    qint32 acc[3];       // /10000
    quint16 usw;
    quint32 heading;  // /1000 deg
    qint32 pitch;
    qint32 roll;
    P_PositionVelocitiesHR positionVelocities;
    quint8 gnssTimeStatus;
    quint8 gnssFlags;
    quint8 gnssSatellites;
    quint8 newGps;
};

// The first 180 bytes that the two extended-GNSS navigation payloads share.
struct P_TELV_OPVT_GNSSextCommon
{
    quint32 tow;      // /1000 s
    // 359.999999 deg is 359999999, which fits 32 bits. Pitch and roll have the same width but are
    // signed.
    quint32 heading;  // /1000000 deg
    qint32 pitch;
    qint32 roll;
    P_PositionVelocitiesHR positionVelocities;  // its velocities are the /1000000 ones
    qint32 gyro[3];                             // /1000000
    qint32 acc[3];                              // /1000000
    qint16 mag[3];                              // x10
    quint16 pressure;                           // x2 Pa
    qint16 temperature;                         // /100 degC
    quint16 usw;
    quint8 gnssEcefPosType;
    // An Earth radius of about 6378137 m is 637813700 at this scale. At /1000 it would overflow 32
    // bits.
    qint32 gnssEcef[3];  // /100 m
    quint16 gnssPosAccuracy;
    qint32 gnssEcefVel[3];  // /1000000 m/s
    quint16 gnssSpeedAccuracy;
    qint64 gnssLat;  // /1e9 deg
    qint64 gnssLon;
    qint32 gnssHeight;    // /1000 m
    // The two possible contents have the same size, so the reader must know which one the device
    // was set to send before naming the three numbers.
    qint32 gnssVel[3];    // speed, track, vertical speed; or east, north, up
    quint8 gnssAnglesPosType;
    quint16 gnssHeading;  // /100 deg
    quint8 gnssSatellites;
    quint8 gnssTimeStatus;
    quint8 gnssFlags;
    quint16 dop[5];  // gdop, pdop, hdop, vdop, tdop /1000
    quint16 diffAge;  // /10 s
    quint8 gpsHours;
    quint8 gpsMinutes;
    quint8 gpsSeconds;
    quint16 gpsDSeconds;
    quint8 gpsMonth;
    quint8 gpsDay;
    quint16 gpsYear;
    qint32 utcWord;
    qint32 latencyEcefTime;
};

struct P_TELV_OPVT_GNSSext_PL
{
    P_TELV_OPVT_GNSSextCommon common;
    quint8 velocityLatency;
    quint16 latencyPosTime;
    quint8 latencyVelTime;
    quint8 gnssExtNewGps;
    quint8 newGps;
};

// The week is placed right after the common part, so velocityLatency is at byte 182 here and at
// 180 in P_TELV_OPVT_GNSSext_PL. Only the first 180 bytes can share decoding code.
struct P_TELV_OPVT_GNSSext2_PL
{
    P_TELV_OPVT_GNSSextCommon common;
    quint16 gpsWeek;
    quint8 velocityLatency;
    quint16 latencyPosTime;
    quint8 latencyVelTime;
    quint8 gnssExtNewGps;
    quint8 newGps;
};

struct P_TELV_MagAlignment_PL
{
    // 500000 stands for 0.5.
    qint32 values[6];  // x1e-6
    quint16 usw;
};

struct P_TELV_NMEA_PL
{
    qint32 latitude;   // x1e7 deg
    qint32 longitude;  // x1e7 deg
    P_SentenceHeight sentenceHeight;
    P_NMEA_PL nmea;
    qint32 timeStamp;
};

// Keeps the 36-byte sentence payload whole at the front and appends the sensors, 60 bytes in all.
struct P_INS_Sensors_NMEA_PL
{
    P_TELV_NMEA_PL telv;
    qint32 gyro[3];  // x100
    qint32 acc[3];   // x1e4
};

// ---- Tessary, wave-sensor and winch-drive payloads ---------------------------------------

struct P_Tessary_FullOutputDataPL
{
    P_FullOutputDataPl full;
    P_Heave heave;
    quint16 baroUP;
    quint16 baroUT;
};

struct P_Tessary_CalibrOutputDataPL
{
    P_OrientSensorsOutputCPl orientSensors;
    P_Heave heave;
    P_Barometric barometric;
};

// Also 34 bytes, like several AHRS payloads, but with a 32-bit height where they have shock and
// shot.
struct P_Tessary_MinOutputDataPL
{
    P_OrientationAngles angles;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    qint32 height;
    P_USW_Vinp_Temper status;
};

struct P_Tessary_NMEA_PL
{
    P_SentenceHeight sentenceHeight;
    P_NMEA_PL nmea;
};

// With the 8-byte quaternion in place of angles it is 56 bytes, 2 more than
// P_Tessary_CalibrOutputDataPL.
struct P_Tessary_QuaterOutputDataPL
{
    P_QuaternionAngles quaternion;
    qint16 gyro[3];
    qint16 acc[3];
    qint16 mag[3];
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
    P_Heave heave;
    P_Barometric barometric;
};

struct P_Tessary_CalibrHROutputDataPL
{
    P_OrientHRSensorsHROutputCPl orientSensors;
    P_Heave heave;
    P_Barometric barometric;
};

struct P_ABB_SmartWinchDrivePL
{
    P_OrientationAngles angles;
    qint32 gyro[3];  // /100000 deg/s
    qint32 acc[3];   // /1000000 g
    qint16 mag[3];   // x10
    quint16 shock;
    quint16 shot;
    P_USW_Vinp_Temper status;
    // Own and remote values alternate from here to the accelerations, so the pairs can't be read
    // as two consecutive blocks. 1.5 m is 15000.
    qint32 heave;        // /10000 m
    qint32 remoteHeave;  // /10000 m
    qint16 heaveVelocity;
    qint16 remoteHeaveVelocity;
    qint16 heaveAcceleration;
    qint16 remoteHeaveAcceleration;
    qint16 rotationPoint[3];  // /100 m
    quint8 tcpTarget1;
    quint8 tcpTarget2;
    quint16 tcpTarget1Watchdog;
    quint16 tcpTarget2Watchdog;
    P_Barometric barometric;
};

// One line of a wave spectrum slot.
struct P_WaveSpectrumLine
{
    quint16 frequency;  // x0.0001
    quint32 density;    // x0.001
};

struct P_WS_PL
{
    P_OrientSensorsOutputCPl orientSensors;
    qint32 heave;
    qint16 heaveVelocity;  // x0.01
    qint32 baroHeight;     // x0.01
    quint16 hs;            // x0.01 m
    quint16 hWave;
    // The longest period that fits is 65.535 s.
    quint16 tWave;     // x0.001 s
    quint16 tWaveMax;  // x0.001 s
    quint16 waveDirection;
    quint16 waveEnergy;
    qint16 fourier[4];  // x0.001
    // Each record holds eight lines, so a longer spectrum has to be gathered over several records
    // by this number.
    quint8 spectrumSlot;
    P_WaveSpectrumLine spectrum[8];
};

struct P_Pelmar_PL
{
    P_OrientSensorsOutputCPl orientSensors;
    // The position is put in after the orientation block and there is no barometric height, so the
    // wave fields do not share the offsets of P_WS_PL.
    P_PositionVelocitiesHR positionVelocities;
    qint32 heave;
    qint16 heaveVelocity;
    quint16 hs;
    quint16 hWave;
    quint16 tWave;
    quint16 tWaveMax;
    quint16 waveDirection;
    quint16 waveEnergy;
    qint16 fourier[4];
    quint8 spectrumSlot;
    P_WaveSpectrumLine spectrum[8];
    P_GNSS_SolutionHR gnssSolution;
    qint32 gnssTimeMs;
    quint16 gpsWeek;
    P_GNSS_Info gnssInfo;
    P_GNSS_Angles gnssAngles;
    quint8 newGps;
};

// ---- Outside-device payloads ----------------------------------------------------------------

struct P_NAV440_PL
{
    // 8192 is 45 deg (8192 * 180 / 32768). Roll comes first here and heading last, the reverse of
    // P_OrientationAngles.
    qint16 roll;  // x180/2^15 deg
    qint16 pitch;
    qint16 heading;
    qint16 gyro[3];  // x630/2^15 deg/s
    qint16 velNorth;  // x2^-7 m/s
    qint16 velEast;
    qint16 velUp;
    // Longitude comes before latitude, unlike in the P_Position blocks. 2^30 is 90 deg.
    qint32 longitude;  // x180/2^31 deg
    qint32 latitude;
    // The offset makes heights down to -100 m possible in an unsigned word: 400 is 0 m and 2000 is
    // 400 m.
    quint16 altitude;  // x0.25 - 100 m
    quint16 itow;
    quint16 bitStatus;
};

struct P_COBHAM_UAV_200_SATCOM_PL
{
    qint32 latitude;   // x1e4
    qint32 longitude;  // x1e4
    qint32 altitude;
    qint32 height;
    qint16 date[3];  // in the order of the line
    qint16 time[3];
    qint32 northVelocity;  // x10
    qint32 eastVelocity;
    qint32 groundSpeed;
    qint32 track;
    qint32 roll;  // x10
    qint32 pitch;
    qint32 heading;
    qint32 magneticHeading;
    qint32 rollRate;  // x10
    qint32 pitchRate;
    qint32 headingRate;
};

struct P_TRISKEL_200_PL
{
    quint8 status;
    quint8 unused;
    quint16 rateA;
    quint16 rateB;
};

struct SPAN_RawIMU_Extended_PL
{
    quint8 timeStatus;
    qint32 headerMilliseconds;
    quint32 week;
    double seconds;
    qint32 imuStatus;
    // X is element 2, Y is element 1 negated and Z is element 0: {980, 20, 5} gives X 5, Y -20, Z
    // 980.
    qint32 accZYX[3];   // Z, minus Y, X as the message carries them
    qint32 gyroZYX[3];  // Z, minus Y, X
};

// ---- Sentence records --------------------------------------------------------------------

struct P_TSS1_PL
{
    quint8 horizontalAcc;
    // Reinterpret it as qint16 before use: 0xFFFE is -2, not 65534.
    quint16 verticalAcc;  // two's complement as sent
    qint16 heave;         // cm
    qint16 roll;          // x100
    qint16 pitch;         // x100
};

struct P_TSS1_HEHDT_PL
{
    P_TSS1_PL tss1;
    P_HEHDT_PL hehdt;
};

// A live run fills the first 32 bytes; the rest keeps the places of the heading and
// speed sentences of the combined record.
struct P_Seatex_019_PL
{
    qint16 status;
    qint16 status2;
    double roll;   // rad
    double pitch;  // rad
    double heave;  // m
    qint32 time;
    // 52 is the sum of the five sentence fragments in P_SeatexCombined_PL, 3 + 3 + 14 + 18 + 14,
    // so both records are 84 bytes. A change to one of those fragments has to be matched here.
    quint8 headingAndSpeed[52];
};

struct P_SeatexCombined_PL
{
    qint16 status;
    qint16 status2;
    double roll;
    double pitch;
    double heave;
    qint32 time;
    P_GPHDT_PL gphdt;
    P_GPHDM_PL gphdm;
    P_GPVTG_PL gpvtg;
    P_GPVBW_PL gpvbw;
    P_GPVHW_PL gpvhw;
};

struct P_Seatex_014_PL
{
    qint16 status;
    qint16 status2;
    double heave;
    double heaveVelocity;
    double heaveAcceleration;
};

// Has the same first 20 bytes as P_Seatex_019_PL, ending before heave.
struct P_Seatex_PR_PL
{
    qint16 status;
    qint16 status2;
    double roll;   // rad
    double pitch;  // rad
};

struct P_PSMCC_PL
{
    qint32 roll;  // x100
    qint32 pitch;
    qint32 heading;
    qint32 surge;
    qint32 sway;
    qint32 heave;
    qint32 surgeVelocity;
    qint32 swayVelocity;
    qint32 heaveVelocity;
    qint32 acc[3];  // x1000
};

struct P_PRDID_PL
{
    // Pitch comes before roll, the opposite of P_PSMCC_PL; a copy by position would exchange them.
    qint32 pitch;  // x100
    qint32 roll;
    qint32 heading;
};

// ---- Other makers' binary packets ------------------------------------------------------------

struct P_Simrad_EM3000_PL
{
    quint8 status;
    quint8 header;  // 0x90
    qint16 roll;
    qint16 pitch;
    qint16 heave;  // cm
    quint16 heading;
};

struct P_MRU_Normal_PL
{
    quint8 start;  // "Q" or "q"
    quint8 length;
    quint8 identifier;  // 0x85
    // The three header bytes put the floats at odd offsets, so they must be copied out and not
    // read through an aligned float pointer.
    float roll;         // rad
    float pitch;        // rad
    float heave;
    float rateZ;
    float rateY;
    float heaveVelocity;
    float accZ;
    float accY;
    float heaveAcceleration;
};

struct P_MRU_Normal_10_PL
{
    quint8 start;
    quint8 length;
    quint8 identifier;  // 0x10
    float roll;
    float pitch;
    float yaw;
    float surge;
    float sway;
    float heave;
    float surgeVelocity;
    float swayVelocity;
    float heaveVelocity;
    // Y is stored before X in this packet, and likewise for the rates and accelerations of
    // P_MRU_Normal_37_PL.
    float accY;
    float accX;
    float accZ;
};

struct P_MRU_Normal_37_PL
{
    quint8 start;
    quint8 length;
    quint8 identifier;  // 0x37
    float roll;
    float pitch;
    float yaw;
    float rateY;
    float rateX;
    float rateZ;
    float surgeVelocity;
    float swayVelocity;
    float heaveVelocity;
    float accY;
    float accX;
    float accZ;
    qint32 time;
};

// At 3 + 9 * 4 = 39 bytes it is as long as P_MRU_Normal_PL, so the identifier and not the length
// has to tell them apart.
struct P_MRU_Normal_0E_PL
{
    quint8 start;
    quint8 length;
    quint8 identifier;  // 0x0E
    float roll;
    float pitch;
    float yaw;
    float surge;
    float sway;
    float heave;
    float surgeVelocity;
    float swayVelocity;
    float heaveVelocity;
};

struct P_HARVEL_GA_PL
{
    qint16 gyro[3];
    qint16 acc[3];
};

struct P_IMU_GAM_DataPl
{
    qint32 gyro[3];
    qint32 acc[3];
    qint16 mag[3];
    quint16 status;
    qint32 time;
    qint16 temperature;
};

// Its name differs from P_IMU_GAM_DataPl only in the case of one letter. It lacks the
// magnetometer, so status is at byte 24 instead of 30.
struct P_IMU_GAm_DataPl
{
    qint32 gyro[3];
    qint32 acc[3];
    quint16 status;
    qint32 time;
    qint16 temperature;
};

// As long as P_IMU_GAm_DataPl, 32 bytes, but the last 8 bytes are one time value.
struct P_IMU_TGA_DataPl
{
    qint32 gyro[3];
    qint32 acc[3];
    quint64 time;  // ns
};

// ---- Replies that PData keeps a word of ----------------------------------------------------

struct P_GetBitPl
{
    quint32 word;
};

struct P_DeviceSelfTestPl
{
    quint32 word;
};

#pragma pack(pop)

// Widths of the wire layouts; a wrong field width breaks recordings and replays.
static_assert(sizeof(P_USW_Vinp_Temper) == 6 && sizeof(P_USW_Vdd_Utermo) == 6, "status blocks");
// A size check catches a wrong width but not two equally wide fields exchanged, so the field order
// has to be compared with the layout by hand.
static_assert(sizeof(P_GNSS_InfoShort) == 2 && sizeof(P_GNSS_Info) == 5, "GNSS information");
static_assert(sizeof(P_OrientationAngles) == 6 && sizeof(P_QuaternionAngles) == 8, "angles");
static_assert(sizeof(P_GyroAccMagSensors) == 18 && sizeof(P_GyroAccSensors) == 12, "sensors");
static_assert(sizeof(P_GyroAccHRSensors) == 24 && sizeof(P_GyroAccMagHRSensors) == 30, "HR sensors");
static_assert(sizeof(P_TELV_OrientSensorsOutputPL) == 30, "orientation block");
static_assert(sizeof(P_TELV_OrientSensorsHROutputPL) == 42, "orientation HR block");
static_assert(sizeof(P_TELV_OrientHRSensorsHROutputPL) == 48, "orientation HR HR block");
static_assert(sizeof(P_OrientSensorsOutputCPl) == 34, "calibrated orientation block");
static_assert(sizeof(P_OrientHRSensorsHROutputCPl) == 52, "calibrated HR orientation block");
static_assert(sizeof(P_Position) == 12 && sizeof(P_PositionVelocities) == 24, "position");
// These also fail if the packing is lost, since P_PositionHR would then be padded to 24 bytes.
static_assert(sizeof(P_PositionHR) == 20 && sizeof(P_PositionVelocitiesHR) == 32, "position HR");
static_assert(sizeof(P_GNSS_Velocity) == 10 && sizeof(P_GNSS_Solution) == 22, "GNSS solution");
static_assert(sizeof(P_GNSS_SolutionHR) == 30 && sizeof(P_GNSS_Angles) == 9, "GNSS HR, angles");
static_assert(sizeof(P_Barometric) == 6 && sizeof(P_Heave) == 14, "barometric, heave");
static_assert(sizeof(P_AidingData) == 52 && sizeof(P_ExternalPosition) == 20, "aiding");
static_assert(sizeof(P_DopplerPosition) == 16 && sizeof(P_Wind) == 8, "aiding parts");
static_assert(sizeof(P_GPVTG_PL) == 14 && sizeof(P_GPVBW_PL) == 18 && sizeof(P_GPVHW_PL) == 14,
              "sentence fragments");
static_assert(sizeof(P_TELV_OPVT_GNSSextCommon) == 180, "extended GNSS common part");
static_assert(sizeof(P_RunAdcDataPl) == 22, "ADC run record");

#endif // PAYLOADRECORDS_H
