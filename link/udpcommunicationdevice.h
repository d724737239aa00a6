#pragma once

#include "link/communicationdevice.h"

#include <QHostAddress>

class QUdpSocket;

// A datagram link to a host address and port. Kept in the family of links; nothing in the
// program makes one.
class UdpCommunicationDevice : public CommunicationDevice
{
    Q_OBJECT
public:
    explicit UdpCommunicationDevice(QObject *parent = nullptr);

    void setHost(const QString &host) { m_host = QHostAddress(host); }
    void setPort(quint16 port) { m_port = port; }
    QUdpSocket *socket() const { return m_socket; }

    bool isConnected() const override;
    bool write(const QByteArray &data) override;
    bool write(const char *data, int length) override;

public slots:
    bool connectTo() override;
    void disconnectFrom() override;

private slots:
    void processPendingDatagrams();

private:
    QUdpSocket *m_socket = nullptr;
    QHostAddress m_host;
    quint16 m_port = 0;
};
