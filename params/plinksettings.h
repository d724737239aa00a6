#ifndef PLINKSETTINGS_H
#define PLINKSETTINGS_H

#include <QString>
#include <QtGlobal>

class PParam;

// The link part of the program settings: serial port or TCP, the port's name and baud code,
// the device's address and TCP port. The test options read and store it through here.
struct PLinkSettings
{
    // The port name field holds 40 bytes with its terminating zero byte, as the link reads it.
    static constexpr int kPortNameBytes = 40;
    // A name that leaves no room for the zero byte would come back cut: another port.
    static bool portNameFits(const QString &name) { return name.size() < kPortNameBytes; }

    bool useTcp = false;
    QString portName;
    quint8 baudCode = 7;
    quint8 address[4] = {0, 0, 0, 0};
    quint16 tcpPort = 0;

    static PLinkSettings read(const PParam &record);
    // The port name (cut to 39 characters, so that the zero byte stays) and the baud code.
    void writeSerial(PParam &record) const;
    // The address and the TCP port.
    void writeEthernet(PParam &record) const;
    // The link byte, then the part it selects.
    void write(PParam &record) const;
};

#endif
