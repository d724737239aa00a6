// The module's C entries: eight setters that keep the host's settings for every later Exec
// while the library is loaded (the program type, port and baud rate setters are shared with
// the other module), and Exec, which shows the calibration window modally.

#include "plugins/common/plugin_api.h"
#include "plugins/common/tpluginhostsettings.h"
#include "plugins/embedded/tmainwindow.h"

namespace {

struct EmbeddedSettings : TPluginHostSettings {
    EmbeddedSettings()
        : TPluginHostSettings(115200)
    {
    }

    quint16 AccumulationTime = 10;
    float Latitude = 50.0f;
    float Longitude = 30.0f;
    float Altitude = 15.0f;
    float MdecDate = 2012.0027f;
};

EmbeddedSettings &settings()
{
    static EmbeddedSettings s;
    return s;
}

} // namespace

TPluginHostSettings &PluginHostSettings()
{
    return settings();
}

TELV_PLUGIN_ENTRY int Exec()
{
    const EmbeddedSettings &s = settings();
    int result = 2;
    {
        TMainWindow window;
        window.ProgramType = s.ProgramType;
        window.SerialName = s.SerialName;
        window.SerialRate = s.SerialRate;
        window.AccumulationTime = s.AccumulationTime;
        window.Latitude = s.Latitude;
        window.Longitude = s.Longitude;
        window.Altitude = s.Altitude;
        window.MdecDate = s.MdecDate;
        result = PluginExecResult(window.exec());
    }
    return result;
}

TELV_PLUGIN_ENTRY int SetMdecDate(float value)
{
    settings().MdecDate = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetAltitude(float value)
{
    settings().Altitude = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetLongitude(float value)
{
    settings().Longitude = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetLatitude(float value)
{
    settings().Latitude = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetAccumulationTime(quint32 value)
{
    settings().AccumulationTime = quint16(value & 0xFFFF);
    return 0;
}
