/*
 * Runs a simulated device, its engine and a TCP or pseudo-terminal link, in a thread of its own
 * and lets other threads steer and watch it. Calls go in through runInDevice, which hands over one
 * job at a time under m_jobMutex and blocks until the device's timer has run it. Results come out
 * through publish and the log, which leave copies under m_mutex for the getters and the waiting
 * methods. start() must come before the other calls do anything useful, and stop() ends and joins
 * the thread.
 */
#include "tests/testdevice/testdevicehost.h"

#include "tests/testdevice/testdeviceprotocol.h"
#include "tests/testdevice/testdevicepty.h"
#include "tests/testdevice/testdevicetcp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace {
const int kJobPollMs = 2;
const int kStartWaitMs = 30000;
const int kCallWaitMs = 10000;
}

TestDeviceHost::TestDeviceHost(Transport transport) : m_transport(transport) {}

TestDeviceHost::~TestDeviceHost()
{
    stop();
}

bool TestDeviceHost::start()
{
    if (m_running)
        return isBuilt();
    m_running = true;
    // A plain thread running a Qt event loop: joining it is a hand-over a thread checker sees.
    // Everything of the device is made in that thread.
    m_thread = std::thread([this] { threadMain(); });
    {
        std::unique_lock<std::mutex> lock(m_jobMutex);
        if (!m_jobDone.wait_for(lock, std::chrono::milliseconds(kStartWaitMs), [this] { return m_ready; }))
            qFatal("test device: its thread did not start within %d ms", kStartWaitMs);
    }
    const bool ok = isBuilt();
    // The thread is ended again when the link could not be made, but the error text stays for
    // errorString().
    if (!ok)
        stop();
    return ok;
}

bool TestDeviceHost::isBuilt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_built;
}

void TestDeviceHost::threadMain()
{
    QEventLoop loop;
    m_loop = &loop;
    m_deviceThread = QThread::currentThread();
    m_context = new QObject;
    m_jobTimer = new QTimer(m_context);
    m_jobTimer->setInterval(kJobPollMs);
    QObject::connect(m_jobTimer, &QTimer::timeout, m_context, [this] { runJob(); });
    // Done before m_ready is set, so that start() wakes to a finished result, and before the timer
    // runs, so that no job meets a half-made device.
    build();
    m_jobTimer->start();
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        m_ready = true;
        m_jobDone.notify_all();
    }
    loop.exec();
    delete m_context;
    m_context = nullptr;
    m_jobTimer = nullptr;
    m_loop = nullptr;
}

void TestDeviceHost::runJob()
{
    const std::function<void()> *job = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_jobMutex);
        // Taken under the lock but run without it, so that a caller whose wait times out can get
        // the lock and see from m_jobRunning that its job has begun.
        job = m_job;
        m_jobRunning = job != nullptr;
    }
    if (!job)
        return;
    (*job)();
    // Notified under the lock: the caller may destroy everything as soon as it wakes.
    std::lock_guard<std::mutex> lock(m_jobMutex);
    m_job = nullptr;
    m_jobRunning = false;
    ++m_jobsDone;
    m_jobDone.notify_all();
}

void TestDeviceHost::build()
{
    m_engine = new TestDeviceEngine(m_context);
    QObject::connect(m_engine, &TestDeviceEngine::changed, m_engine, [this] { publish(); });
    QObject::connect(m_engine, &TestDeviceEngine::logged, m_engine, [this](const TestDeviceLogEntry &e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Dropping the oldest 5000 in one go holds the log at 50000 entries or fewer without
        // moving the list on each append. Positions in the log shift when this happens.
        if (m_log.size() >= 50000)
            m_log.erase(m_log.begin(), m_log.begin() + 5000);
        m_log.append(e);
    });
    bool ok = false;
    QString error;
    quint16 port = 0;
    QString name;
    if (m_transport == Transport::Tcp) {
        m_tcp = new TestDeviceTcp(m_engine, m_context);
        // Port 0 lets the system choose a free one, so the number is known only after listen.
        ok = m_tcp->listen(0);
        port = m_tcp->port();
        if (!ok)
            error = QStringLiteral("cannot listen on 127.0.0.1");
    } else {
        m_pty = new TestDevicePty(m_engine, m_context);
        QObject::connect(m_pty, &TestDevicePty::hostPresenceChanged, m_engine, [this] { publish(); });
        QObject::connect(m_pty, &TestDevicePty::hostLineRateChanged, m_engine, [this] { publish(); });
        ok = m_pty->create();
        name = m_pty->slaveName();
        error = m_pty->errorString();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_port = port;
        m_name = name;
        m_error = error;
        m_built = ok;
    }
    publish();
}

