#ifndef LINKOPENWAIT_H
#define LINKOPENWAIT_H

// Acts inside the wait of a link's open: a serial port settles with the event loop turning
// before it opens, and whatever the operator does then (a close, a click) runs in the midst of
// the open of the chain that asked for it.

#include "kernel/pkernel.h"

#include <QObject>
#include <QTimer>

#include <functional>

class LinkOpenWait : public QObject
{
public:
    // act runs once, inside the n-th open the kernel makes from now on (1: the next one).
    LinkOpenWait(PKernel *kernel, int nth, std::function<void()> act)
        : m_kernel(kernel), m_nth(nth), m_act(std::move(act)), m_seen(kernel->device())
    {
        // Due at every turn of the loop, so that it is heard in any wait, however short.
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, [this] { check(); });
        m_poll.start();
    }

    bool acted() const { return m_acted; }

private:
    void check()
    {
        // The kernel makes its new link before it connects it: a link not yet connected is one
        // whose open is still under way.
        const void *link = m_kernel->device();
        if (link != m_seen) {
            m_seen = link;
            ++m_opens;
        }
        if (m_opens == m_nth && !m_kernel->isDeviceConnected()) {
            m_poll.stop();
            m_acted = true;
            m_act();
        }
    }

    PKernel *m_kernel;
    int m_nth;
    std::function<void()> m_act;
    const void *m_seen;
    int m_opens = 0;
    bool m_acted = false;
    QTimer m_poll;
};

#endif
