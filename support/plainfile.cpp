#include "support/plainfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool isPlainFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && info.isFile();
}

QString plainFileRefusal(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        return QStringLiteral("%1 does not exist.").arg(fileName);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(fileName);
    if (!info.isFile())
        return QStringLiteral("%1 is not a plain file (a pipe, a socket or a device).").arg(fileName);
    return QString();
}

namespace {

bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool openPlainFile(QFile &file, QString *error)
{
    const QString why = plainFileRefusal(file.fileName());
    if (!why.isEmpty())
        return refuse(error, why);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(error, QStringLiteral("Cannot open %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

bool readPlainFile(const QString &fileName, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!openPlainFile(file, error))
        return false;
    if (file.size() > maxBytes)
        return refuse(error, QStringLiteral("%1 is larger than %2 bytes.").arg(fileName).arg(maxBytes));
    // Qt sizes the buffer by the request before reading, so the request is what the file holds;
    // one byte more tells a file that grew since its size was asked.
    QByteArray read = file.read(file.size() + 1);
    if (read.size() > maxBytes)
        return refuse(error, QStringLiteral("%1 is larger than %2 bytes.").arg(fileName).arg(maxBytes));
    if (file.error() != QFileDevice::NoError)
        return refuse(error, QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    *bytes = read;
    return true;
}

namespace {

// The last name of a chain of links, or the name itself when it is no link. Past this many hops
// (a loop) a writer replaces the link itself, and the link is where the chain ends.
QFileInfo endOfLinks(const QString &fileName)
{
    QFileInfo info(fileName);
    constexpr int kMaxLinkHops = 128;
    for (int hop = 0; hop < kMaxLinkHops && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    if (info.isSymLink())
        info.setFile(fileName);
    return info;
}

// Device and inode of a name, the name itself when it is a link (lstat).
QString fileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
#else
    // Elsewhere a file is named by its resolved path alone.
    return QFileInfo::exists(path) ? path : QString();
#endif
}

} // namespace

QString resolvedFileName(const QString &fileName)
{
    const QFileInfo info = endOfLinks(fileName);
    // (Qt names a link in a loop by itself as its canonical path; only its folder is resolved.)
    const QString resolved = info.isSymLink() ? QString() : info.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}

QString sameFileKey(const QString &fileName)
{
    const QString resolved = resolvedFileName(fileName);
    // Links are resolved already: what lstat meets now is the file, or the link of a loop.
    const QString file = fileIdentity(resolved);
    if (!file.isEmpty())
        return QStringLiteral("file ") + file;
    const QFileInfo info(resolved);
    const QString folder = fileIdentity(info.absolutePath());
    if (!folder.isEmpty())
        return QStringLiteral("in ") + folder + QLatin1Char('/') + info.fileName();
    return QStringLiteral("path ") + resolved;
}

QString writeShortfall(const QFileDevice &file, qint64 written, qint64 size)
{
    return written >= 0 && file.error() == QFileDevice::NoError
               ? QCoreApplication::translate("PlainFile", "only %1 of %2 bytes could be written").arg(written).arg(size)
               : file.errorString();
}

bool appendWholeBytes(QFile &file, const char *bytes, qint64 size, QString *why)
{
    const qint64 before = file.size();
    const qint64 written = file.write(bytes, size);
    if (written == size)
        return true;
    *why = writeShortfall(file, written, size);
    file.resize(before);
    return false;
}

bool saveWholeFile(const QString &fileName, const char *bytes, qint64 size, QString *why)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *why = file.errorString();
        return false;
    }
    // Not committed, the temporary file goes with the object.
    const qint64 written = file.write(bytes, size);
    if (written != size) {
        *why = writeShortfall(file, written, size);
        return false;
    }
    if (!file.commit()) {
        *why = file.errorString();
        return false;
    }
    return true;
}