void TestDeviceHost::stop()
{
    if (!m_running)
        return;
    runInDevice([this] {
        // The links go before the engine they were given, and in the thread that made them.
        delete m_tcp;
        m_tcp = nullptr;
        delete m_pty;
        m_pty = nullptr;
        delete m_engine;
        m_engine = nullptr;
        m_jobTimer->stop();
        // The context (with the timer whose slot runs this) goes when the loop has ended.
        m_loop->quit();
    });
    m_thread.join();
    m_running = false;
    m_deviceThread = nullptr;
    std::lock_guard<std::mutex> lock(m_jobMutex);
    // Cleared so that a later start() waits for its own thread and not on the old flag.
    m_ready = false;
}

void TestDeviceHost::runInDevice(const std::function<void()> &fn)
{
    if (!m_running)
        return;
    // A call from the device's own thread runs at once; queued, it would wait for a timer that its
    // own waiting blocks.
    if (QThread::currentThread() == m_deviceThread) {
        fn();
        return;
    }
    // Handed over under a standard mutex and picked up by a timer of the device's thread, so
    // that every hand-over is visible to a thread checker (Qt's own queues are not, unless Qt
    // itself is built for it).
    std::lock_guard<std::mutex> call(m_callMutex);
    std::unique_lock<std::mutex> lock(m_jobMutex);
    if (!m_ready)
        return;
    // With four jobs done the target is 5. m_callMutex lets in one caller at a time, so no other
    // caller's job can raise the count meanwhile.
    const quint64 target = m_jobsDone + 1;
    m_job = &fn;
    const auto done = [this, target] { return m_jobsDone >= target; };
    if (m_jobDone.wait_for(lock, std::chrono::milliseconds(kCallWaitMs), done))
        return;
    if (!m_jobRunning) {
        // Never picked up: withdrawn, so the device cannot run it after the caller has gone.
        m_job = nullptr;
        qWarning("test device: a call was not taken up within %d ms and is dropped", kCallWaitMs);
        return;
    }
    // Already running in the device's thread: it refers to the caller's data, so wait it out.
    m_jobDone.wait(lock, done);
}

// Must run in the device's thread, since it reads the engine and the link unlocked. The lock is
// held just to store the copy and wake those waiting in waitFor or holdUntil.
void TestDeviceHost::publish()
{
    if (!m_engine)
        return;
    TestDeviceSnapshot s = m_engine->snapshot();
    if (m_pty) {
        s.discardedBytes = m_pty->discardedBytes();
        s.hostPresent = m_pty->hostPresent();
        s.hostLineRate = s.hostPresent ? m_pty->hostLineRate() : 0;
    } else if (m_tcp) {
        s.hostPresent = m_tcp->hasClient();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_snapshot = s;
    m_changed.notify_all();
}

QString TestDeviceHost::errorString() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

quint16 TestDeviceHost::port() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port;
}

QString TestDeviceHost::slaveName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

QList<QPair<int, QByteArray>> TestDeviceHost::linkSettings(int baudCode) const
{
    QList<QPair<int, QByteArray>> fields;
    if (m_transport == Transport::Tcp) {
        const quint16 p = port();
        fields.append({2451, QByteArray(1, char(1))});                 // useTcp
        fields.append({2452, QByteArray::fromHex("7F000001")});        // ipAddress
        fields.append({1322, QByteArray(1, char(1))});                 // mb_IMU_Port: use tcpPort
        // Low byte first: port 5000 is 0x1388 and is stored as 88 13.
        fields.append({2456, QByteArray(1, char(p & 0xFF)) + char(p >> 8)}); // tcpPort
    } else {
        fields.append({2451, QByteArray(1, char(0))});
        fields.append({2206, slaveName().toLocal8Bit().leftJustified(40, '\0', true)}); // portName
        fields.append({2448, QByteArray(1, char(baudCode))});          // portBaudCode
    }
    return fields;
}

