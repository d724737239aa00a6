#include "tests/testdevice/testdevicepty.h"

#include "tests/testdevice/testdeviceengine.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
const int kPollMs = 5;
}

TestDevicePty::TestDevicePty(TestDeviceEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &TestDevicePty::pollHangUp);
    connect(m_engine, &TestDeviceEngine::transmit, this, &TestDevicePty::send);
    connect(m_engine, &TestDeviceEngine::disconnectRequested, this, &TestDevicePty::hangUp);
    m_engine->setHostLineRateProbe([this] { return hostPresent() ? hostLineRate() : 0; });
}

TestDevicePty::~TestDevicePty()
{
    m_engine->setHostLineRateProbe(nullptr);
    closeMaster();
    releaseNumber();
}

bool TestDevicePty::create()
{
    closeMaster();
    releaseNumber();
    int master = -1;
    int slave = -1;
    char name[128] = {0};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        m_error = QStringLiteral("openpty failed: %1").arg(errno);
        return false;
    }
    struct termios tio;
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // Only the master stays open: a hang-up then tells that no host has the slave open.
    ::close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_name = QString::fromLocal8Bit(name);
    m_hungUp = true;
    m_pending.clear();
    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    m_readNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &TestDevicePty::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &TestDevicePty::flushPending);
    m_pollTimer.start();
    pollHangUp();
    return true;
}

bool TestDevicePty::recreate()
{
    return create();
}

int TestDevicePty::hostLineRate() const
{
    return testDeviceTerminalRate(m_master);
}

bool TestDevicePty::masterHasInput() const
{
    if (m_master < 0)
        return false;
    struct pollfd p;
    p.fd = m_master;
    p.events = POLLIN;
    p.revents = 0;
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

bool TestDevicePty::masterHungUp() const
{
    if (m_master < 0)
        return true;
    struct pollfd p;
    p.fd = m_master;
    p.events = 0;
    p.revents = 0;
    if (::poll(&p, 1, 0) < 0)
        return true;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TestDevicePty::pollHangUp()
{
    // A host that writes and closes at once (a stop on its way out, or a whole visit between
    // two polls) leaves its bytes in the master: they count, so read them before the hang-up
    // turns reading off. A read after the host has gone returns what is left, then EIO, which
    // reports the hang-up itself.
    if (m_master >= 0 && (masterHasInput() || (!m_hungUp && masterHungUp()))) {
        if (m_hungUp)
            setHungUp(false);
        readMaster();
    }
    setHungUp(masterHungUp());
    // A host sets its rate after it opens the slave, maybe after the presence was seen.
    const int rate = hostPresent() ? hostLineRate() : 0;
    if (rate != m_lastHostRate) {
        m_lastHostRate = rate;
        emit hostLineRateChanged(rate);
    }
}

void TestDevicePty::setHungUp(bool hungUp)
{
    if (hungUp == m_hungUp)
        return;
    m_hungUp = hungUp;
    // A hung-up master is always readable (with EIO), so reading waits for a host.
    if (m_readNotifier)
        m_readNotifier->setEnabled(!hungUp);
    if (hungUp) {
        m_discarded += m_pending.size();
        m_pending.clear();
        if (m_writeNotifier)
            m_writeNotifier->setEnabled(false);
        m_engine->clientDisconnected();
    } else {
        m_engine->clientConnected();
    }
    emit hostPresenceChanged(!hungUp);
}

void TestDevicePty::readMaster()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            m_reading = true;
            m_engine->feed(QByteArray(buf, int(n)));
            m_reading = false;
            if (m_master < 0)
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // EIO or end: the host closed the slave.
        setHungUp(true);
        return;
    }
}

void TestDevicePty::send(const QByteArray &bytes)
{
    // Checked before every write: in raw mode, bytes written while nobody has the slave open
    // reach the next opener, which would see stale replies.
    if (m_master < 0 || m_hungUp || masterHungUp()) {
        m_discarded += bytes.size();
        // A host that wrote and closed at once (its stop on the way out) has its last bytes
        // still in the master: they are read first, and the read's end marks the hang-up. A
        // send from inside that read (the reply to those bytes) leaves it to the read.
        if (m_master >= 0 && !m_hungUp && !m_reading)
            readMaster();
        if (m_master >= 0 && !m_reading)
            setHungUp(true);
        return;
    }
    m_pending += bytes;
    flushPending();
}

void TestDevicePty::flushPending()
{
    while (!m_pending.isEmpty() && m_master >= 0) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            m_writeNotifier->setEnabled(true);
            return;
        }
        m_discarded += m_pending.size();
        m_pending.clear();
        break;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

void TestDevicePty::closeMaster()
{
    m_pollTimer.stop();
    // This may run inside a notifier's own signal (a fault drops the line while a read is
    // handled): switched off now, deleted later.
    for (QSocketNotifier *n : {m_readNotifier, m_writeNotifier}) {
        if (n) {
            n->setEnabled(false);
            n->disconnect(this);
            n->deleteLater();
        }
    }
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    m_discarded += m_pending.size();
    m_pending.clear();
    if (!m_hungUp) {
        m_hungUp = true;
        m_engine->clientDisconnected();
        emit hostPresenceChanged(false);
    }
}

void TestDevicePty::hangUp()
{
    // The line's number stays taken while the device lives: a port reopened by its name after
    // the hang-up finds none, never another program's new pseudo-terminal of that number (whose
    // lock and bytes it would take). The name goes with the master; the slave held keeps the
    // number from being given out again.
    if (m_master >= 0 && m_numberHeld < 0)
        m_numberHeld = ::open(m_name.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    closeMaster();
}

void TestDevicePty::releaseNumber()
{
    if (m_numberHeld >= 0) {
        ::close(m_numberHeld);
        m_numberHeld = -1;
    }
}
