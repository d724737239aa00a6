#pragma once

#include <QObject>

class CommunicationDevice;
class PParam;

// Makes the link the settings record asks for: TCP when useTcp is set, else serial.
class CommunicationDeviceCreator : public QObject
{
    Q_OBJECT
public:
    explicit CommunicationDeviceCreator(QObject *parent = nullptr);

    // A new, unconnected link owned by parent.
    static CommunicationDevice *create(const PParam *settings, QObject *parent);
    // The TCP port the link uses: the settings' tcpPort only when the device block names a port
    // of its own (mb_IMU_Port non-zero), else 9500 whatever tcpPort holds.
    static bool usesDefaultTcpPort(const PParam *settings);
    static quint16 tcpPort(const PParam *settings);

    // The address used when the settings hold 0.0.0.0.
    static const unsigned char kDefaultDeviceAddress[4];
    static constexpr quint16 kDefaultTcpPort = 9500;
};
