/*
 * Sends byte arrays as a run of small datagrams and emits the payload of each non-empty datagram
 * received. connectTo() must have bound the socket first, as write() refuses in any other state.
 */
#include "link/udpcommunicationdevice.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// The device takes its datagrams two bytes at a time.
constexpr int kDatagramBytes = 2;

} // namespace

UdpCommunicationDevice::UdpCommunicationDevice(QObject *parent)
    : CommunicationDevice(parent)
{
    m_socket = new QUdpSocket(this);
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpCommunicationDevice::processPendingDatagrams);
}

bool UdpCommunicationDevice::isConnected() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

bool UdpCommunicationDevice::write(const QByteArray &data)
{
    if (!isConnected())
        return false;
    // Five bytes go out as 2, 2 and 1. A failure part way returns false with the earlier datagrams
    // already sent, so repeating the call sends those again.
    for (qsizetype pos = 0; pos < data.size(); pos += kDatagramBytes) {
        if (m_socket->writeDatagram(data.mid(pos, kDatagramBytes), m_host, m_port) < 0)
            return false;
    }
    return true;
}

bool UdpCommunicationDevice::write(const char *data, int length)
{
    if (!data || length <= 0)
        return isConnected();
    return write(QByteArray(data, length));
}

bool UdpCommunicationDevice::connectTo()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close();
    const bool ok = m_socket->bind(m_host, m_port);
    // Set before the signal, so that a receiver of connected() finds this attempt's text.
    errorText = ok ? QString() : m_socket->errorString();
    emit connected(ok);
    return ok;
}

void UdpCommunicationDevice::disconnectFrom()
{
    // Closing an unconnected datagram socket is immediate; no wait can hang on it.
    m_socket->close();
    emit disconnected();
}

void UdpCommunicationDevice::processPendingDatagrams()
{
    // Drained to the end, because QUdpSocket holds back readyRead() while a datagram is left
    // unread.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.data().isEmpty())
            emit received(datagram.data());
    }
}
