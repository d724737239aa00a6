#ifndef VISTRELCONSTSTYPES_H
#define VISTRELCONSTSTYPES_H

#include "protocol/begsetpayload.h"
#include "protocol/telvframe.h"

#include <QVector>
#include <QtGlobal>

#include <cstddef>

// The device frames the plug-ins receive and send, the device's parameter block as they see
// it, and the 3072-byte parameter record they keep per device and store as a ".prm" file.
// Packed and little-endian as on the wire: a received frame of the right length is copied
// whole into its record. The ".prm" layout is the main program's parameter image, so files
// written by a plug-in and by the main program are interchangeable.

constexpr quint16 kVistrelHeaderWord = quint16(kTelvSync1 | kTelvSync2 << 8); // AA 55 on the wire

// Whole frames and their parts.
constexpr int kVistrelHeaderSize = kTelvFrameHeaderSize;
constexpr int kVistrelCommandSize = kTelvCommandFrameSize;
constexpr int kVistrelAckSize = kTelvAckFrameSize;
constexpr int kKRYParamPayloadSize = 2048;
constexpr int kKRYParamFrameSize = 2056;
constexpr int kDevInfoFrameSize = 174;
constexpr int kFirmwareFrameSize = 58;
constexpr int kFirmwareTextSize = 50;
constexpr int kStartClbFrameSize = 30;
constexpr int kPrmDataSize = 3072;

// Device command codes the plug-ins send (in a namespace of their own: the main program's
// code table uses the same names).
namespace VistrelCmd {
constexpr quint8 cmdStop = 0xFE;
constexpr quint8 cmdParamRead = 0x0B;
constexpr quint8 cmdParamLoad = 0x0E;
constexpr quint8 cmdDevInfo = 0x12;
constexpr quint8 cmdFirmware = 0x1F;
constexpr quint8 cmdClearMagFieldClb = 0x2F;
constexpr quint8 cmdStartStandardOutput = 0x80;
}

#pragma pack(push, 1)

struct P_Header {
    quint16 Header;        // kVistrelHeaderWord
    quint8 MessageType;    // 0 in host commands, 1 in data frames
    quint8 Reserved;       // 0 in frames the plug-ins build
    quint16 MessageLength; // frame size - 2
};

struct TCheckSum {
    quint16 CheckSum; // sum of the frame's bytes from 2 to size - 3, modulo 65536
};

// The initial-alignment payloads are the protocol's own records.
typedef P_BegsetPayload TKRYBegsetPayload;
typedef TKRYBegsetPayload *PP_BegsetPayload;
typedef P_BegsetExtension TBegsetExtraPayload;
typedef TBegsetExtraPayload *PP_BegsetExtraPayload;

struct TExtendedBegsetPayload {
    TKRYBegsetPayload BasicBegset;
    TBegsetExtraPayload ExtraBegset;
};

struct P_ShtatDataPayload {
    qint16 Data[17]; // the device's raw output record in its fixed order
};

struct TDevInfoPayload {
    char ID_sn[8];
    char ID_fw[40];
    quint8 Press_Sens;
    quint8 IMU_type;
    char IMU_sn[8];
    char IMU_fw[40];
    char GNSS_model[16];
    char GNSS_sn[16];
    char GNSS_hw[16];
    char GNSS_fw[16];
    quint16 GNSS_week;
    quint8 GNSS_data_rate; // Hz
    quint8 External_Sens;
};

struct TKRYStartClbPayload {
    float RefAzimuth;         // reference azimuth less the magnetic declination, degrees
    quint16 AccumulationTime; // seconds
    float Coordinates[4];     // latitude, longitude, altitude, date as a decimal year
};

struct TKRYBegset {
    P_Header Header;
    TKRYBegsetPayload Payload;
    TCheckSum CheckSum;
};

struct TExtendedBegset {
    P_Header Header;
    TExtendedBegsetPayload Payload;
    TCheckSum CheckSum;
};

