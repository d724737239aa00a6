// A stand-in for a plug-in library of the host's Plugins menu: every entry called appends a
// line "<library> <entry> <argument>" to the file named by TELV_STANDIN_LOG; an Exec entry
// also writes what the setters stored so far, which shows that the library stayed loaded.
// Built once per library name (STANDIN_*), and once without SetAccumulationTime.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

#define ENTRY extern "C" __attribute__((visibility("default")))

namespace {

int g_programType = -1;
char g_port[64] = "";
unsigned g_baud = 0;

void logLine(const char *entry, const char *format, ...) __attribute__((format(printf, 2, 3)));

void logLine(const char *entry, const char *format, ...)
{
    const char *path = std::getenv("TELV_STANDIN_LOG");
    if (!path)
        return;
    FILE *f = std::fopen(path, "a");
    if (!f)
        return;
    std::fprintf(f, "%s %s", STANDIN_NAME, entry);
    if (format && *format) {
        std::fputc(' ', f);
        va_list args;
        va_start(args, format);
        std::vfprintf(f, format, args);
        va_end(args);
    }
    std::fputc('\n', f);
    std::fclose(f);
}

int execLine(const char *entry)
{
    logLine(entry, "type=%d port=%s baud=%u", g_programType, g_port, g_baud);
    // Whether the port was free to the library: another program (TELV_STANDIN_PROBE) opens it
    // now, its exit code logged.
    const char *probe = std::getenv("TELV_STANDIN_PROBE");
    if (probe && *probe && *g_port) {
        char command[512];
        std::snprintf(command, sizeof command, "'%s' '%s'", probe, g_port);
        const int status = std::system(command);
        logLine("probe", "%d", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return 1;
}

} // namespace

#if defined(STANDIN_EMBEDDED) || defined(STANDIN_ACCURACY)
ENTRY int SetProgramType(int type)
{
    g_programType = type;
    logLine("SetProgramType", "%d", type);
    return 0;
}

ENTRY int SetSerialName(const char *name)
{
    std::snprintf(g_port, sizeof g_port, "%s", name ? name : "");
    logLine("SetSerialName", "%s", g_port);
    return 0;
}

ENTRY int SetSerialBaudRate(unsigned baud)
{
    g_baud = baud;
    logLine("SetSerialBaudRate", "%u", baud);
    return 0;
}
#endif

#ifdef STANDIN_EMBEDDED
#ifndef STANDIN_WITHOUT_ACCUMULATION
ENTRY int SetAccumulationTime(unsigned seconds)
{
    logLine("SetAccumulationTime", "%u", seconds);
    return 0;
}
#endif
ENTRY int SetLatitude(float v)
{
    logLine("SetLatitude", "%.3f", double(v));
    return 0;
}
ENTRY int SetLongitude(float v)
{
    logLine("SetLongitude", "%.3f", double(v));
    return 0;
}
ENTRY int SetAltitude(float v)
{
    logLine("SetAltitude", "%.3f", double(v));
    return 0;
}
ENTRY int SetMdecDate(float v)
{
    logLine("SetMdecDate", "%.3f", double(v));
    return 0;
}
#endif

#if defined(STANDIN_EMBEDDED) || defined(STANDIN_READOUTPANE)
ENTRY int Exec()
{
    return execLine("Exec");
}
#endif

#ifdef STANDIN_ACCURACY
ENTRY int ExecAngles()
{
    return execLine("ExecAngles");
}
ENTRY int ExecTimer()
{
    return execLine("ExecTimer");
}
#endif

#ifdef STANDIN_CALIBRATION
ENTRY int ExecOptDivHead()
{
    return execLine("ExecOptDivHead");
}
ENTRY int ExecRotTable()
{
    return execLine("ExecRotTable");
}
ENTRY int ExecTestArea()
{
    return execLine("ExecTestArea");
}
ENTRY int ExecHelmholtsCoils()
{
    return execLine("ExecHelmholtsCoils");
}
ENTRY int ExecAccField()
{
    return execLine("ExecAccField");
}
#endif
