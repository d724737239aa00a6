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

static_assert(sizeof(P_DeviceBlock) == kDeviceBlockSize, "device block is 2048 bytes");
static_assert(sizeof(P_ProgramArea) == kProgramAreaSize, "program area is 1024 bytes");
static_assert(sizeof(P_ParamImage) == kParamImageSize, "parameter image is 3072 bytes");
static_assert(offsetof(P_ParamImage, program) == kDeviceBlockSize, "program area follows the block");
static_assert(sizeof(P_DeviceInfo) == kDeviceInfoSize, "device information is 166 bytes");

#endif // PARAMRECORDS_H
