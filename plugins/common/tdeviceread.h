#ifndef TDEVICEREAD_H
#define TDEVICEREAD_H

#include <QObject>

#include <functional>

class QThread;

// A window's exchange with a device, run on a thread of its own so that the window goes on
// painting and answering while a silent device is waited for. What the exchange gives is the
// work's to keep (a record the window shares with it); done runs on the window's thread once
// the work has ended.
//
// Stop asks the work to end and waits for it: the exchanges see the request within a poll step
// (GetBuf, PauseFor), so a window that closes or cancels answers at once, and no thread is left
// running behind it. A stopped read's done never runs; its result is dropped.
class TDeviceRead : public QObject
{
public:
    TDeviceRead() = default;
    ~TDeviceRead() override;

    // One read at a time: false, and nothing started, while one runs.
    bool Start(std::function<void()> work, std::function<void()> done);
    // Started, and its done not run yet.
    bool Running() const { return FThread != nullptr; }
    void Stop();

private:
    void Finished(quint64 generation);

    QThread *FThread = nullptr;
    // Which read a queued end belongs to: a stopped one's may still come, and a later thread
    // may have its address.
    quint64 FGeneration = 0;
    std::function<void()> FDone;
};

#endif