// The caller blocks while fn runs in the device's thread, so fn may refer to the caller's locals.
// The publish after it puts the change into snapshot() before configure returns.
void TestDeviceHost::configure(const std::function<void(TestDeviceEngine &)> &fn)
{
    runInDevice([this, &fn] {
        if (m_engine) {
            fn(*m_engine);
            publish();
        }
    });
}

void TestDeviceHost::addFault(const TestDeviceFault &f)
{
    configure([f](TestDeviceEngine &e) { e.addFault(f); });
}

void TestDeviceHost::emitData(int n)
{
    configure([n](TestDeviceEngine &e) { e.emitData(n); });
}

void TestDeviceHost::hangUp()
{
    runInDevice([this] {
        if (m_pty)
            m_pty->hangUp();
        publish();
    });
}

bool TestDeviceHost::recreate()
{
    // Stays false with TCP, and also when the host is not running or the call is dropped.
    bool ok = false;
    runInDevice([this, &ok] {
        if (!m_pty)
            return;
        ok = m_pty->recreate();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The terminal may have another name now, so callers have to ask slaveName() or
            // linkSettings() again.
            m_name = m_pty->slaveName();
        }
        publish();
    });
    return ok;
}

void TestDeviceHost::dropClient()
{
    runInDevice([this] {
        if (m_tcp)
            m_tcp->dropClient();
        publish();
    });
}

TestDeviceSnapshot TestDeviceHost::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshot;
}

QList<TestDeviceLogEntry> TestDeviceHost::log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy of its own, not one sharing the device thread's buffer: Qt tests that sharing with
    // a relaxed load, which orders nothing between the caller's reads and the next append.
    return QList<TestDeviceLogEntry>(m_log.cbegin(), m_log.cend());
}

QString TestDeviceHost::logText() const
{
    QString text;
    const QList<TestDeviceLogEntry> entries = log();
    for (const TestDeviceLogEntry &e : entries) {
        const char *dir = e.direction == TestDeviceLogEntry::FromHost ? "<-" : (e.direction == TestDeviceLogEntry::ToHost ? "->" : "..");
        // The three texts go in with one arg call, so a percent sign in the meaning is not taken
        // for a place marker.
        text += QStringLiteral("%1 %2 %3 %4\n").arg(e.ms, 6).arg(QLatin1String(dir), e.meaning,
                                                               QString::fromLatin1(testdevice::hexBytes(e.bytes, 24)));
    }
    return text;
}

// pred is called with m_mutex held, so it must not call methods that lock it, such as snapshot()
// or log(). It is tested before the deadline, so a condition already met succeeds even with ms 0.
bool TestDeviceHost::waitFor(const std::function<bool(const TestDeviceSnapshot &)> &pred, int ms) const
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (pred(m_snapshot))
                return true;
            if (deadline.hasExpired())
                return false;
            m_changed.wait_for(lock, std::chrono::milliseconds(qBound<qint64>(qint64(0), deadline.remainingTime(), qint64(5))));
            if (pred(m_snapshot))
                return true;
        }
        // The caller's own sockets and timers must keep running while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Unlike waitFor it handles no events: the caller's sockets and timers stand still while the
// device runs on.
bool TestDeviceHost::holdUntil(const std::function<bool(const TestDeviceSnapshot &)> &pred, int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pred(m_snapshot); });
}

bool TestDeviceHost::waitForCommand(int code, int ms, int times) const
{
    // At least, not exactly: several commands may arrive between two looks and take the count past
    // the wanted number.
    return waitFor([code, times](const TestDeviceSnapshot &s) { return s.count(code) >= times; }, ms);
}
