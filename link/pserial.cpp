#include "link/pserial.h"

#include "support/pwaiting.h"
#include "support/serialopenfailure.h"

#include <QMutexLocker>
#include <QSerialPort>
#include <QTimer>

namespace {

constexpr int kOpenReportMs = 2000;   // how long open() waits for the thread's report
constexpr int kStartDelayMs = 50;     // the wait must be running before the thread reports
constexpr int kPollMs = 10;           // longest wait for input in one pass
constexpr int kJoinMs = 1000;

static_assert(int(QSerialPort::PermissionError) == kSerialPortPermissionError);

} // namespace

PSerial::PSerial(QObject *parent)
    : QThread(parent)
{
}

PSerial::~PSerial()
{
    close();
}

void PSerial::setSettings(const SerialPortSettings &settings)
{
    m_settings = settings;
}

bool PSerial::write(const char *data, int length)
{
    if (isStopped())
        return false;
    if (!data || length <= 0)
        return true;
    QMutexLocker lock(&m_queueMutex);
    m_queue.append(QByteArray(data, length));
    return true;
}

bool PSerial::isStopped() const
{
    QMutexLocker lock(&m_stopMutex);
    return m_stop;
}

void PSerial::setStopped(bool stopped)
{
    QMutexLocker lock(&m_stopMutex);
    m_stop = stopped;
}

bool PSerial::takeQueued(QByteArray *block)
{
    QMutexLocker lock(&m_queueMutex);
    if (m_queue.isEmpty())
        return false;
    *block = m_queue.takeFirst();
    return true;
}

void PSerial::clearQueue()
{
    QMutexLocker lock(&m_queueMutex);
    m_queue.clear();
}

bool PSerial::open(const QString &name)
{
    close();
    m_portName = name;
    m_openError.clear();

    PWaiting waiting;
    waiting.reset();
    connect(this, &PSerial::serialPortOpened, &waiting, &PWaiting::completeProcess);
    QTimer::singleShot(kStartDelayMs, this, &PSerial::beginStep1);
    waiting.wait(kOpenReportMs);
    const bool ok = waiting.result;
    if (!ok)
        close();
    return ok;
}

void PSerial::beginStep1()
{
    if (!isRunning())
        start();
}

void PSerial::stop()
{
    setStopped(true);
}

bool PSerial::close()
{
    stop();
    // The loop looks at the stop flag at least every 10 ms and never blocks longer, so the
    // join ends quickly; it is not left to a time limit, because a thread object must not be
    // destroyed, nor its settings changed, while its thread still runs.
    if (!wait(kJoinMs))
        wait();
    return true;
}

void PSerial::run()
{
    QSerialPort port;
    const bool set = [&] {
        port.setPortName(m_portName);
        return port.setBaudRate(m_settings.baudRate, QSerialPort::AllDirections)
               && port.setDataBits(QSerialPort::DataBits(m_settings.dataBits))
               && port.setParity(QSerialPort::Parity(m_settings.parity))
               && port.setStopBits(QSerialPort::StopBits(m_settings.stopBits))
               && port.setFlowControl(QSerialPort::FlowControl(m_settings.flowControl));
    }();
    if (!set || !port.open(QIODevice::ReadWrite)) {
        m_openError = serialPortOpenCause(m_portName, int(port.error()), port.errorString());
        emit serialPortOpened(false);
        return;
    }

    setStopped(false);
    clearQueue();
    emit serialPortOpened(true);

    bool lost = false;
    for (;;) {
        if (isStopped())
            break;
        if (port.waitForReadyRead(kPollMs) || port.bytesAvailable() > 0) {
            const QByteArray data = port.readAll();
            if (!data.isEmpty())
                emit serialReceived(data);
        }
        // A hung-up or vanished port fails every wait at once: going on would spin this loop
        // at full speed, so the thread ends and the link reports itself not connected.
        const QSerialPort::SerialPortError e = port.error();
        if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError) {
            lost = !isStopped();
            break;
        }
        port.clearError();

        QByteArray block;
        if (takeQueued(&block)) {
            port.write(block);
            port.flush();
        }
    }
    setStopped(true);
    port.close();
    if (lost)
        emit serialPortLost();
}
