#ifndef REPORTFILE_H
#define REPORTFILE_H

#include <QString>
#include <QStringList>

// Writes a text report: every line followed by a line end, in text mode, through a text
// stream. The file is written to a temporary file and renamed at the end, so a report that
// cannot be written completely (no folder, no room, no permission) leaves any earlier file of
// that name as it was. The folder is not created. False on any failure, with the reason in
// *error when given.
bool writeReportFile(const QString &fileName, const QStringList &lines, QString *error = nullptr);

#endif // REPORTFILE_H
