#ifndef P_DEVICEINFOTEXTS_H
#define P_DEVICEINFOTEXTS_H

#include <QString>

// The device-information record as texts, in the order the device information lists them.
struct P_DeviceInfoTexts
{
    QString serialNumber;
    QString firmwareVersion;
    QString pressureSensor;      // text of the pressure sensor type
    QString imuType;             // text of the IMU type (device type texts)
    QString imuSerialNumber;
    QString imuFirmwareVersion;
    QString gnssModel;
    QString gnssSerialNumber;
    QString gnssReceiver;
    QString gnssFirmwareVersion;
    QString gpsWeek;             // GPS reference week number in decimal
    QString maxDataRate;         // "%1Hz"
    QString externalSensor;      // text of the external sensor type
};

#endif // P_DEVICEINFOTEXTS_H
