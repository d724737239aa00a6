#ifndef P_FIRERECORD_H
#define P_FIRERECORD_H

#include <QtCore/QtGlobal>

// The snapshot test record of PData: one averaged snapshot of a run compared with the
// target angles the operator gave. PData zeroes it at every run start; the kernel's
// snapshot chain stores the targets, the snapshot writer fills the rest.
#pragma pack(push, 1)
struct P_FireRecord
{
    qint32 number;  // snapshot number in the run, 1 for the first
    qint64 time;    // ms since 1970-01-01 UTC
    float measuredHeading;
    float measuredPitch;
    float measuredRoll;
    float headingError;
    float magneticHeading;
    float targetHeading;
    float targetPitch;
    float targetRoll;
    float magDeclination;
    float supplyVoltage;
    quint8 uswLow;
    quint8 uswHigh;
    double latitude;
    double longitude;
    double altitude;
    double gnssLatitude;
    double gnssLongitude;
    double gnssHeight;
    quint32 gnssTime;
    quint8 gnssInfo1;
    quint8 gnssInfo2;
    quint8 solnSVs;
    quint8 anglesPosType;
    double gnssHeading;
};
#pragma pack(pop)

#endif // P_FIRERECORD_H
