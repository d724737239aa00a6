#ifndef PTYPEER_H
#define PTYPEER_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A serial peer on a pseudo-terminal for the instruments beside the devices (a theodolite, a
// coil controller): the code under test opens slaveName(); the peer records every byte it is
// sent and, when given replies, answers each request byte "A" with the next one (the last is
// repeated). It answers on a thread of its own, since the code under test blocks its caller.
class PtyPeer
{
public:
    PtyPeer()
    {
        char name[128] = {0};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        struct termios tio;
        if (tcgetattr(m_slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_slave, TCSANOW, &tio);
        }
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_name = QString::fromLocal8Bit(name);
        m_thread = std::thread([this] { serve(); });
    }
    ~PtyPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        closeMaster();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;

    bool ok() const { return !m_name.isEmpty(); }
    QString slaveName() const { return m_name; }
    int masterFd() const { return m_master; }
    void setReplies(const QList<QByteArray> &replies)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies = replies;
    }
    QByteArray received() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }
    int requests() const { return m_requests.load(); }
    // The line goes away: every later write on the slave side fails and the name is gone. The
    // peer's own slave stays open until it goes, so that the number is not given to another
    // program's new pseudo-terminal, which a query reopening the name would otherwise reach.
    void hangUp()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        closeMaster();
    }

private:
    void closeMaster()
    {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }
    void serve()
    {
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
                continue;
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                continue;
            QByteArray reply;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_received.append(buf, int(n));
                for (ssize_t i = 0; i < n; ++i)
                    if (buf[i] == 'A' && !m_replies.isEmpty()) {
                        const int k = qMin(m_requests.load(), int(m_replies.size()) - 1);
                        reply += m_replies.at(k);
                        ++m_requests;
                    } else if (buf[i] == 'A') {
                        ++m_requests;
                    }
            }
            if (!reply.isEmpty() && ::write(m_master, reply.constData(), size_t(reply.size())) < 0)
                continue;
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_name;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_replies;
    QByteArray m_received;
};

#endif
