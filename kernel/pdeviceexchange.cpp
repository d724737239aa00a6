/*
 * Opens and closes the kernel's link for an owner that may be destroyed, or give up, while the
 * open is still waiting.
 */
#include "kernel/pdeviceexchange.h"

#include <QPointer>

OwnedOpen openDeviceFor(PKernel *kernel, QObject *owner)
{
    // Both guards are taken before the open, since either object may be deleted while it waits.
    const QPointer<QObject> alive(owner);
    const QPointer<PKernel> kept(kernel);
    const bool opened = kernel->openDevice();
    const bool refused = !opened && kept && kept->openWasRefused();
    if (!alive) {
        if (kept && !refused)
            kept->closeDevice();
        return OwnedOpen::OwnerGone;
    }
    return opened ? OwnedOpen::Open : refused ? OwnedOpen::Refused : OwnedOpen::PortFailed;
}

PDeviceExchange::PDeviceExchange(PKernel *kernel, QObject *owner)
    : QObject(owner),
      m_kernel(kernel)
{
}

PDeviceExchange::~PDeviceExchange()
{
    giveUp();
}

void PDeviceExchange::end()
{
    disconnect(m_tie);
    m_kernel->closeDevice();
}

void PDeviceExchange::giveUp()
{
    if (m_opening) {
        // The open is still in its wait: the kernel ends it there, and it fails.
        m_givenUp = true;
        m_kernel->closeDevice();
        return;
    }
    // disconnect() empties the handle, so a call after end() stops here and leaves alone a link
    // another exchange may hold by then.
    if (!m_tie)
        return;
    disconnect(m_tie);
    m_kernel->closeDevice();
}
