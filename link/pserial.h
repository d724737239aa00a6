#pragma once

#include "link/serialportsettings.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

// The serial port's reader and writer thread. Only run() touches the port. The owning thread
// and the worker share two things, each under its own mutex and never both at once: the stop
// flag and the write queue. Settings and port name are written only while the thread is
// stopped and joined.
class PSerial : public QThread
{
    Q_OBJECT
public:
    explicit PSerial(QObject *parent = nullptr);
    ~PSerial() override;

    void setSettings(const SerialPortSettings &settings);
    // Queues a copy of the bytes for the thread; false while the port is not open, because
    // nothing would write them.
    bool write(const char *data, int length);
    bool isStopped() const;
    QString portName() const { return m_portName; }
    // Why the last open() failed, in the operator's words (a port another program holds said
    // as in use); "" when the port gave no reason. Read only after open() has returned false.
    QString openError() const { return m_openError; }

public slots:
    // Starts the thread on the port and waits, processing events, up to 2000 ms for its report.
    bool open(const QString &name);
    void stop();
    // Stops the thread and waits for it; never leaves it running.
    bool close();

signals:
    void serialPortOpened(bool ok);
    void serialReceived(const QByteArray &data);
    // The port failed while open (hung up, unplugged): the thread has ended. Not sent for stop().
    void serialPortLost();

private slots:
    void beginStep1();

protected:
    void run() override;

private:
    void setStopped(bool stopped);
    bool takeQueued(QByteArray *block);
    void clearQueue();

    SerialPortSettings m_settings;
    QString m_portName;
    // Written by the thread before it reports a failed open; open() joins it before returning.
    QString m_openError;

    mutable QMutex m_stopMutex;
    bool m_stop = true;

    QMutex m_queueMutex;
    QList<QByteArray> m_queue;
};
