#ifndef PROCESSCPU_H
#define PROCESSCPU_H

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

#endif
