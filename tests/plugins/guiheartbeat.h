#ifndef GUIHEARTBEAT_H
#define GUIHEARTBEAT_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// How long a window's thread may be held while a silent device is asked on a worker, a close or
// a Cancel included, which waits for the worker to see it. Held by the exchange itself it would
// be the link's 3 s a try (a block read's 3.2 s); a busy machine alone holds it for up to a
// second and a half.
constexpr qint64 kHeldBySilentDeviceAtMostMs = 2000;

// How long the GUI thread was held while a window waited on a device: a timer ticks on it every
// 20 ms, and the longest time between two ticks (or since the last one) is how long the thread
// could not answer. A window that blocks in a click, a close or a read shows here whatever the
// test does meanwhile.
class GuiHeartbeat : public QObject
{
public:
    GuiHeartbeat()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestGapMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

#endif
