#ifndef PWAITING_H
#define PWAITING_H

#include <QElapsedTimer>
#include <QObject>

// Waits, processing the owning thread's events, until completeProcess(bool) arrives or a limit passes.
// Everything pending on the thread is processed meanwhile, so callers must tolerate re-entry.
class PWaiting : public QObject
{
    Q_OBJECT
public:
    explicit PWaiting(QObject *parent = nullptr);

    void reset();
    void start();
    void wait(int ms);
    void continueWaiting(int ms);

    bool waiting = false;
    bool result = false;
    bool completed = false;
    QElapsedTimer clock;

public Q_SLOTS:
    void completeProcess(bool ok);
};

#endif
