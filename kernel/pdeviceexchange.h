#pragma once

#include "kernel/pkernel.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

// One device exchange a window asks for (a Read from device, a Write to device): it opens the
// link, ties the window to that exchange's completion signal alone, and closes the link when
// the exchange completes or the window gives it up. The window's other ties to the kernel,
// and other windows' ties, stay as they are.
//
// A window closed while its exchange runs gives it up: the link closes and the chain ends
// unheard, so that no link is left held that nobody will close. One given up inside the
// open's wait makes the open fail, and the window says nothing of it.
// How an open asked on behalf of an owner ended.
enum class OwnedOpen { Open, PortFailed, Refused, OwnerGone };
// Opens the kernel's link for owner (a window, a test, a calibration). A serial open settles
// with the event loop turning, so the owner may be gone when it returns: the link it opened
// for nobody is closed again (OwnerGone). A refused open (Refused) leaves the link to the
// exchange that holds it, not the owner's to close nor to send on; the kernel's
// deviceErrorString() says why. A port that failed lets the owner's chain fail on it.
OwnedOpen openDeviceFor(PKernel *kernel, QObject *owner);

class PDeviceExchange : public QObject
{
    Q_OBJECT
public:
    PDeviceExchange(PKernel *kernel, QObject *owner);
    ~PDeviceExchange() override;

    // Opens the link and ties the completion to the functor, which the window's completion
    // step then ends with end(). False when the link was not to be had (another exchange holds
    // it, the port failed, or the window gave up during the open): nothing started, nothing
    // tied, the link not this exchange's to close; the kernel's withOpenFailure() tells why,
    // unless givenUp().
    template <typename Signal, typename Functor>
    bool begin(Signal completion, Functor &&functor)
    {
        // One asked inside this exchange's own open is refused by the kernel, and leaves the
        // open under way as it is.
        const bool outer = !m_opening;
        if (outer) {
            m_givenUp = false;
            m_opening = true;
        }
        const bool opened = m_kernel->openDevice();
        if (outer)
            m_opening = false;
        if (!opened)
            return false;
        disconnect(m_tie);
        m_tie = connect(m_kernel, completion, this, std::forward<Functor>(functor));
        return true;
    }
    // At the completion: the tie goes and the link closes.
    void end();
    // The window closes: an exchange on its way ends as at its completion, unheard.
    void giveUp();
    // The last begin() failed because the window gave the exchange up during the open.
    bool givenUp() const { return m_givenUp; }

private:
    PKernel *m_kernel;
    QMetaObject::Connection m_tie;
    bool m_opening = false;
    bool m_givenUp = false;
};
