// The module's C entries: the three setters of the host's program type, port and baud rate
// (shared with the other module) keep them while the library is loaded; ExecAngles and
// ExecTimer each show one window modally.

#include "plugins/accuracy/tangleswindow.h"
#include "plugins/accuracy/ttimerwindow.h"
#include "plugins/common/plugin_api.h"
#include "plugins/common/tpluginhostsettings.h"

TPluginHostSettings &PluginHostSettings()
{
    static TPluginHostSettings s(0);
    return s;
}

TELV_PLUGIN_ENTRY int ExecTimer()
{
    TTimerWindow window;
    window.SerialName = PluginHostSettings().SerialName;
    window.SerialRate = PluginHostSettings().SerialRate;
    return PluginExecResult(window.exec());
}

TELV_PLUGIN_ENTRY int ExecAngles()
{
    TAnglesWindow window;
    window.ProgramType = PluginHostSettings().ProgramType;
    return PluginExecResult(window.exec());
}
