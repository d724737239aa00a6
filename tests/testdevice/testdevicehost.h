#ifndef TESTDEVICEHOST_H
#define TESTDEVICEHOST_H

#include "tests/testdevice/testdeviceengine.h"

#include <QObject>
#include <QPair>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QEventLoop;
class QThread;
class QTimer;
class TestDevicePty;
class TestDeviceTcp;

// Runs a test device in its own thread, so that code under test may block (waiting for a
// connection, a thread or an event-processing wait) without stalling the device.
// Configuration is carried out in the device's thread; everything read back is a snapshot.
class TestDeviceHost
{
public:
    enum class Transport { Tcp, Pty };

    explicit TestDeviceHost(Transport transport = Transport::Tcp);
    ~TestDeviceHost();
    TestDeviceHost(const TestDeviceHost &) = delete;
    TestDeviceHost &operator=(const TestDeviceHost &) = delete;

    bool start();
    void stop();
    bool isRunning() const { return m_running; }
    QString errorString() const;

    Transport transport() const { return m_transport; }
    quint16 port() const;          // TCP
    QString slaveName() const;     // pseudo-terminal

    // Image offsets and bytes of the program's settings record that point its link at this
    // device: TCP (useTcp, ipAddress 127.0.0.1, the block's mb_IMU_Port, tcpPort) or the
    // serial link (useTcp 0, portName, portBaudCode). Apply them with PParam::setBytes.
    QList<QPair<int, QByteArray>> linkSettings(int baudCode = 7) const;

    // Runs fn on the engine in the device's thread and returns when it is done.
    void configure(const std::function<void(TestDeviceEngine &)> &fn);
    void addFault(const TestDeviceFault &f);
    void emitData(int n);

    // Pseudo-terminal: close the master (the host's port fails) / make a new one with a new name.
    void hangUp();
    bool recreate();
    // TCP: drop the current host connection.
    void dropClient();

    TestDeviceSnapshot snapshot() const;
    QList<TestDeviceLogEntry> log() const;
    QString logText() const;
    QList<quint8> commands() const { return snapshot().commands; }
    int count(int code) const { return snapshot().count(code); }
    QByteArray block() const { return snapshot().block; }
    QByteArray subBlockLong() const { return snapshot().subBlockLong; }
    QByteArray subBlockShort() const { return snapshot().subBlockShort; }
    QByteArray uddList() const { return snapshot().uddList; }
    QByteArray can1() const { return snapshot().can1; }
    QByteArray can2() const { return snapshot().can2; }
    QByteArray wmmImage() const { return snapshot().wmmImage; }
    // Amplitude and period of the last heave-stand frame.
    QPair<qint16, double> heave() const
    {
        const TestDeviceSnapshot s = snapshot();
        return qMakePair(s.heaveAmplitude, s.heavePeriod);
    }
    QString gnssModel() const { return snapshot().gnssModel; }
    bool lowPower() const { return snapshot().lowPower; }
    qint64 discardedBytes() const { return snapshot().discardedBytes; }

    // Waits, processing the caller's events, until pred holds for a snapshot or ms pass.
    bool waitFor(const std::function<bool(const TestDeviceSnapshot &)> &pred, int ms) const;
    // Waits on the device's own thread, turning none of the caller's events, until pred holds
    // for a snapshot or ms pass: for a test that holds its thread while the device goes on.
    bool holdUntil(const std::function<bool(const TestDeviceSnapshot &)> &pred, int ms) const;
    // Waits until the device has received 'code' at least 'times' times in all.
    bool waitForCommand(int code, int ms, int times = 1) const;

private:
    void threadMain();
    void build();
    void publish();
    void runJob();
    bool isBuilt() const;
    void runInDevice(const std::function<void()> &fn);

    Transport m_transport;
    std::thread m_thread;
    bool m_running = false;          // used by the owning thread only
    QThread *m_deviceThread = nullptr;
    QEventLoop *m_loop = nullptr;
    QObject *m_context = nullptr;  // lives in the device's thread
    QTimer *m_jobTimer = nullptr;
    TestDeviceEngine *m_engine = nullptr;
    TestDeviceTcp *m_tcp = nullptr;
    TestDevicePty *m_pty = nullptr;

    // Standard primitives rather than Qt's, so that a thread checker sees every hand-over.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    TestDeviceSnapshot m_snapshot;
    QList<TestDeviceLogEntry> m_log;
    quint16 m_port = 0;
    QString m_name;
    QString m_error;
    bool m_built = false;

    // Calls carried into the device's thread.
    std::mutex m_callMutex;
    std::mutex m_jobMutex;
    std::condition_variable m_jobDone;
    const std::function<void()> *m_job = nullptr;
    quint64 m_jobsDone = 0;
    bool m_jobRunning = false;
    bool m_ready = false;
};

#endif
