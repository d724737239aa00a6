#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One link to one device: raw bytes out, every received chunk handed on through received().
// A link does no framing; the only protocol it knows is the nine-byte command frame.
//
// No write reports success on a link that is not connected: a caller that is told a command
// went out must be able to rely on it.
class CommunicationDevice : public QObject
{
    Q_OBJECT
public:
    explicit CommunicationDevice(QObject *parent = nullptr);

    // Checksum of the last command frame sendCommand() wrote: the word its acknowledgement carries.
    quint16 lastChecksum = 0;
    // Outcome of the last connectTo().
    QString errorText;
    // ms, the longest a settling pause of this link lasts (0: the link's own pauses).
    int settleBound = 0;
    // Set while the kernel takes a stopped run's last frames: whoever asks, sendCommand() and
    // writeRaw() refuse everything but the stop command (they return false), since the device
    // takes any other command or frame then as asked of a run that is over.
    bool stopOnly = false;

    virtual bool isConnected() const = 0;
    // What the link talks to, as a failure names it: "127.0.0.1 port 9500", "serial port
    // COM3 at 115200 baud".
    virtual QString endpoint() const { return QString(); }
    virtual bool write(const QByteArray &data) = 0;
    virtual bool write(const char *data, int length) = 0;
    // Wraps the code into the command frame, keeps its checksum in lastChecksum and writes it.
    virtual bool sendCommand(quint8 command);
    // The kernel's data frames go through here; the same as write(const char *, int).
    virtual bool writeRaw(const char *data, int length);

public slots:
    virtual bool connectTo() = 0;
    virtual void disconnectFrom() = 0;

signals:
    void connected(bool ok);
    void disconnected();
    void received(const QByteArray &data);
    void error();
    // The far end closed a connected link, or its port failed; never sent for a close of our own.
    void lost();
};
