// Linked into every test program: lets threads that are ending finish before the leak check.
//
// Qt starts its threads detached and QThread::wait() returns once the thread's function has
// returned, not once the system thread is gone; Qt Test's watchdog, the thread pool's threads
// and the programs' own workers are still tearing down for a moment after main returns. The
// leak check at exit stops and scans every thread of the process, thread-local storage
// included, and on a loaded machine, where that moment stretches, it has crashed ("Tracer
// caught signal 11") after every case had passed, failing a good run.
//
// The check is registered with atexit when the sanitizer starts, before any of the program's
// own initialisers, so a handler registered here runs before it, and after the destructors of
// Qt's lazily built globals (the thread pool among them), which register later still.
#include <dirent.h>
#include <time.h>

#include <cstdlib>

namespace {

int threadCount()
{
    DIR *dir = opendir("/proc/self/task");
    if (!dir)
        return 1;
    int n = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] != '.')
            ++n;
    }
    closedir(dir);
    return n;
}

void waitForEndingThreads()
{
    // Bounded: a thread that lives on (a D-Bus connection, an idle pooled thread) is not
    // ending, and the check copes with those; it only costs a program that has one this wait.
    const timespec step{0, 1000 * 1000};
    for (int i = 0; i < 300 && threadCount() > 1; ++i)
        nanosleep(&step, nullptr);
}

[[maybe_unused]] const bool registered = std::atexit(waitForEndingThreads) == 0;

} // namespace
