#include "link/communicationdevice.h"

#include "protocol/telvframe.h"

CommunicationDevice::CommunicationDevice(QObject *parent)
    : QObject(parent)
{
}

bool CommunicationDevice::sendCommand(quint8 command)
{
    quint16 checksum = 0;
    const QByteArray frame = buildTelvCommandFrame(command, &checksum);
    lastChecksum = checksum;
    return write(frame.constData(), int(frame.size()));
}

bool CommunicationDevice::writeRaw(const char *data, int length)
{
    return write(data, length);
}
