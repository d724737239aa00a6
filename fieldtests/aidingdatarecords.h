#pragma once

#include <QMetaType>
#include <QtGlobal>

// The aiding data an operator can imitate: one record per type, passed by value from the
// imitator dialog to the imitator. A package carries a type as its one-byte code.
enum AidingDataType : quint8 {
    adtOdometer = 1,
    adtAirSpeed = 2,
    adtWindData = 3,
    adtExternalPosition = 4,
    adtDopplerShift = 5,
    adtHeadingExternal = 6,
    adtDVL = 7,
    adtSensorsBiasExternal = 8,
    adtPitchAndRollExternal = 9,
    adtGNSS_AntennasPosition = 10,
    adtAmbientAirData = 11,
    adtAltitudeExternal = 12,
    adtDateData = 13
};

struct Odometer {
    double distance = 0; // m
};

struct AirSpeed {
    float airSpeed = 0; // kt
};

struct WindData {
    float northWind = 0, eastWind = 0;       // kt
    float northWindStd = 0, eastWindStd = 0; // kt
};

struct ExternalPosition {
    double latitude = 0, longitude = 0;               // deg
    double altitude = 0;                              // m
    float latitudeStd = 0, longitudeStd = 0, altitudeStd = 0; // m
    float latency = 0;                                // s
};

struct DopplerShift {
    double locatorLatitude = 0, locatorLongitude = 0; // deg
    double locatorAltitude = 0;                       // m
    float dopplerShift = 0, dopplerShiftStd = 0;      // cm/s
};

struct HeadingExternal {
    float heading = 0, headingStd = 0; // deg
    float latency = 0;                 // s
};

struct DVL {
    float starboardVel = 0, forwardVel = 0, mastVel = 0;          // m/s
    float starboardVelStd = 0, forwardVelStd = 0, mastVelStd = 0; // m/s
    float velLatency = 0;                                         // s
    quint32 pressure = 0;                                         // Pa
};

struct SensorsBiasExternal {
    float gyroBias[3] = {0, 0, 0};  // deg/s
    float accelBias[3] = {0, 0, 0}; // g
    quint8 reserved = 0;
};

struct PitchAndRollExternal {
    float pitch = 0, roll = 0; // deg
};

struct GNSS_AntennasPosition {
    float primary[3] = {0, 0, 0};   // right, forward, up (m)
    float secondary[3] = {0, 0, 0}; // right, forward, up (m)
};

struct AmbientAirData {
    float temperature = 0; // degC
    float altitude = 0;    // m
    quint32 pressure = 0;  // Pa
};

struct AltitudeExternal {
    double altitude = 0;   // m
    float altitudeStd = 0; // m
};

struct DateData {
    quint8 day = 0, month = 0;
    quint16 year = 0;
};

// The GNSS values the imitator put in place of the operator's air speed and position.
struct ReplacedGNSSData {
    double airSpeed = 0;  // kt
    double latitude = 0;  // deg
    double longitude = 0; // deg
    double altitude = 0;  // m
};

Q_DECLARE_METATYPE(Odometer)
Q_DECLARE_METATYPE(AirSpeed)
Q_DECLARE_METATYPE(WindData)
Q_DECLARE_METATYPE(ExternalPosition)
Q_DECLARE_METATYPE(DopplerShift)
Q_DECLARE_METATYPE(HeadingExternal)
Q_DECLARE_METATYPE(DVL)
Q_DECLARE_METATYPE(SensorsBiasExternal)
Q_DECLARE_METATYPE(PitchAndRollExternal)
Q_DECLARE_METATYPE(GNSS_AntennasPosition)
Q_DECLARE_METATYPE(AmbientAirData)
Q_DECLARE_METATYPE(AltitudeExternal)
Q_DECLARE_METATYPE(DateData)
Q_DECLARE_METATYPE(ReplacedGNSSData)
