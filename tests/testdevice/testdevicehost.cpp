#include "tests/testdevice/testdevicehost.h"

#include "tests/testdevice/testdeviceprotocol.h"
#include "tests/testdevice/testdevicepty.h"
#include "tests/testdevice/testdevicetcp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

TestDeviceHost::TestDeviceHost(Transport transport) : m_transport(transport) {}

TestDeviceHost::~TestDeviceHost()
{
    stop();
}

bool TestDeviceHost::start()
{
    if (m_thread)
        return m_built;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("testdevice"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
    runInDevice([this] { build(); });
    if (!m_built)
        stop();
    return m_built;
}

void TestDeviceHost::build()
{
    m_engine = new TestDeviceEngine(m_context);
    QObject::connect(m_engine, &TestDeviceEngine::changed, m_engine, [this] { publish(); });
    QObject::connect(m_engine, &TestDeviceEngine::logged, m_engine, [this](const TestDeviceLogEntry &e) {
        QMutexLocker lock(&m_mutex);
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
        ok = m_tcp->listen(0);
        port = m_tcp->port();
        if (!ok)
            error = QStringLiteral("cannot listen on 127.0.0.1");
    } else {
        m_pty = new TestDevicePty(m_engine, m_context);
        QObject::connect(m_pty, &TestDevicePty::hostPresenceChanged, m_engine, [this] { publish(); });
        ok = m_pty->create();
        name = m_pty->slaveName();
        error = m_pty->errorString();
    }
    {
        QMutexLocker lock(&m_mutex);
        m_port = port;
        m_name = name;
        m_error = error;
        m_built = ok;
    }
    publish();
}

void TestDeviceHost::stop()
{
    if (!m_thread)
        return;
    QThread *caller = QThread::currentThread();
    runInDevice([this, caller] {
        delete m_tcp;
        m_tcp = nullptr;
        delete m_pty;
        m_pty = nullptr;
        delete m_engine;
        m_engine = nullptr;
        m_context->moveToThread(caller);
    });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_context;
    m_context = nullptr;
}

void TestDeviceHost::runInDevice(const std::function<void()> &fn)
{
    if (!m_thread || !m_context)
        return;
    if (QThread::currentThread() == m_thread)
        fn();
    else
        QMetaObject::invokeMethod(m_context, fn, Qt::BlockingQueuedConnection);
}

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
    QMutexLocker lock(&m_mutex);
    m_snapshot = s;
    m_changed.wakeAll();
}

QString TestDeviceHost::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

quint16 TestDeviceHost::port() const
{
    QMutexLocker lock(&m_mutex);
    return m_port;
}

QString TestDeviceHost::slaveName() const
{
    QMutexLocker lock(&m_mutex);
    return m_name;
}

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
    bool ok = false;
    runInDevice([this, &ok] {
        if (!m_pty)
            return;
        ok = m_pty->recreate();
        QMutexLocker lock(&m_mutex);
        m_name = m_pty->slaveName();
    });
    publish();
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
    QMutexLocker lock(&m_mutex);
    return m_snapshot;
}

QList<TestDeviceLogEntry> TestDeviceHost::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QString TestDeviceHost::logText() const
{
    QString text;
    const QList<TestDeviceLogEntry> entries = log();
    for (const TestDeviceLogEntry &e : entries) {
        const char *dir = e.direction == TestDeviceLogEntry::FromHost ? "<-" : (e.direction == TestDeviceLogEntry::ToHost ? "->" : "..");
        text += QStringLiteral("%1 %2 %3 %4\n").arg(e.ms, 6).arg(QLatin1String(dir), e.meaning,
                                                               QString::fromLatin1(testdevice::hexBytes(e.bytes, 24)));
    }
    return text;
}

bool TestDeviceHost::waitFor(const std::function<bool(const TestDeviceSnapshot &)> &pred, int ms) const
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        {
            QMutexLocker lock(&m_mutex);
            if (pred(m_snapshot))
                return true;
            if (deadline.hasExpired())
                return false;
            m_changed.wait(&m_mutex, QDeadlineTimer(qMin<qint64>(5, deadline.remainingTime())));
            if (pred(m_snapshot))
                return true;
        }
        // The caller's own sockets and timers must keep running while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool TestDeviceHost::waitForCommand(int code, int ms, int times) const
{
    return waitFor([code, times](const TestDeviceSnapshot &s) { return s.count(code) >= times; }, ms);
}
