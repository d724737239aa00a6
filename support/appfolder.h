#ifndef APPFOLDER_H
#define APPFOLDER_H

#include <QString>

// The folder every run-time file lies under (configs/, sounds/, plugins/, data/): the absolute
// folder of the program file, without a trailing separator. A test points it at a folder of
// its own, so that no two tests share a settings file or a data folder.
QString applicationFolder();
// An empty folder goes back to the program file's folder.
void setApplicationFolder(const QString &folder);

#endif
