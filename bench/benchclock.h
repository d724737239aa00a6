#pragma once
// What the benchmarks measure with: the wall clock and the processor time side by side (on a
// shared machine the processor time says more), a size taken from the command line so that
// the cost at two sizes can be compared, and a verdict that fails the run when the work that
// was timed gave a wrong result.

#include <QElapsedTimer>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

// Processor time of the clock (the whole process, or the calling thread), in seconds.
inline double benchCpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Wall and processor time since its start.
class BenchClock
{
public:
    explicit BenchClock(clockid_t cpuClock = CLOCK_PROCESS_CPUTIME_ID) : m_cpuClock(cpuClock) { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpuStart = benchCpuSeconds(m_cpuClock);
    }
    double wall() const { return qMax(1e-9, m_wall.nsecsElapsed() / 1e9); }
    double cpu() const { return qMax(1e-9, benchCpuSeconds(m_cpuClock) - m_cpuStart); }

private:
    clockid_t m_cpuClock;
    QElapsedTimer m_wall;
    double m_cpuStart = 0;
};

// The positive whole number given as argument i, or the fallback when there is none. A
// malformed one ends the run: a mistyped size must not quietly measure the default.
inline long long benchSize(int argc, char **argv, int i, long long fallback)
{
    if (i >= argc || !argv[i][0])
        return fallback;
    char *end = nullptr;
    const long long v = std::strtoll(argv[i], &end, 10);
    if (*end || v <= 0) {
        std::fprintf(stderr, "argument %d: \"%s\" is not a positive whole number\n", i, argv[i]);
        std::exit(2);
    }
    return v;
}

// The largest resident size of this process so far, in bytes.
inline qint64 benchPeakResident()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_maxrss) * 1024;
}

// The checks of a run: each failed one is printed, and the run exits non-zero.
class BenchVerdict
{
public:
    bool check(bool ok, const char *format, ...)
#ifdef __GNUC__
        __attribute__((format(printf, 3, 4)))
#endif
    {
        if (ok)
            return true;
        ++m_failures;
        std::fflush(stdout);
        std::fputs("WRONG RESULT: ", stderr);
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
        return false;
    }
    int exitCode() const { return m_failures ? 1 : 0; }

private:
    int m_failures = 0;
};
