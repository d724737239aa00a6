#include "fixwatch/pwaiting.h"

#include <QCoreApplication>
#include <QTimer>

namespace fixwatch {

PWaiting::PWaiting(QObject *parent)
    : QObject(parent)
{
}

void PWaiting::reset()
{
    resultFlag = false;
    waiting = true;
    completed = false;
    clock.start();
    disconnect(this, nullptr, nullptr, nullptr);
}

void PWaiting::wait(int milliseconds)
{
    resultFlag = false;
    waiting = true;
    completed = false;
    clock.start();
    // The timer only wakes the blocking event wait when the time is up, so the thread sleeps
    // between events instead of spinning.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    while (waiting) {
        const qint64 remaining = qint64(milliseconds) - clock.elapsed();
        if (remaining <= 0)
            break;
        wakeUp.start(int(remaining));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    waiting = false;
}

void PWaiting::completeProcess(bool result)
{
    waiting = false;
    completed = true;
    resultFlag = result;
}

} // namespace fixwatch
