#include "link/serialcommunicationdevice.h"

#include "support/pcommandtimeouts.h"
#include "support/waitprocessingevents.h"
#include "link/pserial.h"

#include <QSerialPortInfo>

namespace {

constexpr int kOpenAttempts = 3;
// Lets a port that was just closed settle before it is opened again.
constexpr int kSettleMs = 200;

} // namespace

SerialCommunicationDevice::SerialCommunicationDevice(QObject *parent)
    : CommunicationDevice(parent)
{
    m_serial = new PSerial(this);
    connect(m_serial, &PSerial::serialReceived, this, &CommunicationDevice::received);
    connect(m_serial, &PSerial::serialPortLost, this, [this] {
        // A failure that crossed a close of our own is not the device's doing.
        if (!m_open)
            return;
        m_open = false;
        emit lost();
    });
}

SerialCommunicationDevice::~SerialCommunicationDevice()
{
    // The thread must be joined before the link's signals go.
    m_serial->close();
}

QStringList SerialCommunicationDevice::availablePortNames()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &p : ports)
        names << p.portName();
    return names;
}

bool SerialCommunicationDevice::isConnected() const
{
    return !m_serial->isStopped();
}

QString SerialCommunicationDevice::endpoint() const
{
    return tr("serial port %1 at %2 baud").arg(m_portName).arg(m_baudRate);
}

bool SerialCommunicationDevice::write(const QByteArray &data)
{
    return write(data.constData(), int(data.size()));
}

bool SerialCommunicationDevice::write(const char *data, int length)
{
    return m_serial->write(data, length);
}

bool SerialCommunicationDevice::connectTo()
{
    disconnectFrom();
    m_settings.baudRate = m_baudRate;
    m_serial->setSettings(m_settings);
    bool ok = false;
    for (int attempt = 0; attempt < kOpenAttempts && !ok; ++attempt) {
        waitProcessingEvents(PCommandTimeouts::cut(kSettleMs, settleBound));
        ok = m_serial->open(m_portName);
    }
    // The failure names the port and rate tried, and why the last try failed.
    if (ok) {
        errorText = tr("No error");
    } else {
        errorText = tr("Cannot open serial port!") + QStringLiteral(" (") + endpoint() + QLatin1Char(')');
        const QString cause = m_serial->openError();
        if (!cause.isEmpty())
            errorText += QStringLiteral(": ") + cause;
    }
    m_open = ok;
    emit connected(ok);
    return ok;
}

void SerialCommunicationDevice::disconnectFrom()
{
    m_open = false;
    waitProcessingEvents(PCommandTimeouts::cut(kSettleMs, settleBound));
    m_serial->close();
    emit disconnected();
}
