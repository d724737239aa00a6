#pragma once

#include "link/communicationdevice.h"

#include <QAbstractSocket>

class QTcpSocket;

// A TCP client connection to the device. Reads and writes in the owning thread.
class TcpCommunicationDevice : public CommunicationDevice
{
    Q_OBJECT
public:
    explicit TcpCommunicationDevice(QObject *parent = nullptr);

    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    void setPort(quint16 port) { m_port = port; }
    quint16 port() const { return m_port; }
    QTcpSocket *socket() const { return m_socket; }

    bool isConnected() const override;
    QString endpoint() const override;
    bool write(const QByteArray &data) override;
    bool write(const char *data, int length) override;

public slots:
    bool connectTo() override;
    void disconnectFrom() override;

private slots:
    void processReadyRead();
    void processTcpSocketError(QAbstractSocket::SocketError socketError);

private:
    QTcpSocket *m_socket = nullptr;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_buffer;
    // Connected by connectTo() and not closed since from this side: a socket error now is the
    // far end's doing.
    bool m_open = false;
};
