#pragma once

#include <QString>

// True when the name is a plain file. A folder, a pipe or a device is refused before it is
// opened: opening a pipe for reading would wait for a writer that may never come.
bool isPlainFile(const QString &fileName);
