#include "link/tcpcommunicationdevice.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTcpSocket>

namespace {

constexpr int kConnectMs = 2000;
constexpr int kDisconnectMs = 1000;

} // namespace

TcpCommunicationDevice::TcpCommunicationDevice(QObject *parent)
    : CommunicationDevice(parent)
{
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpCommunicationDevice::processReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpCommunicationDevice::processTcpSocketError);
}

bool TcpCommunicationDevice::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QString TcpCommunicationDevice::endpoint() const
{
    return tr("%1 port %2").arg(m_host).arg(m_port);
}

bool TcpCommunicationDevice::write(const QByteArray &data)
{
    return write(data.constData(), int(data.size()));
}

bool TcpCommunicationDevice::write(const char *data, int length)
{
    if (!isConnected())
        return false;
    if (!data || length <= 0)
        return true;
    return m_socket->write(data, length) == length;
}

bool TcpCommunicationDevice::connectTo()
{
    // A link that is connected, or still trying, starts afresh.
    m_open = false;
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite);
    const bool ok = m_socket->waitForConnected(kConnectMs);
    // The port is not always the one the operator typed (a device block without its own port
    // makes it 9500): a failure names what was tried.
    errorText = ok ? QString()
                   : tr("Cannot connect to %1: %2").arg(endpoint(), m_socket->errorString());
    if (!ok)
        m_socket->abort();
    m_open = ok;
    emit connected(ok);
    return ok;
}

void TcpCommunicationDevice::disconnectFrom()
{
    m_open = false;
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(kDisconnectMs))
            m_socket->abort();
    }
    emit disconnected();
}

void TcpCommunicationDevice::processReadyRead()
{
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0)
        return;
    m_buffer = m_socket->read(available);
    if (!m_buffer.isEmpty())
        emit received(m_buffer);
}

void TcpCommunicationDevice::processTcpSocketError(QAbstractSocket::SocketError socketError)
{
    // A chain waiting for a reply runs into its time-out; the error is noted here, and an
    // open connection that breaks (the device closed it or reset it) is told as lost, once.
    const char *name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(socketError);
    qDebug() << "TcpCommunicationDevice:" << (name ? name : "UnknownSocketError");
    if (!m_open || socketError == QAbstractSocket::SocketTimeoutError
        || socketError == QAbstractSocket::TemporaryError)
        return;
    if (socketError != QAbstractSocket::RemoteHostClosedError && isConnected())
        return;
    m_open = false;
    emit lost();
}
