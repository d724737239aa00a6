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

    // The address used when the settings hold 0.0.0.0.
    static const unsigned char kDefaultDeviceAddress[4];
    static constexpr quint16 kDefaultTcpPort = 9500;
};
