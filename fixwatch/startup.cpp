#include "fixwatch/startup.h"

#include <QFile>

namespace fixwatch {

QString readStyleSheet(const QString &fileName, bool *ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (ok)
        *ok = true;
    return QString::fromLatin1(bytes);
}

QString titleWithVersion(const QString &title)
{
    return QStringLiteral("%1 v.%2.%3.%4.%5")
        .arg(title)
        .arg(versionNumbers[0])
        .arg(versionNumbers[1])
        .arg(versionNumbers[2])
        .arg(versionNumbers[3]);
}

} // namespace fixwatch
