#pragma once

#include "fixwatch/p_serialsettings.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

namespace fixwatch {

// Owns the serial port for one run at a time in its own thread and hands every chunk it reads
// to the GUI thread by a queued signal.
class PSerial : public QThread
{
    Q_OBJECT
public:
    explicit PSerial(QObject *parent = nullptr);
    ~PSerial() override;

    void setSettings(const P_SerialSettings *settings);
    P_SerialSettings settings() const;
    QString portName() const;
    // Why the last open failed ("" after one that succeeded): the port's own error, or that
    // the settings were refused or that no outcome came in time.
    QString openError() const;

    bool writeData(const char *data, int length);
    void writeByte(quint8 byte);
    void writeCommand(quint8 code);
    int queuedBlocks() const;

    static QStringList availablePortNames();
    static QByteArray commandFrame(quint8 code);

    // How long open waits for the worker's outcome, and close for the worker to end.
    static constexpr int openTimeoutMs = 2000;
    static constexpr int closeTimeoutMs = 1000;

public slots:
    bool open(const QString &name);
    bool close();
    void stop();

signals:
    void serialPortOpened(bool opened);
    void serialReceived(QByteArray data);

private slots:
    void beginStep1();

protected:
    void run() override;

private:
    bool stopRequested() const;
    void setStopFlag(bool value);

    P_SerialSettings serialSettings;
    QString name;
    QString lastOpenError;
    mutable QMutex settingsMutex;
    bool stopFlag = true;
    mutable QMutex stopMutex;
    QList<QByteArray> writeQueue;
    mutable QMutex queueMutex;
};

} // namespace fixwatch
