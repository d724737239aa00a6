// The module's C entries: three setters keep the host's program type, port and baud rate while
// the library is loaded; ExecAngles and ExecTimer each show one window modally.

#include "plugins/accuracy/tangleswindow.h"
#include "plugins/accuracy/ttimerwindow.h"
#include "plugins/common/plugin_api.h"

#include <QString>

namespace {

struct AccuracySettings {
    qint32 ProgramType = 0;
    QString SerialName = QStringLiteral("COM1");
    quint32 SerialRate = 0;
};

AccuracySettings &settings()
{
    static AccuracySettings s;
    return s;
}

// Both windows close only by their close box: the cancel result of the host's convention.
int modalResult(int result)
{
    return result == QDialog::Accepted ? 1 : 2;
}

} // namespace

TELV_PLUGIN_ENTRY int ExecTimer()
{
    TTimerWindow window;
    window.SerialName = settings().SerialName;
    window.SerialRate = settings().SerialRate;
    return modalResult(window.exec());
}

TELV_PLUGIN_ENTRY int ExecAngles()
{
    TAnglesWindow window;
    window.ProgramType = settings().ProgramType;
    return modalResult(window.exec());
}

TELV_PLUGIN_ENTRY int SetSerialBaudRate(quint32 value)
{
    settings().SerialRate = value;
    return 0;
}

TELV_PLUGIN_ENTRY int SetSerialName(const char *name)
{
    // A host that hands over no text leaves the port as it was.
    if (name)
        settings().SerialName = QString::fromLocal8Bit(name);
    return 0;
}

TELV_PLUGIN_ENTRY int SetProgramType(qint32 value)
{
    settings().ProgramType = value;
    return 0;
}
