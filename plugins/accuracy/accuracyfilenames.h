#ifndef ACCURACYFILENAMES_H
#define ACCURACYFILENAMES_H

#include <QDateTime>
#include <QString>
#include <QStringList>

// Names of the files the accuracy test writes into the data folder. A device name is whatever
// the device or the operator called it, so it is made safe before it becomes part of a path.
namespace AccuracyFileNames {

// Path separators, "..", characters that file systems reserve (< > : " | ? *) and control
// characters become "_"; an empty name becomes "NoName".
QString SafePart(const QString &name);
// stem + the first extension, or with "-2", "-3", ... after the stem while a file of the stem and
// any of the extensions exists or is among `taken` (names handed out and not written yet). A
// made-up name never replaces a file.
QString FreeName(const QString &stem, const QStringList &extensions, const QStringList &taken = {});
// dataPath + "<name><type>(<point>)_T(<temperature point>)_hhnnss.bin", free for the recording
// and the ".prm" beside it: two devices of one name in one run, or a run in the same second as
// one before, get "-2", ... before ".bin".
QString RunFileName(const QString &dataPath, const QString &deviceName, const QString &accurType,
                    const QString &pointCaption, const QString &temperCaption, const QTime &time,
                    const QStringList &taken = {});
// dataPath + "<name>-yyyy-MM-dd-hh-mm"
QString SnapshotBase(const QString &dataPath, const QString &deviceName, const QDateTime &time);
// base + "-" + suffix + ".jpg", or with "-2", "-3", ... before ".jpg" when that file exists, so
// that a second snapshot within the same minute keeps the first.
QString SnapshotFileName(const QString &base, const QString &suffix);
// dataPath + "Accuracy_yyyyMMddhhmm.txt"
QString ResultsFileName(const QString &dataPath, const QDateTime &time);

} // namespace AccuracyFileNames

#endif
