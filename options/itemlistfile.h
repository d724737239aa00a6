#ifndef ITEMLISTFILE_H
#define ITEMLISTFILE_H

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The ".udd" and ".ucan" files: a Qt data stream (version 12, big-endian) holding a signed
// 32-bit count N and then N one-byte ids in list order, nothing else. Both kinds share the
// layout; only the extension tells them apart.

// Writes the list whole (a temporary file renamed into place), so a failed write leaves an
// earlier file of that name as it was. False when the file cannot be written.
bool writeItemListFile(const QList<quint8> &ids, const QString &fileName);

// Reads a list. True only when the file opens and holds its count and every id it announces,
// and is no longer than the longest list (4 + 65535 bytes); then *ids is replaced by them
// (ids after the N-th are ignored). On false *ids is untouched and *error, when given, says
// why the file was refused.
bool readItemListFile(const QString &fileName, QList<quint8> *ids, QString *error = nullptr);

// The name a save dialog offers: folder + base + the time stamp "-yyyy-MM-dd-hh-mm-ss", no
// extension (the folder ends with a separator).
QString itemListDefaultName(const QString &folder, const QString &base, const QDateTime &when);

#endif // ITEMLISTFILE_H