struct P_ShtatData {
    P_Header Header;
    P_ShtatDataPayload Payload;
    TCheckSum CheckSum;
};

// The device's 2048-byte parameter block, byte for byte the main program's device block.
// Only the fields the plug-ins read or write are named; the runs between them hold the
// block's other parameters, which the plug-ins pass through unchanged.
struct TKRYParamPayload {
    quint8 Block_0[10];
    qint16 T_Nominal_0;     // first nominal temperature code
    quint8 Block_12[6];
    quint16 Period;         // output data rate, samples per second
    quint16 ptnv;           // initial alignment time, seconds
    float R_cp[3][3];       // gyro calibration matrix, row by row
    quint8 Block_58[48];
    float K_cp[3][3];       // accelerometer calibration matrix
    quint8 Block_142[12];
    float M_cp[3][3];       // magnetometer calibration matrix
    quint8 Block_190[28];
    float Latitude;         // degrees
    quint8 Block_222[232];
    float K_cm0[3];         // accelerometer scale factors
    quint8 Block_466[4];
    float R_cm0[3];         // gyro scale factors
    qint16 T_Nominal_1_8[8];
    float M_cm0[3];         // magnetometer scale factors
    quint8 Block_510[48];
    float Mdec;             // magnetic declination, degrees
    float Longitude;        // degrees
    float Altitude;         // metres
    float AlAngles[3];      // alignment angles, degrees
    float Mdec_date;        // date of the declination as a decimal year
    quint8 Block_586[24];
    char Device_Name[8];
    quint8 Block_618[271];
    quint8 ThermoCompType;  // type of thermal compensation
    quint8 Block_890[76];
    quint8 InitAlign_block_type; // non-zero: the 136-byte extended initial-alignment frame
    quint8 Block_967[167];
    quint8 Ext_MC;
    quint8 Block_1135[905];
    char IDN[8];            // device identifier
};

// Scale coefficients chosen from the firmware version.
struct TSensorsCoeff {
    quint8 Dus;   // gyro
    quint16 Acc;  // accelerometer
    quint8 Mag;   // magnetometer
};

// The per-device parameter record and the whole content of a ".prm" file.
struct TPrmData {
    TKRYParamPayload Params; // the block as read from the device
    float N_c[3][3];         // gyro matrix built from the block
    float Q_c[3][3];         // accelerometer matrix
    float M_c[3][3];         // magnetometer matrix
    double CreationDate;     // days from 1899-12-30: when the block was read
    char FirmVer[40];
    quint8 OutputDataFormat; // the plug-ins store 0
    quint8 ProgramType;      // the plug-ins leave it 0
    quint8 Reserved00[75];
    TDevInfoPayload DeviceInfo;
    quint8 Reserved01[625];
};
typedef TPrmData *PPrmData;

#pragma pack(pop)

// First index: the 17 values of a standard-output record; second: the sample number.
typedef QVector<QVector<qint16>> TSmallintMatrix;
typedef TSmallintMatrix *PSmallintMatrix;

static_assert(sizeof(P_Header) == 6, "frame header");
static_assert(sizeof(TCheckSum) == 2, "checksum");
static_assert(sizeof(TExtendedBegsetPayload) == 128, "extended initial-alignment payload");
static_assert(offsetof(TExtendedBegsetPayload, ExtraBegset) == 50, "extension after the basic payload");
static_assert(sizeof(P_ShtatDataPayload) == 34, "standard-output payload");
static_assert(sizeof(TDevInfoPayload) == 166, "device information");
static_assert(offsetof(TDevInfoPayload, Press_Sens) == 48 && offsetof(TDevInfoPayload, IMU_sn) == 50
                  && offsetof(TDevInfoPayload, IMU_fw) == 58 && offsetof(TDevInfoPayload, GNSS_model) == 98
                  && offsetof(TDevInfoPayload, GNSS_sn) == 114 && offsetof(TDevInfoPayload, GNSS_hw) == 130
                  && offsetof(TDevInfoPayload, GNSS_fw) == 146 && offsetof(TDevInfoPayload, GNSS_week) == 162
                  && offsetof(TDevInfoPayload, GNSS_data_rate) == 164
                  && offsetof(TDevInfoPayload, External_Sens) == 165,
              "device information fields");
