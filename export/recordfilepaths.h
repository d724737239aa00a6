#ifndef RECORDFILEPATHS_H
#define RECORDFILEPATHS_H

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

// A data file's absolute path less its last suffix: "/data/run-1.bin" gives "/data/run-1".
QString filePathWithoutSuffix(const QString &fileName);

// The file of the given suffix (without its dot) beside a data file: the data file's path less
// its last suffix, then the suffix in any case, as the data file's own suffix is taken: a
// recording copied through a system that writes names in capitals keeps its files together.
// Where several lie there, the one in the case of the data file's suffix wins ("RUN.BIN" takes
// "RUN.PRM", "run.bin" takes "run.prm"), then the suffix as given, then the first by name; where
// none lies there, the name in the data file's case, as the one looked for first.
QString fileBeside(const QString &fileName, QLatin1String suffix);

// The names in each folder, in lower case, listed once: fileBeside for many files of the same
// folders (a conversion of thousands of recordings) lists each folder once, not once a file.
class FolderNames
{
public:
    QString fileBeside(const QString &fileName, QLatin1String suffix);

private:
    QHash<QString, QSet<QString>> m_lowerNames;
};

// The parameter file beside a data file (fileBeside with "prm"): every reader of a recording
// finds it by this.
QString paramFilePath(const QString &fileName);

// The file name's last suffix is the one given (without its dot), in any case: a recording
// copied through a system that writes names in capitals ("RUN.BIN") is the recording it was.
bool hasFileSuffix(const QString &fileName, QLatin1String suffix);

// A device's name made fit for a file name on every system the recordings travel to: path
// separators, the characters Windows refuses in names and control characters become '_'.
QString fileNameSafeText(const QString &text);

// The base name, else it with "-2", "-3", ... up to "-maxSuffix" appended: the first that is not
// taken (a name is taken when a file of that name exists, or of that name followed by a dot and
// any extension, the comparison ignoring case where the system does); empty when every one is.
QString unusedRecordBaseName(const QString &baseName, int maxSuffix);

#endif // RECORDFILEPATHS_H
