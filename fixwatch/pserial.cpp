#include "fixwatch/pserial.h"

#include "support/numeric.h"
#include "support/pwaiting.h"

#include <QMutexLocker>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

namespace fixwatch {

namespace {

// The stored settings come from the caller; only values the port knows are handed to it.
bool validDataBits(int v) { return v >= 5 && v <= 8; }
bool validParity(int v) { return v == 0 || (v >= 2 && v <= 5); }
bool validStopBits(int v) { return v >= 1 && v <= 3; }
bool validFlowControl(int v) { return v >= 0 && v <= 2; }

} // namespace

PSerial::PSerial(QObject *parent)
    : QThread(parent)
{
}

PSerial::~PSerial()
{
    close();
    // A run that has not ended within close's limit is still bounded by its loop; it must end
    // before the object holding its state goes away.
    wait();
}

void PSerial::setSettings(const P_SerialSettings *settings)
{
    if (!settings)
        return;
    QMutexLocker lock(&settingsMutex);
    serialSettings = *settings;
}

P_SerialSettings PSerial::settings() const
{
    QMutexLocker lock(&settingsMutex);
    return serialSettings;
}

QString PSerial::portName() const
{
    QMutexLocker lock(&settingsMutex);
    return name;
}

QString PSerial::openError() const
{
    QMutexLocker lock(&settingsMutex);
    return lastOpenError;
}

bool PSerial::stopRequested() const
{
    QMutexLocker lock(&stopMutex);
    return stopFlag;
}

void PSerial::setStopFlag(bool value)
{
    QMutexLocker lock(&stopMutex);
    stopFlag = value;
}

bool PSerial::writeData(const char *data, int length)
{
    if (data && length > 0) {
        QMutexLocker lock(&queueMutex);
        writeQueue.append(QByteArray(data, length));
    }
    return true;
}

void PSerial::writeByte(quint8 byte)
{
    const char c = char(byte);
    writeData(&c, 1);
}

QByteArray PSerial::commandFrame(quint8 code)
{
    QByteArray frame(9, '\0');
    frame[0] = char(0xAA);
    frame[1] = char(0x55);
    frame[4] = char(0x07);
    frame[6] = char(code);
    const quint16 sum = quint16(::sumBytes(frame, 2, 7));
    frame[7] = char(sum & 0xFF);
    frame[8] = char(sum >> 8);
    return frame;
}

void PSerial::writeCommand(quint8 code)
{
    const QByteArray frame = commandFrame(code);
    writeData(frame.constData(), frame.size());
}

int PSerial::queuedBlocks() const
{
    QMutexLocker lock(&queueMutex);
    return writeQueue.size();
}

QStringList PSerial::availablePortNames()
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    return names;
}

bool PSerial::open(const QString &portName)
{
    close();
    {
        QMutexLocker lock(&settingsMutex);
        name = portName;
        lastOpenError.clear();
    }
    // The flag is cleared here, before the run starts, rather than by the worker after the
    // port opened: a close that comes after a timed-out open then always stops that run.
    setStopFlag(false);

    PWaiting waiting;
    waiting.reset();
    connect(this, &PSerial::serialPortOpened, &waiting, &PWaiting::completeProcess);
    QTimer::singleShot(50, this, &PSerial::beginStep1);
    waiting.wait(openTimeoutMs);
    const bool result = waiting.result;
    if (!result) {
        close();
        QMutexLocker lock(&settingsMutex);
        if (lastOpenError.isEmpty())
            lastOpenError = tr("no outcome within %1 ms").arg(openTimeoutMs);
    }
    return result;
}

bool PSerial::close()
{
    setStopFlag(true);
    QThread::wait(closeTimeoutMs);
    return true;
}

void PSerial::stop()
{
    setStopFlag(true);
}

void PSerial::beginStep1()
{
    if (!isRunning())
        start(QThread::InheritPriority);
}

void PSerial::run()
{
    P_SerialSettings s;
    QString portName;
    {
        QMutexLocker lock(&settingsMutex);
        s = serialSettings;
        portName = name;
    }

    QSerialPort port;
    port.setPortName(portName);
    // Every setting is tried, whatever the ones before returned.
    bool ok = s.baudRate > 0 && port.setBaudRate(s.baudRate, QSerialPort::AllDirections);
    ok = (validDataBits(s.dataBits) && port.setDataBits(QSerialPort::DataBits(s.dataBits))) && ok;
    ok = (validParity(s.parity) && port.setParity(QSerialPort::Parity(s.parity))) && ok;
    ok = (validStopBits(s.stopBits) && port.setStopBits(QSerialPort::StopBits(s.stopBits))) && ok;
    ok = (validFlowControl(s.flowControl)
          && port.setFlowControl(QSerialPort::FlowControl(s.flowControl)))
         && ok;
    QString error;
    if (portName.isEmpty())
        error = tr("no port chosen");
    else if (!ok)
        error = tr("the port refused the settings (%1 baud)").arg(s.baudRate);
    else if (!port.open(QIODevice::ReadWrite))
        error = port.errorString();
    // A stop asked for while the port was opening wins: the run ends without reading.
    if (!error.isEmpty() || stopRequested()) {
        port.close();
        {
            QMutexLocker lock(&settingsMutex);
            lastOpenError = error.isEmpty() ? tr("closed while opening") : error;
        }
        emit serialPortOpened(false);
        return;
    }
    {
        QMutexLocker lock(&queueMutex);
        writeQueue.clear();
    }
    emit serialPortOpened(true);

    while (!stopRequested()) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(10)) {
            const QByteArray chunk = port.readAll();
            if (!chunk.isEmpty())
                emit serialReceived(chunk);
        } else if (!port.isOpen()
                   || (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError)) {
            // A port that fails at once (device unplugged) would otherwise turn the 10 ms wait
            // into a busy loop until the operator disconnects.
            port.clearError();
            QThread::msleep(10);
        }
        QByteArray block;
        {
            QMutexLocker lock(&queueMutex);
            if (!writeQueue.isEmpty())
                block = writeQueue.takeFirst();
        }
        if (!block.isEmpty()) {
            port.write(block);
            port.waitForBytesWritten(100);
        }
    }
    port.close();
}

} // namespace fixwatch
