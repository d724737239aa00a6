#include "kernel/pdeviceexchange.h"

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
    if (!m_tie)
        return;
    disconnect(m_tie);
    m_kernel->closeDevice();
}
