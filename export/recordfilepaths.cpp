#include "export/recordfilepaths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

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

bool isRecordBaseNameTaken(const QString &baseName)
{
    const QFileInfo info(baseName);
    const QString stem = info.fileName();
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QStringList entries = info.absoluteDir().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString withDot = stem + QLatin1Char('.');
    for (const QString &entry : entries) {
        if (entry.compare(stem, cs) == 0 || entry.startsWith(withDot, cs))
            return true;
    }
    return false;
}
