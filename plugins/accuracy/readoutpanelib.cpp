/*
 * Holds one library handle, its entry pointer and a loaded flag for the whole process.
 * RunReadoutpane loads, calls and frees in turn, and loading frees first, so a second load never
 * leaks the earlier handle.
 */
#include "plugins/accuracy/readoutpanelib.h"

#include "plugins/common/plugin_api.h"
#include "plugins/common/vistrelservices.h"

#include <QLibrary>

namespace {

QLibrary *g_library = nullptr;
TelvPluginExec *g_exec = nullptr;
bool g_loaded = false;

} // namespace

bool LoadReadoutpane(const QString &hostFolder)
{
    FreeReadoutpane();
    QString folder = hostFolder.isEmpty() ? GetProgramFolder() : hostFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    g_library = new QLibrary(folder + QStringLiteral("plugins/Readoutpane"));
    g_loaded = g_library->load();
    if (g_loaded)
        g_exec = reinterpret_cast<TelvPluginExec *>(g_library->resolve("Exec"));
    else {
        delete g_library;
        g_library = nullptr;
    }
    return g_loaded;
}

bool FreeReadoutpane()
{
    if (g_library) {
        g_library->unload();
        delete g_library;
        g_library = nullptr;
    }
    g_exec = nullptr;
    g_loaded = false;
    return true;
}

bool ReadoutpaneLoaded()
{
    return g_loaded;
}

bool RunReadoutpane(const QString &hostFolder)
{
    // A module already loaded is used as it is, and hostFolder is then ignored.
    if (!g_loaded && !LoadReadoutpane(hostFolder))
        return false;
    // Noted before the unload, which resets g_exec to null.
    const bool called = g_exec != nullptr;
    if (called)
        g_exec();
    FreeReadoutpane();
    return called;
}
