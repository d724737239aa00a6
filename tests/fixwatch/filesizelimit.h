#pragma once

// The file size limit of the process stands in for a full disk: while it lives, no file grows
// past the bytes given, a write beyond them landing in part or failing with "File too large"
// (the signal the system would send for it is ignored meanwhile).

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace gnsstest {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &old) != 0)
            return;
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = rlim_t(bytes);
        set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (set)
            setrlimit(RLIMIT_FSIZE, &old);
        if (oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return set; }

private:
    struct rlimit old = {};
    void (*oldHandler)(int) = SIG_ERR;
    bool set = false;
};

} // namespace gnsstest
