#pragma once
// Work spread over threads for one paint: the calling thread takes its share, and the call
// returns when every item is done.

#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <thread>
#include <vector>

// The threads a paint may use: the machine's cores, up to eight.
inline int plotPaintThreads()
{
    return qBound(1, QThread::idealThreadCount(), 8);
}

// Calls work(i) once for every i in [0, count), on up to threads threads, in no set order.
template <class Work>
void plotSpread(int count, int threads, Work work)
{
    threads = qMin(threads, count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    std::atomic<int> next{0};
    auto take = [&] {
        for (int i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(take);
    take();
    for (std::thread &helper : helpers)
        helper.join();
}
