#pragma once

#include "link/communicationdevice.h"
#include "link/serialportsettings.h"

#include <QStringList>

class PSerial;

// A serial port served by its own reader/writer thread (PSerial).
class SerialCommunicationDevice : public CommunicationDevice
{
    Q_OBJECT
public:
    explicit SerialCommunicationDevice(QObject *parent = nullptr);
    ~SerialCommunicationDevice() override;

    void setPortName(const QString &name) { m_portName = name; }
    QString portName() const { return m_portName; }
    void setBaudRate(int baud) { m_baudRate = baud; }
    int baudRate() const { return m_baudRate; }
    PSerial *serial() const { return m_serial; }

    // The serial ports present, in the order the port library lists them.
    static QStringList availablePortNames();

    bool isConnected() const override;
    QString endpoint() const override;
    bool write(const QByteArray &data) override;
    bool write(const char *data, int length) override;

public slots:
    bool connectTo() override;
    void disconnectFrom() override;

private:
    PSerial *m_serial = nullptr;
    QString m_portName;
    int m_baudRate = 115200;
    SerialPortSettings m_settings;
    // Opened by connectTo() and not closed since from this side.
    bool m_open = false;
};
