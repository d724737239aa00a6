/*
 * Turns the settings record into a link that is configured but not connected: useTcp picks the
 * class, then its address and port, or its port name and baud rate, are read from the same record.
 * The settings pointer is used without a test, so it must not be null.
 */
#include "link/communicationdevicecreator.h"

#include "link/serialcommunicationdevice.h"
#include "link/tcpcommunicationdevice.h"
#include "params/pparam.h"
#include "support/ipaddress.h"

// The factory address of the devices' Ethernet interface.
const unsigned char CommunicationDeviceCreator::kDefaultDeviceAddress[4] = {192, 168, 0, 100};

CommunicationDeviceCreator::CommunicationDeviceCreator(QObject *parent)
    : QObject(parent)
{
}

CommunicationDevice *CommunicationDeviceCreator::create(const PParam *settings, QObject *parent)
{
    if (settings->u8(ParamOffset::useTcp) != 0) {
        auto *tcp = new TcpCommunicationDevice(parent);
        unsigned char stored[4];
        for (int i = 0; i < 4; ++i)
            stored[i] = settings->u8(ParamOffset::ipAddress + i);
        tcp->setHost(ipAddressToString(stored, kDefaultDeviceAddress));
        tcp->setPort(tcpPort(settings));
        return tcp;
    }
    auto *serial = new SerialCommunicationDevice(parent);
    serial->setPortName(settings->text(ParamOffset::portName, 40));
    serial->setBaudRate(PParam::baudRate(settings->u8(ParamOffset::portBaudCode)));
    return serial;
}

bool CommunicationDeviceCreator::usesDefaultTcpPort(const PParam *settings)
{
    return settings->u16(ParamOffset::mb_IMU_Port) == 0;
}

quint16 CommunicationDeviceCreator::tcpPort(const PParam *settings)
{
    // With mb_IMU_Port 0, a stored tcpPort of 4001 gives 9500; with mb_IMU_Port 1 it gives 4001,
    // and a stored 0 stays 0.
    return usesDefaultTcpPort(settings) ? kDefaultTcpPort : settings->u16(ParamOffset::tcpPort);
}
