#ifndef PLUGIN_API_H
#define PLUGIN_API_H

#include <QtGlobal>

// The entries of the plug-in modules, as the host resolves them by name and calls them.
// Every entry takes at most one 32-bit argument and returns an int the host ignores:
//   Embedded:  Exec, SetProgramType, SetSerialName, SetSerialBaudRate, SetAccumulationTime,
//              SetLatitude, SetLongitude, SetAltitude, SetMdecDate
//   Accuracy:  ExecAngles, ExecTimer, SetProgramType, SetSerialName, SetSerialBaudRate
// The host declares pointers to these types (`TelvPluginExec *`) for QLibrary::resolve.

extern "C" {
typedef int TelvPluginExec();                // Exec, ExecAngles, ExecTimer
typedef int TelvPluginSetInt32(qint32);      // SetProgramType
typedef int TelvPluginSetUInt32(quint32);    // SetSerialBaudRate, SetAccumulationTime
typedef int TelvPluginSetFloat(float);       // SetLatitude, SetLongitude, SetAltitude, SetMdecDate
typedef int TelvPluginSetText(const char *); // SetSerialName: NUL-terminated 8-bit text, copied
}

// Marks a definition as one of the module's entries. The modules are built with hidden
// visibility and a version script, so nothing else leaves them.
#define TELV_PLUGIN_ENTRY extern "C" Q_DECL_EXPORT

#endif
