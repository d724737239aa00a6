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

// The name a path ends at, links resolved: an existing file by its canonical path; a file not
// there yet by its folder's canonical path and its own name. A link to a file that is not there
// yet counts as that file, as a writer through the link would make it.
QString resolvedFileName(const QString &fileName);

// What names one file, whatever the path to it: two names give one key when they end at one
// file. An existing file is keyed by its device and inode, so a hard link, a bind-mounted
// folder and a second mount of one file system count as the file they are; a file not there
// yet by its folder's device and inode and its own name. Links are followed as
// resolvedFileName follows them. The key is only for comparing; resolvedFileName names it.
QString sameFileKey(const QString &fileName);

// Why a write of size bytes that wrote `written` fell short: a write the system took in part
// sets no error, so the shortfall ("only N of M bytes could be written") is the cause; else the
// system's word.
class QFileDevice;
QString writeShortfall(const QFileDevice &file, qint64 written, qint64 size);

// Appends the bytes to a file opened unbuffered, whole or not at all: what a full disk took of
// them is cut off again, so the file ends where it ended before (unbuffered, the cut needs no
// flush first, which on the full disk would fail again and cut nothing). False with the cause
// in *why, as writeShortfall says it.
bool appendWholeBytes(QFile &file, const char *bytes, qint64 size, QString *why);

// Writes the file whole or leaves what stood under its name: a temporary file, written
// unbuffered, renamed into place. Buffered, a disk that takes only part of the bytes would
// show only in the flush of the commit, and a cut file could take the name. False with the
// cause in *why.
bool saveWholeFile(const QString &fileName, const char *bytes, qint64 size, QString *why);

// The start-up style sheets of the programs are some kilobytes; a file over this bound is no
// style sheet, and reading it whole would hold up the start.
constexpr qint64 kMaxStyleSheetBytes = 1024 * 1024;
