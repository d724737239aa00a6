// Whole files in and out for tests that write their fixtures and read what the code wrote.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace testfiles {

// The file's bytes, or none when it cannot be read: a missing output then fails the
// comparison that follows instead of the test stopping here.
inline QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// False unless every byte went in, so a fixture that did not land stops the test at once.
inline bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A second name of one file (a hard link).
inline bool hardLink(const QString &target, const QString &name)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
}

} // namespace testfiles
