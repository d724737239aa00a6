/*
 * Tests a waiter that holds its caller for a limited time while events are still processed, and
 * then tells through result, completed and waiting how the wait ended. A small thread plays the
 * part of the work being waited for. The other tests call the waiter directly and measure elapsed
 * time, processor time or the effect of a reset.
 */
#include <QtTest>

#include "support/pwaiting.h"

#include <QElapsedTimer>
#include <QThread>

// Emits its completion from its own thread after a delay, as a port thread does.
class Producer : public QThread
{
    Q_OBJECT
public:
    Producer(int delayMs, bool ok) : delayMs(delayMs), ok(ok) {}
Q_SIGNALS:
    void done(bool ok);
protected:
    void run() override
    {
        msleep(delayMs);
        Q_EMIT done(ok);
    }
private:
    int delayMs;
    bool ok;
};

class TstPWaiting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void completionFromThread_data();
    void completionFromThread();
    void timesOutWithoutCompletion();
    void completionBeforeWaitIsForgotten();
    void zeroLimit();
    void doesNotSpin();
    void resetDropsConnections();
};

void TstPWaiting::completionFromThread_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("success") << true;
    QTest::newRow("failure ends early too") << false;
}

void TstPWaiting::completionFromThread()
{
    QFETCH(bool, ok);
    PWaiting w;
    w.reset();
    Producer p(100, ok);
    // Queued, so completeProcess runs in the waiter's own thread, and only while wait() is
    // processing events there.
    connect(&p, &Producer::done, &w, &PWaiting::completeProcess, Qt::QueuedConnection);
    QElapsedTimer t;
    t.start();
    p.start();
    w.wait(2000);
    const qint64 took = t.elapsed();
    // This is QThread::wait: the thread must have finished before p is destroyed at the end of the
    // slot.
    p.wait();
    QCOMPARE(w.result, ok);
    QVERIFY(w.completed);
    QVERIFY(!w.waiting);
    // An end well before the 2000 ms limit shows that the completion ended the wait, also when it
    // reports failure.
    QVERIFY2(took >= 90 && took < 1500, qPrintable(QString::number(took)));
}

void TstPWaiting::timesOutWithoutCompletion()
{
    PWaiting w;
    QElapsedTimer t;
    t.start();
    w.wait(300);
    QVERIFY(t.elapsed() >= 300);
    QVERIFY(t.elapsed() < 2000);
    QVERIFY(!w.result);
    QVERIFY(!w.completed);
    QVERIFY(!w.waiting);
}

void TstPWaiting::completionBeforeWaitIsForgotten()
{
    PWaiting w;
    w.reset();
    // wait() clears this early completion, so it runs its full 200 ms and reports none.
    w.completeProcess(true);
    QElapsedTimer t;
    t.start();
    w.wait(200);
    QVERIFY(t.elapsed() >= 200);
    QVERIFY(!w.result);
    QVERIFY(!w.completed);

    // A completion arriving after the limit is recorded, but the wait has returned already.
    w.completeProcess(true);
    QVERIFY(w.result);
    QVERIFY(w.completed);
}

void TstPWaiting::zeroLimit()
{
    PWaiting w;
    QElapsedTimer t;
    t.start();
    w.wait(0);
    QVERIFY(t.elapsed() < 50);
    QVERIFY(!w.result);
    QVERIFY(!w.completed);
}

void TstPWaiting::doesNotSpin()
{
    // The wait sleeps in the event dispatcher: a 400 ms wait costs far less CPU than 400 ms.
    PWaiting w;
    const clock_t before = clock();
    w.wait(400);
    const double cpuMs = double(clock() - before) * 1000.0 / CLOCKS_PER_SEC;
    QVERIFY2(cpuMs < 150, qPrintable(QString::number(cpuMs)));
}

void TstPWaiting::resetDropsConnections()
{
    PWaiting w;
    QObject receiver;
    int calls = 0;
    // objectNameChanged stands in for any signal sent by the waiter; after reset() the second name
    // change must no longer be counted.
    connect(&w, &QObject::objectNameChanged, &receiver, [&calls] { ++calls; });
    w.setObjectName("a");
    QCOMPARE(calls, 1);
    w.reset();
    w.setObjectName("b");
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TstPWaiting)
#include "tst_pwaiting.moc"
