#ifndef PROCESSCPU_H
#define PROCESSCPU_H

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <sys/resource.h>

// The processor time this process has used, all its threads, user and system, in milliseconds:
// a reader left going round on a dead port shows here whatever thread it runs on.
inline qint64 processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// What the process uses while its events turn as they come for a span, without a test's own
// polling in the measure: a window that has ended its work uses almost nothing of it, one whose
// thread spins on a dead port a core's worth, however busy the machine is.
struct IdleSpan {
    qint64 cpuMs = 0;
    qint64 elapsedMs = 0;
    bool underATenthOfACore() const { return cpuMs * 10 < elapsedMs; }
};

inline IdleSpan measureIdleSpan(int ms)
{
    IdleSpan span;
    const qint64 before = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    QEventLoop idle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &idle, &QEventLoop::quit);
    idle.exec();
    span.cpuMs = processCpuMs() - before;
    span.elapsedMs = clock.elapsed();
    return span;
}

#endif
