#include "support/waitprocessingevents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void waitProcessingEvents(int ms)
{
    if (ms <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // The wake-up timer bounds each sleep, so the wait ends on time even when nothing happens.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        wakeUp.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
