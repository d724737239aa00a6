#include "export/recordfilepaths.h"

#include <QtCore/QFileInfo>

QString filePathWithoutSuffix(const QString &fileName)
{
    const QFileInfo info(fileName);
    return QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName());
}

QString paramFilePath(const QString &fileName)
{
    return filePathWithoutSuffix(fileName) + QStringLiteral(".prm");
}

QString fileNameSafeText(const QString &text)
{
    static const QString kRefused = QStringLiteral("/\\<>:\"|?*");
    QString safe = text;
    for (QChar &c : safe) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || kRefused.contains(c))
            c = QLatin1Char('_');
    }
    return safe;
}
