/*
 * Reads the style sheet under a size limit and builds the window title from versionNumbers.
 */
#include "fixwatch/startup.h"

#include "support/plainfile.h"

namespace fixwatch {

QString readStyleSheet(const QString &fileName, bool *ok)
{
    QByteArray bytes;
    QString why;
    if (!readPlainFile(fileName, kMaxStyleSheetBytes, &bytes, &why)) {
        qWarning("The style sheet is not used: %s", qPrintable(why));
        // An empty sheet also returns an empty string, so only ok tells the two apart.
        if (ok)
            *ok = false;
        return QString();
    }
    // Without a zero byte indexOf gives -1 and the text stays whole.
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
