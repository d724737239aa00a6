/*
 * Connects the device engine to a host over local TCP: what the current socket receives goes to
 * the engine's feed, and what the engine transmits is written back. m_client holds the one current
 * connection. Where a client is replaced, lost or dropped, its handlers are detached before the
 * engine hears of the end, so one connection is not reported gone twice.
 */
#include "tests/testdevice/testdevicetcp.h"

#include "tests/testdevice/testdeviceengine.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

TestDeviceTcp::TestDeviceTcp(TestDeviceEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestDeviceTcp::acceptConnection);
    connect(m_engine, &TestDeviceEngine::transmit, this, [this](const QByteArray &bytes) {
        // Without a connected client the bytes are dropped, not queued, so a later host gets no
        // old replies.
        if (m_client && m_client->state() == QAbstractSocket::ConnectedState)
            m_client->write(bytes);
    });
    connect(m_engine, &TestDeviceEngine::disconnectRequested, this, &TestDeviceTcp::dropClient);
}

TestDeviceTcp::~TestDeviceTcp()
{
    if (m_client) {
        // abort() can emit disconnected at once, which would call clientGone and the engine during
        // destruction.
        m_client->disconnect(this);
        m_client->abort();
    }
}

bool TestDeviceTcp::listen(quint16 port)
{
    // Port 0 lets the system choose a free port, which port() then reports.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 TestDeviceTcp::port() const
{
    return m_server->serverPort();
}

bool TestDeviceTcp::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void TestDeviceTcp::acceptConnection()
{
    // One signal may stand for several waiting connections; the last one taken stays.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_client) {
            // A new connection replaces the old one, as a device with one data port does.
            QTcpSocket *old = m_client;
            // Detached first, as m_client still points to this socket and clientGone would accept
            // its signal.
            old->disconnect(this);
            old->abort();
            old->deleteLater();
            m_engine->clientDisconnected();
        }
        m_client = socket;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket == m_client)
                m_engine->feed(socket->readAll());
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { clientGone(socket); });
        m_engine->clientConnected();
    }
}

void TestDeviceTcp::clientGone(QTcpSocket *socket)
{
    if (socket != m_client)
        return;
    m_client = nullptr;
    socket->disconnect(this);
    // Deleted later because this runs inside the socket's own signal.
    socket->deleteLater();
    m_engine->clientDisconnected();
}

void TestDeviceTcp::dropClient()
{
    if (!m_client)
        return;
    QTcpSocket *socket = m_client;
    m_client = nullptr;
    socket->disconnect(this);
    // What was written goes out first; then the host sees the connection closed.
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // With nothing left to send, the socket may have closed before the connect above, and its
    // signal would be missed.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
    m_engine->clientDisconnected();
}
