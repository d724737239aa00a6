/*
 * Keeps one flag per item kind.
 */
#include "udd/vapkcontentflags.h"

VapkContentFlags::VapkContentFlags()
{
    reset();
}

void VapkContentFlags::reset()
{
    m_flags.fill(false);
}

void VapkContentFlags::setFlag(int kind)
{
    // Kinds outside 0 to 3 are ignored, which keeps the index inside the array.
    if (kind >= 0 && kind < int(m_flags.size()))
        m_flags[size_t(kind)] = true;
}

void VapkContentFlags::setFromItemKinds(const QVector<int> &kinds)
{
    reset();
    for (int kind : kinds)
        setFlag(kind);
}
