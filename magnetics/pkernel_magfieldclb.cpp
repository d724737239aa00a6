// The kernel's members that make and drop its magnetometer calibration. They live here, with the
// calibration's class, because that class drives the kernel: the kernel's own sources only
// hold a pointer to it, and the two folders do not include each other.
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"

void PKernel::makeMagFieldClb()
{
    m_magFieldClb = new PMagFieldClb(this);
}

void PKernel::dropMagFieldClb()
{
    delete m_magFieldClb;
    m_magFieldClb = nullptr;
}
