#ifndef LINKOPENWAIT_H
#define LINKOPENWAIT_H

// Acts inside the wait of a link's open: a serial port settles with the event loop turning
// before it opens, and whatever the operator does then (a close, a click) runs in the midst of
// the open of the chain that asked for it.

#include "kernel/pkernel.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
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

// Another command holding the link as the main window's Run > Device information holds it: its
// own open, then the exchange, the link left open until the test closes it. What a window asks
// meanwhile is asked once, inside that open's wait (inOpen) or while the device's answer, held
// back for it, is awaited.
struct DeviceInformationHoldingLink
{
    // The kernel's words for an open refused in the two moments.
    static QString refusal(bool inOpen)
    {
        return inOpen ? QStringLiteral("The link to the device is still being opened for another command.")
                      : QStringLiteral("Another command is using the link to the device; try again when it has ended.");
    }

    DeviceInformationHoldingLink(PKernel *kernel, TestDeviceHost &host)
        : k(kernel), device(host), mark(int(host.commands().size()))
    {
    }

    // False, with why, when the exchange did not complete whole.
    bool run(bool inOpen, const std::function<void()> &act, QString *why)
    {
        kernelfixture::Completion info;
        if (inOpen) {
            LinkOpenWait wait(k, 1, act);
            if (!k->openDevice()) {
                *why = QStringLiteral("open: ") + k->deviceErrorString();
                return false;
            }
            info = kernelfixture::runAndWait(*k, &PKernel::completeRunDevInfo, [&] { k->runDevInfo(); }, 15000);
        } else {
            if (!kernelfixture::addFault(device, QStringLiteral("0x12:delay=800"), why))
                return false;
            if (!k->openDevice()) {
                *why = QStringLiteral("open: ") + k->deviceErrorString();
                return false;
            }
            info = kernelfixture::runAndWait(
                *k, &PKernel::completeRunDevInfo, [&] { k->runDevInfo(); QTimer::singleShot(0, act); }, 15000);
        }
        *why = k->linkFailure();
        return info.ok;
    }

    // The device took something besides the information's stop and request, or a run came up.
    bool strayCommand() const
    {
        const QList<quint8> sent = device.commands().mid(mark);
        return std::any_of(sent.cbegin(), sent.cend(), [](quint8 c) { return c != 0xFE && c != 0x12; })
               || k->data()->currentData.runFlag != 0;
    }

    PKernel *k;
    TestDeviceHost &device;
    int mark;
};

#endif
