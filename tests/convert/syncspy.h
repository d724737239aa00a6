// What the program forces to the disk: the files that fsync or fdatasync was called on, from
// any thread of the test program, by their paths. The program's own calls and Qt's go through
// this program's definitions of the two functions and on to the system's.
#pragma once

#include <QtCore/QStringList>

namespace syncspy {

// Forgets what was forced to the disk so far.
void restart();
// The paths forced to the disk since the last restart, in order; those under folder only when
// one is given.
QStringList synced(const QString &folder = QString());

} // namespace syncspy
