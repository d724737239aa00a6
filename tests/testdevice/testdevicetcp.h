#ifndef TESTDEVICETCP_H
#define TESTDEVICETCP_H

#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;
class TestDeviceEngine;

// The test device on TCP: 127.0.0.1, a port the system chooses. One host at a time; a new
// connection replaces the old one. The engine's state survives reconnections.
class TestDeviceTcp : public QObject
{
    Q_OBJECT
public:
    explicit TestDeviceTcp(TestDeviceEngine *engine, QObject *parent = nullptr);
    ~TestDeviceTcp() override;

    // Listens on the loopback address; port 0 lets the system choose.
    bool listen(quint16 port = 0);
    quint16 port() const;
    bool hasClient() const;
    // Drops the current host connection.
    void dropClient();

private:
    void acceptConnection();
    void clientGone(QTcpSocket *socket);

    TestDeviceEngine *m_engine;
    QTcpServer *m_server;
    QPointer<QTcpSocket> m_client;
};

#endif
