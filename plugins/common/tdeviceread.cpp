/*
 * Runs one piece of work on its own thread and reports its end through the event loop of this
 * object's thread. Start raises the generation, and Finished acts only on the current one; Stop,
 * also called on destruction, blocks until the work returns.
 */
#include "plugins/common/tdeviceread.h"

#include <QThread>

#include <utility>

TDeviceRead::~TDeviceRead()
{
    Stop();
}

bool TDeviceRead::Start(std::function<void()> work, std::function<void()> done)
{
    if (FThread)
        return false;
    FDone = std::move(done);
    FThread = QThread::create(std::move(work));
    const quint64 generation = ++FGeneration;
    connect(FThread, &QThread::finished, this, [this, generation] { Finished(generation); });
    FThread->start();
    return true;
}

void TDeviceRead::Finished(quint64 generation)
{
    // A read stopped after its end was queued is gone already.
    if (!FThread || generation != FGeneration)
        return;
    QThread *thread = FThread;
    // The finished signal comes shortly before the thread has really ended, and a running QThread
    // must not be deleted.
    thread->wait();
    delete thread;
    FThread = nullptr;
    // The next read may be started from done.
    const std::function<void()> done = std::exchange(FDone, nullptr);
    if (done)
        done();
}

void TDeviceRead::Stop()
{
    if (!FThread)
        return;
    QThread *thread = std::exchange(FThread, nullptr);
    FDone = nullptr;
    disconnect(thread, nullptr, this, nullptr);
    thread->requestInterruption();
    thread->wait();
    delete thread;
}
