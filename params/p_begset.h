#ifndef P_BEGSET_H
#define P_BEGSET_H

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

// The initial-alignment report: what a device found over its initial alignment, sent once
// before its data output starts. Byte-packed; the host is little-endian, so the device's
// records are copied in as they come.
#pragma pack(push, 1)

// The record that travels by value, also between threads in queued signals. Angles in
// degrees; every double rounded to 0.001.
struct P_Begset
{
    double heading;
    double pitch;
    double roll;
    double gyros[3];
    double accelerometers[3];
    double magnetometers[3];
    quint16 usw;     // the device's status word
    quint8 uswHigh;
    quint8 uswLow;
};

// The report's payload in the device package, and the file form of the basic report.
struct P_BegsetPayload
{
    float Gyros[3];
    float Accelerometers[3];
    float Magnetometers[3];
    float Heading;
    float Roll;
    float Pitch;
    quint16 USW;
};

// What the extended report adds after the payload. Units are the device's.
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

static_assert(sizeof(P_Begset) == 100, "P_Begset keeps its packed size");
static_assert(sizeof(P_BegsetPayload) == kBegsetPayloadSize, "the report payload is 50 bytes");
static_assert(sizeof(P_BegsetExtension) == kBegsetExtensionSize, "the report extension is 78 bytes");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "device records are copied in host order");

Q_DECLARE_METATYPE(P_Begset)

#endif // P_BEGSET_H
