// The setters both modules export, on the module's settings object. Built into each module's
// own library, not the common one: every module exports its own copy of these entries.

#include "plugins/common/plugin_api.h"
#include "plugins/common/tpluginhostsettings.h"

TELV_PLUGIN_ENTRY int SetSerialBaudRate(quint32 value)
{
    PluginHostSettings().SerialRate = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetSerialName(const char *name)
{
    // A host that hands over no text leaves the port as it was.
    if (name)
        PluginHostSettings().SerialName = QString::fromLocal8Bit(name);
    return 0;
}

TELV_PLUGIN_ENTRY int SetProgramType(qint32 value)
{
    PluginHostSettings().ProgramType = value;
    return 0;
}
