#ifndef READOUTPANELIB_H
#define READOUTPANELIB_H

#include <QString>

// The outside sensor-output viewer, the module "plugins/Readoutpane" of the host's folder with
// its entry "Exec" (no arguments, an int result). It is loaded for one call and unloaded as
// soon as Exec returns.

// Loads the module from hostFolder + "plugins/Readoutpane" (the program folder when empty) and
// looks up "Exec"; true when the module loaded, whether or not Exec was found.
bool LoadReadoutpane(const QString &hostFolder = QString());
// Unloads the module and forgets its entry; always true.
bool FreeReadoutpane();
bool ReadoutpaneLoaded();
// Loads the module when it is not loaded, calls Exec when the module has it, and unloads it.
// A module that cannot be loaded is passed over silently. Returns whether Exec was called.
bool RunReadoutpane(const QString &hostFolder = QString());

#endif
