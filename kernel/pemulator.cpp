#include "kernel/pemulator.h"

#include "kernel/pkernel.h"

PEmulator::PEmulator(QObject *kernel)
    : QThread(kernel), m_kernel(qobject_cast<PKernel *>(kernel))
{
}

PEmulator::~PEmulator()
{
    // A thread object must not go while its thread runs.
    if (isRunning()) {
        requestInterruption();
        quit();
        wait();
    }
}
