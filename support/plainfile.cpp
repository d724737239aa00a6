#include "support/plainfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString sameFileKey(const QString &fileName)
{
    QFileInfo info(fileName);
    // A save file writes through a link to where it ends, even when nothing is there yet: a
    // link is followed as far as it goes, not only when its target exists. Past this many
    // hops (a loop) the save file replaces the link itself, and the link is its own key.
    constexpr int kMaxLinkHops = 128;
    for (int hop = 0; hop < kMaxLinkHops && info.isSymLink(); ++hop)
        info.setFile(info.symLinkTarget());
    // (Qt names a link in a loop by itself as its canonical path; only its folder is resolved.)
    const bool loop = info.isSymLink();
    if (loop)
        info.setFile(fileName);
    const QString resolved = loop ? QString() : info.canonicalFilePath();
    if (!resolved.isEmpty())
        return resolved;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}
