/*
 * Sends framed commands and raw bytes through the link's own write(), once stopOnly lets them
 * pass.
 */
#include "link/communicationdevice.h"

#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"

CommunicationDevice::CommunicationDevice(QObject *parent)
    : QObject(parent)
{
}

bool CommunicationDevice::sendCommand(quint8 command)
{
    if (stopOnly && command != cmdStop)
        return false;
    quint16 checksum = 0;
    const QByteArray frame = buildTelvCommandFrame(command, &checksum);
    // Stored before the write, so it changes even when write() then returns false.
    lastChecksum = checksum;
    return write(frame.constData(), int(frame.size()));
}

bool CommunicationDevice::writeRaw(const char *data, int length)
{
    if (stopOnly)
        return false;
    return write(data, length);
}
