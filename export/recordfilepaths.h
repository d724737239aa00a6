#ifndef RECORDFILEPATHS_H
#define RECORDFILEPATHS_H

#include <QtCore/QString>

// A data file's absolute path less its last suffix: "/data/run-1.bin" gives "/data/run-1".
QString filePathWithoutSuffix(const QString &fileName);

// The parameter file beside a data file: its path less the last suffix, then ".prm".
QString paramFilePath(const QString &fileName);

// A device's name made fit for a file name on every system the recordings travel to: path
// separators, the characters Windows refuses in names and control characters become '_'.
QString fileNameSafeText(const QString &text);

// True when a file of a recording under this base name exists: the name itself or the name
// followed by a dot and any extension (the comparison ignores case where the system does).
bool isRecordBaseNameTaken(const QString &baseName);
// The base name, else it with "-2", "-3", ... up to "-maxSuffix" appended: the first that is not
// taken; empty when every one is.
QString unusedRecordBaseName(const QString &baseName, int maxSuffix);

#endif // RECORDFILEPATHS_H
