/*
 * Calls to fsync and fdatasync land in the two definitions here. Each one resolves a descriptor to
 * a path, adds it to a shared list and then hands the call to the next definition that dlsym
 * finds. One mutex guards the list, since the calls can come from any thread; restart empties it
 * and synced copies from it.
 */
#include "tests/convert/syncspy.h"

#include <QtCore/QDir>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

using SyncCall = int (*)(int);

std::mutex &seenLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string> &seen()
{
    static std::vector<std::string> paths;
    return paths;
}

void note(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink writes no terminating zero, so the string is built from its length; a failed lookup
    // still leaves an entry, an empty one.
    const ssize_t n = readlink(link, target, sizeof target);
    std::lock_guard<std::mutex> hold(seenLock());
    seen().emplace_back(n > 0 ? std::string(target, size_t(n)) : std::string());
}

SyncCall systemCall(const char *name)
{
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncCall call = systemCall("fsync");
    // Noted before the call, so that errno on return is the one the real call left.
    note(fd);
    return call(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall call = systemCall("fdatasync");
    note(fd);
    return call(fd);
}

namespace syncspy {

void restart()
{
    std::lock_guard<std::mutex> hold(seenLock());
    seen().clear();
}

QStringList synced(const QString &folder)
{
    std::lock_guard<std::mutex> hold(seenLock());
    QStringList paths;
    // The system names a file by its path with every link resolved.
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    // The slash at the end of the prefix keeps /tmp/ab out of a search for /tmp/a.
    for (const std::string &p : seen()) {
        const QString path = QString::fromStdString(p);
        if (folder.isEmpty() || path.startsWith(prefix))
            paths << path;
    }
    return paths;
}

} // namespace syncspy