static_assert(sizeof(TKRYStartClbPayload) == 22, "calibration-start payload");
static_assert(offsetof(TKRYStartClbPayload, AccumulationTime) == 4
                  && offsetof(TKRYStartClbPayload, Coordinates) == 6,
              "calibration-start fields");
static_assert(sizeof(TKRYBegset) == 58 && offsetof(TKRYBegset, CheckSum) == 56, "initial-alignment frame");
static_assert(sizeof(TExtendedBegset) == 136 && offsetof(TExtendedBegset, CheckSum) == 134,
              "extended initial-alignment frame");
static_assert(sizeof(P_ShtatData) == 42 && offsetof(P_ShtatData, CheckSum) == 40, "standard-output frame");
static_assert(sizeof(TKRYParamPayload) == kKRYParamPayloadSize, "parameter block");
static_assert(offsetof(TKRYParamPayload, T_Nominal_0) == 10 && offsetof(TKRYParamPayload, Period) == 18
                  && offsetof(TKRYParamPayload, ptnv) == 20 && offsetof(TKRYParamPayload, R_cp) == 22
                  && offsetof(TKRYParamPayload, K_cp) == 106 && offsetof(TKRYParamPayload, M_cp) == 154
                  && offsetof(TKRYParamPayload, Latitude) == 218 && offsetof(TKRYParamPayload, K_cm0) == 454
                  && offsetof(TKRYParamPayload, R_cm0) == 470
                  && offsetof(TKRYParamPayload, T_Nominal_1_8) == 482
                  && offsetof(TKRYParamPayload, M_cm0) == 498 && offsetof(TKRYParamPayload, Mdec) == 558
                  && offsetof(TKRYParamPayload, Longitude) == 562
                  && offsetof(TKRYParamPayload, Altitude) == 566
                  && offsetof(TKRYParamPayload, AlAngles) == 570
                  && offsetof(TKRYParamPayload, Mdec_date) == 582
                  && offsetof(TKRYParamPayload, Device_Name) == 610
                  && offsetof(TKRYParamPayload, ThermoCompType) == 889
                  && offsetof(TKRYParamPayload, InitAlign_block_type) == 966
                  && offsetof(TKRYParamPayload, Ext_MC) == 1134 && offsetof(TKRYParamPayload, IDN) == 2040,
              "parameter block fields");
static_assert(sizeof(TSensorsCoeff) == 4 && offsetof(TSensorsCoeff, Acc) == 1 && offsetof(TSensorsCoeff, Mag) == 3,
              "sensor coefficients");
static_assert(sizeof(TPrmData) == kPrmDataSize, "parameter record");
static_assert(kKRYParamFrameSize == kVistrelHeaderSize + kKRYParamPayloadSize + 2
                  && kDevInfoFrameSize == kVistrelHeaderSize + int(sizeof(TDevInfoPayload)) + 2
                  && kFirmwareFrameSize == kVistrelHeaderSize + kFirmwareTextSize + 2
                  && kStartClbFrameSize == kVistrelHeaderSize + int(sizeof(TKRYStartClbPayload)) + 2,
              "frame sizes");
static_assert(offsetof(TPrmData, N_c) == 2048 && offsetof(TPrmData, Q_c) == 2084 && offsetof(TPrmData, M_c) == 2120
                  && offsetof(TPrmData, CreationDate) == 2156 && offsetof(TPrmData, FirmVer) == 2164
                  && offsetof(TPrmData, OutputDataFormat) == 2204 && offsetof(TPrmData, ProgramType) == 2205
                  && offsetof(TPrmData, Reserved00) == 2206 && offsetof(TPrmData, DeviceInfo) == 2281
                  && offsetof(TPrmData, Reserved01) == 2447,
              "parameter record fields");

#endif
