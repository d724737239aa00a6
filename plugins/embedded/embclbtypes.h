#ifndef EMBCLBTYPES_H
#define EMBCLBTYPES_H

#include "plugins/common/vistrelconststypes.h"

#include <QtGlobal>

#include <cstddef>

// The device-run magnetometer calibration as the device speaks it: the operations, the
// commands and the records of its state, position and raw-points frames. Packed and
// little-endian as on the wire.

// The operation a worker carries out; the calibration kinds equal their start commands.
enum P_EmbClbType : quint8 {
    ectGet = 1,
    ectClear = 2,
    ectRead = 3,
    ect2D = 33,
    ect2D2T = 34,
    ect3D = 35,
    ectZone3D = 36,
    ectVG3D = 37
};

namespace EmbClbCmd {
constexpr quint8 cmdEmbClbStopRun = 0x20;
constexpr quint8 cmdEmbClbStart2D = 0x21;
constexpr quint8 cmdEmbClbStart2D2T = 0x22;
constexpr quint8 cmdEmbClbStart3D = 0x23;
constexpr quint8 cmdEmbClbStartZone3D = 0x24;
constexpr quint8 cmdEmbClbStartVG3D = 0x25;
constexpr quint8 cmdEmbClbGet = 0x2A;
constexpr quint8 cmdEmbClbNext = 0x2B;
constexpr quint8 cmdEmbClbFinish = 0x2C;
constexpr quint8 cmdEmbClbReadPoints = 0x2D;
constexpr quint8 cmdEmbClbAccept = 0x2E;
}

constexpr int kClbStateFrameSize = 60;
constexpr int kClbPositionFrameSize = 38;
constexpr int kClbNextFrameSize = 14;
constexpr int kClbRawDataSize = 352000;
constexpr int kClbRawFrameSize = kClbRawDataSize + 8;
constexpr int kClbRawPointCount = 22000;
constexpr int kClbRawPointVG3DCount = 17600;
constexpr int kInitAlignFrameSize = 58;
constexpr int kInitAlignExtendedFrameSize = 136;

#pragma pack(push, 1)

struct TClbStatePayload {
    quint8 ClbType;
    quint8 UsedPos;
    quint8 UsedPts; // percentage of points used after a 2D, 3D or VG3D result, else reserved
    quint8 Success;
    float Tm_c[3][3];
    float Hm0[3];
};

struct TClbPositionPayload {
    quint8 ClbType;
    quint8 CurrPos;
    quint8 RemPos; // in a 2D-2T run: percentage of points used
    quint8 Success;
    float Angles[3]; // heading, pitch, roll, degrees
    float Mags[3];
    quint16 USW;
};

struct TClbNextPayload {
    float Bias;
    quint16 RelativesPositionsIn; // 0 degrees, 1 mils
};

struct TClbRawPoint {
    qint16 A;
    qint16 B;
    float V[3];
};

struct TClbRawPointVG3D {
    qint16 A;
    qint16 B;
    float V[3];
    quint16 N;
    quint8 Reserved[2];
};

#pragma pack(pop)

static_assert(sizeof(TClbStatePayload) == kClbStateFrameSize - 8 && offsetof(TClbStatePayload, Tm_c) == 4
                  && offsetof(TClbStatePayload, Hm0) == 40,
              "state record");
static_assert(sizeof(TClbPositionPayload) == kClbPositionFrameSize - 8 && offsetof(TClbPositionPayload, Angles) == 4
                  && offsetof(TClbPositionPayload, Mags) == 16 && offsetof(TClbPositionPayload, USW) == 28,
              "position record");
static_assert(sizeof(TClbNextPayload) == kClbNextFrameSize - 8, "next record");
static_assert(sizeof(TClbRawPoint) * kClbRawPointCount == kClbRawDataSize, "raw points");
static_assert(sizeof(TClbRawPointVG3D) * kClbRawPointVG3DCount == kClbRawDataSize
                  && offsetof(TClbRawPointVG3D, N) == 16,
              "VG3D raw points");

#endif
