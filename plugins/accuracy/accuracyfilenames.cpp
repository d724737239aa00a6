#include "plugins/accuracy/accuracyfilenames.h"

#include <QFileInfo>

namespace AccuracyFileNames {

QString SafePart(const QString &name)
{
    QString s = name;
    s.replace(QLatin1String(".."), QLatin1String("_"));
    for (QChar &c : s) {
        const ushort u = c.unicode();
        if (u < 32 || u == 127 || QStringLiteral("/\\<>:\"|?*").contains(c))
            c = QLatin1Char('_');
    }
    return s.isEmpty() ? QStringLiteral("NoName") : s;
}

QString RunFileName(const QString &dataPath, const QString &deviceName, const QString &accurType,
                    const QString &pointCaption, const QString &temperCaption, const QTime &time)
{
    return dataPath + SafePart(deviceName + accurType + QLatin1Char('(') + pointCaption + QStringLiteral(")_T(")
                               + temperCaption + QStringLiteral(")_") + time.toString(QStringLiteral("hhmmss")))
           + QStringLiteral(".bin");
}

QString SnapshotBase(const QString &dataPath, const QString &deviceName, const QDateTime &time)
{
    return dataPath + SafePart(deviceName) + QLatin1Char('-') + time.toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
}

QString SnapshotFileName(const QString &base, const QString &suffix)
{
    const QString first = base + QLatin1Char('-') + suffix;
    QString name = first + QStringLiteral(".jpg");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = first + QLatin1Char('-') + QString::number(n) + QStringLiteral(".jpg");
    return name;
}

QString ResultsFileName(const QString &dataPath, const QDateTime &time)
{
    return dataPath + QStringLiteral("Accuracy_") + time.toString(QStringLiteral("yyyyMMddhhmm")) + QStringLiteral(".txt");
}

} // namespace AccuracyFileNames
