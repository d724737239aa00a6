#ifndef PARAMRECORDS_H
#define PARAMRECORDS_H

#include <QtGlobal>
#include <cstddef>

// The parameter image as it travels: the device's block, the program's settings beside it,
// and the two together as a ".prm" file holds them. Fields are read and written in place by
// the offsets of the field tables (params/paramfields.h); all values are little-endian.

constexpr int kDeviceBlockSize = 2048;
constexpr int kProgramAreaSize = 1024;
constexpr int kParamImageSize = kDeviceBlockSize + kProgramAreaSize;
constexpr int kDeviceInfoSize = 166;
constexpr int kFirmwareVersionSize = 40;
constexpr int kFlashFileSize = 2056;
constexpr int kFlashBlockOffset = 6;

struct P_DeviceBlock
{
    quint8 bytes[kDeviceBlockSize];
};

struct P_ProgramArea
{
    quint8 bytes[kProgramAreaSize];
};

struct P_ParamImage
{
    P_DeviceBlock block;
    P_ProgramArea program;

    // The whole image as one run of 3072 bytes.
    quint8 *data() { return reinterpret_cast<quint8 *>(this); }
    const quint8 *data() const { return reinterpret_cast<const quint8 *>(this); }
};

// The device-information reply, 166 bytes, offsets in DeviceInfoOffset (params/paramfields.h).
struct P_DeviceInfo
{
    quint8 bytes[kDeviceInfoSize];
};

// The parameter sub-block: the few settings an installer changes on site, exchanged with the
// device without the whole block. The long form serves every program type but the Solvane
// edition, which uses the short form with its values as floats. Packed, little-endian, in the
// device's order; the host is little-endian (checked below), so a received payload is copied
// in as it is.
#pragma pack(push, 1)
struct P_ParamBlock
{
    quint16 f_out;         // Hz
    quint16 t_ia;          // s
    qint32 Mdec;           // 0.01 deg
    qint32 Latitude;       // 1e-7 deg
    qint32 Longitude;      // 1e-7 deg
    qint32 Altitude;       // 0.01 m
    quint8 Mdec_year;      // year - 2000 of the declination date
    quint8 Mdec_month;
    quint8 Mdec_day;
    qint16 AlAngles[3];    // 0.01 deg
    quint16 ro[3];         // as the block stores them
    quint16 ro_gps[3];
    quint8 h_bar_mode;
    quint8 fh_HP;          // 0.01 Hz, as the block
    quint8 fh_LP;          // 0.1 Hz: the block keeps 0.01 Hz in 16 bits, the sub-block one byte
    quint16 ro_tp[3];
    char Device_Name[8];
    quint8 baro_enabled;
    quint8 reserved;
};

struct P_ParamBlockShort
{
    quint16 f_out;
    quint16 t_ia;
    float Mdec;
    float Latitude;
    float Longitude;
    float Altitude;
    float Mdec_date;       // decimal year
    float AlAngles[3];
    char Device_Name[8];
    quint8 reserved[3];
    quint8 W_type;
    quint8 Multi_Modes;
    quint8 Shot_detect;
};
#pragma pack(pop)

constexpr int kParamBlockSize = 60;
constexpr int kParamBlockShortSize = 50;

static_assert(sizeof(P_DeviceBlock) == kDeviceBlockSize, "device block is 2048 bytes");
static_assert(sizeof(P_ProgramArea) == kProgramAreaSize, "program area is 1024 bytes");
static_assert(sizeof(P_ParamImage) == kParamImageSize, "parameter image is 3072 bytes");
static_assert(offsetof(P_ParamImage, program) == kDeviceBlockSize, "program area follows the block");
static_assert(sizeof(P_DeviceInfo) == kDeviceInfoSize, "device information is 166 bytes");
static_assert(sizeof(P_ParamBlock) == kParamBlockSize, "parameter sub-block is 60 bytes");
static_assert(sizeof(P_ParamBlockShort) == kParamBlockShortSize, "short parameter sub-block is 50 bytes");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "device records are copied in host order");

#endif // PARAMRECORDS_H
