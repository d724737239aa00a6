#ifndef P_BEGSET_H
#define P_BEGSET_H

#include <QtCore/QMetaType>
#include <QtCore/QtGlobal>

#include "protocol/begsetpayload.h"

// The initial-alignment report: what a device found over its initial alignment, sent once
// before its data output starts. Its payloads as the device sends them are the protocol's
// (P_BegsetPayload, P_BegsetExtension); the record here is what the program makes of them.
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

#pragma pack(pop)

static_assert(sizeof(P_Begset) == 100, "P_Begset keeps its packed size");

Q_DECLARE_METATYPE(P_Begset)

#endif // P_BEGSET_H
