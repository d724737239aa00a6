#include "pwaiting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

PWaiting::PWaiting(QObject *parent)
    : QObject(parent)
{
}

void PWaiting::reset()
{
    start();
    disconnect(this, nullptr, nullptr, nullptr);
}

void PWaiting::start()
{
    waiting = true;
    result = false;
    completed = false;
    clock.start();
}

void PWaiting::wait(int ms)
{
    start();
    continueWaiting(ms);
}

void PWaiting::continueWaiting(int ms)
{
    // Sleep in the event dispatcher instead of spinning: a wake-up timer bounds the wait,
    // and a queued completion (or any other event) ends the sleep at once.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    while (waiting && clock.elapsed() < ms) {
        wakeUp.start(int(ms - clock.elapsed()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    waiting = false;
}

void PWaiting::completeProcess(bool ok)
{
    waiting = false;
    completed = true;
    result = ok;
}
