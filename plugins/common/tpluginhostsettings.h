#ifndef TPLUGINHOSTSETTINGS_H
#define TPLUGINHOSTSETTINGS_H

#include <QDialog>
#include <QString>
#include <QtGlobal>

// What every module keeps of the host's settings between calls while the library is loaded:
// the program type, the port and its baud rate. SetProgramType, SetSerialName and
// SetSerialBaudRate write them (tpluginhostsettings.cpp, built into each module); the module's
// Exec entries hand them to their windows.
struct TPluginHostSettings
{
    explicit TPluginHostSettings(quint32 serialRate)
        : SerialRate(serialRate)
    {
    }

    qint32 ProgramType = 0;
    QString SerialName = QStringLiteral("COM1");
    quint32 SerialRate;
};

// The module's one settings object, defined by each module with its own defaults.
TPluginHostSettings &PluginHostSettings();

// The result an Exec entry gives back for a window's modal result. The windows close only by
// their close box: the cancel result of the host's convention.
inline int PluginExecResult(int dialogResult)
{
    return dialogResult == QDialog::Accepted ? 1 : 2;
}

#endif
