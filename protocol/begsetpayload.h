#pragma once

#include <QtCore/QtGlobal>

#include <cstddef>

// The initial-alignment report as the device sends it: the basic payload, and what the
// extended report adds after it. Byte-packed; the host is little-endian, so a received
// payload is copied in as it comes. The basic payload is also the file form of the basic
// report. Units are the device's.
#pragma pack(push, 1)

struct P_BegsetPayload
{
    float Gyros[3];
    float Accelerometers[3];
    float Magnetometers[3];
    float Heading;
    float Roll;
    float Pitch;
    quint16 USW; // the device's status word
};

struct P_BegsetExtension
{
    qint32 UT_sr;          // mean raw temperature reading of the pressure sensor
    qint32 UP_sr;          // mean raw pressure reading of the pressure sensor
    qint16 Temperature[9];
    double Latitude;       // deg
    double Longitude;      // deg
    double Altitude;       // m
    float VEast;
    float VNorth;
    float VUp;
    double GTrue;          // gravity
    float Reserved0;
    float Reserved1;
};

#pragma pack(pop)

constexpr int kBegsetPayloadSize = 50;
constexpr int kBegsetExtensionSize = 78;

static_assert(sizeof(P_BegsetPayload) == kBegsetPayloadSize, "the report payload is 50 bytes");
static_assert(sizeof(P_BegsetExtension) == kBegsetExtensionSize, "the report extension is 78 bytes");
static_assert(offsetof(P_BegsetExtension, Latitude) == 26, "Latitude of the extension");
static_assert(offsetof(P_BegsetExtension, GTrue) == 62, "GTrue of the extension");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "device records are copied in host order");
