#include "link/binarypackageparser.h"

#include <QThread>

BinaryPackageParser::BinaryPackageParser(QObject *parent)
    : QObject(parent)
{
}

void BinaryPackageParser::reset()
{
    m_buffer.clear();
    m_state = 0;
    dropPending();
    m_counters.bytesSkipped += quint64(m_givenBack.size() + m_rescanLength);
    m_givenBack.clear();
    m_rescanLength = 0;
    ++m_resets;
    // Packets held for pairing can no longer be paired once the phase starts again.
    // (Parsers without the synchronise option never hold any.)
    m_syncPhase = 0;
    m_counters.bytesSkipped += m_held;
    m_held = 0;
}

void BinaryPackageParser::emitPackage(const QByteArray &package)
{
    settle(quint64(package.size()));
    announce(package);
}

void BinaryPackageParser::setForward(QObject *target, Forward forward, const QMetaObject::Connection &connection)
{
    m_forwardTarget = target && forward ? target : nullptr;
    m_forward = m_forwardTarget ? forward : nullptr;
    m_forwardConnection = m_forwardTarget ? connection : QMetaObject::Connection();
}

void BinaryPackageParser::connectNotify(const QMetaMethod &)
{
    m_receiversStale.store(true, std::memory_order_relaxed);
}

void BinaryPackageParser::disconnectNotify(const QMetaMethod &)
{
    m_receiversStale.store(true, std::memory_order_relaxed);
}

bool BinaryPackageParser::forwardsAlone()
{
    // The connection still holds (nobody disconnected it), it is parsed()'s only one, and a
    // signal would reach the target directly: same thread, nothing blocked.
    if (!m_forwardTarget || !m_forwardConnection || signalsBlocked())
        return false;
    if (m_receiversStale.exchange(false, std::memory_order_relaxed))
        m_parsedReceivers = receivers(SIGNAL(parsed(QByteArray)));
    return m_parsedReceivers == 1 && m_forwardTarget->thread() == QThread::currentThread();
}

void BinaryPackageParser::announce(const QByteArray &package)
{
    const QByteArray copy = package;
    ++m_counters.packagesEmitted;
    if (forwardsAlone())
        m_forward(m_forwardTarget, copy);
    else
        emit parsed(copy);
}

void BinaryPackageParser::passThroughSync(const QByteArray &packet)
{
    if (!m_synchronise) {
        emitPackage(packet);
        return;
    }
    const quint64 size = quint64(packet.size());
    settle(size);
    switch (m_syncPhase) {
    case 0:
        m_syncByteCount = 0;
        m_heldPackets = {packet};
        m_counters.bytesSkipped += m_held;
        m_held = size;
        m_syncPhase = 1;
        break;
    case 1:
        if (m_syncByteCount == size) {
            m_syncByteCount = 0;
            m_heldPackets.append(packet);
            m_syncPhase = 2;
            m_held = 0;
            const QList<QByteArray> pair = m_heldPackets;
            for (const QByteArray &p : pair)
                announce(p);
        } else {
            // A gap between the two: neither packet is trusted as aligned.
            m_counters.bytesSkipped += m_held + size;
            m_held = 0;
            m_syncPhase = 0;
        }
        break;
    default:
        announce(packet);
        break;
    }
}
