#pragma once

#include <QByteArray>
#include <QString>

// True when the name is a plain file. A folder, a pipe or a device is refused before it is
// opened: opening a pipe for reading would wait for a writer that may never come.
bool isPlainFile(const QString &fileName);

// Why the name is no plain file, as a sentence for the operator; empty when it is one.
QString plainFileRefusal(const QString &fileName);

// Opens the file its name names for reading when it is a plain file; anything isPlainFile refuses
// is not opened. On false *error, when given, says why.
class QFile;
bool openPlainFile(QFile &file, QString *error);

// The whole of a plain file that holds at most maxBytes. A larger file is refused before any
// of it is read, as is anything isPlainFile refuses; on false *error says why and *bytes is
// untouched.
bool readPlainFile(const QString &fileName, qint64 maxBytes, QByteArray *bytes, QString *error);

// The file a path names, links resolved, so that two names of one file give one key; a file
// that is not there yet is named by its folder's resolved path and its own name. A link to a
// file that is not there yet counts as that file, as a writer through the link would make it.
QString sameFileKey(const QString &fileName);

// The start-up style sheets of the programs are some kilobytes; a file over this bound is no
// style sheet, and reading it whole would hold up the start.
constexpr qint64 kMaxStyleSheetBytes = 1024 * 1024;
