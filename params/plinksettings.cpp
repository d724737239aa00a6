/*
 * Copies the link settings between this plain struct and their fixed places in the parameter
 * record. Changes reach the record only through the write methods.
 */
#include "params/plinksettings.h"

#include "params/pparam.h"

PLinkSettings PLinkSettings::read(const PParam &record)
{
    PLinkSettings s;
    s.useTcp = record.u8(ParamOffset::useTcp) == 1;
    s.portName = record.text(ParamOffset::portName, kPortNameBytes);
    s.baudCode = record.u8(ParamOffset::portBaudCode);
    for (int i = 0; i < 4; ++i)
        s.address[i] = record.u8(ParamOffset::ipAddress + i);
    s.tcpPort = record.u16(ParamOffset::tcpPort);
    return s;
}

void PLinkSettings::writeSerial(PParam &record) const
{
    // setText() zero-fills the field first, so nothing of a longer old name remains.
    record.setText(ParamOffset::portName, kPortNameBytes, portName.left(kPortNameBytes - 1));
    record.setU8(ParamOffset::portBaudCode, baudCode);
}

void PLinkSettings::writeEthernet(PParam &record) const
{
    for (int i = 0; i < 4; ++i)
        record.setU8(ParamOffset::ipAddress + i, address[i]);
    record.setU16(ParamOffset::tcpPort, tcpPort);
}

void PLinkSettings::write(PParam &record) const
{
    record.setU8(ParamOffset::useTcp, useTcp ? 1 : 0);
    // The settings of the link not chosen keep their stored values.
    if (useTcp)
        writeEthernet(record);
    else
        writeSerial(record);
}
