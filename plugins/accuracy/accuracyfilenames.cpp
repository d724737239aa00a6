/*
 * Builds names by plain joining, so dataPath has to end in its separator already. Text from a
 * device goes through SafePart, then run and snapshot names go through FreeName, which looks at
 * the disk. ResultsFileName does neither, so two calls within one minute give the same name.
 */
#include "plugins/accuracy/accuracyfilenames.h"

#include <QFileInfo>

namespace AccuracyFileNames {

QString SafePart(const QString &name)
{
    QString s = name;
    // Pairs of dots go first and a single dot stays: "a../b" becomes "a_/b" here and "a__b" after
    // the loop.
    s.replace(QLatin1String(".."), QLatin1String("_"));
    for (QChar &c : s) {
        const ushort u = c.unicode();
        if (u < 32 || u == 127 || QStringLiteral("/\\<>:\"|?*").contains(c))
            c = QLatin1Char('_');
    }
    return s.isEmpty() ? QStringLiteral("NoName") : s;
}

QString FreeName(const QString &stem, const QStringList &extensions, const QStringList &taken)
{
    // One clash is enough: a leftover ".prm" alone also moves the ".bin" on to "-2".
    const auto used = [&](const QString &candidate) {
        for (const QString &ext : extensions)
            if (QFileInfo::exists(candidate + ext) || taken.contains(candidate + ext))
                return true;
        return false;
    };
    QString candidate = stem;
    // Nothing is created here, so names not written yet count only through taken, as full path
    // with extension.
    for (int n = 2; used(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n);
    return candidate + extensions.value(0);
}

QString RunFileName(const QString &dataPath, const QString &deviceName, const QString &accurType,
                    const QString &pointCaption, const QString &temperCaption, const QTime &time,
                    const QStringList &taken)
{
    // Joined before cleaning, so a ".." formed where two parts meet is replaced too.
    return FreeName(dataPath + SafePart(deviceName + accurType + QLatin1Char('(') + pointCaption + QStringLiteral(")_T(")
                                        + temperCaption + QStringLiteral(")_") + time.toString(QStringLiteral("hhmmss"))),
                    {QStringLiteral(".bin"), QStringLiteral(".prm")}, taken);
}

QString SnapshotBase(const QString &dataPath, const QString &deviceName, const QDateTime &time)
{
    return dataPath + SafePart(deviceName) + QLatin1Char('-') + time.toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
}

QString SnapshotFileName(const QString &base, const QString &suffix)
{
    return FreeName(base + QLatin1Char('-') + suffix, {QStringLiteral(".jpg")});
}

QString ResultsFileName(const QString &dataPath, const QDateTime &time)
{
    return dataPath + QStringLiteral("Accuracy_") + time.toString(QStringLiteral("yyyyMMddhhmm")) + QStringLiteral(".txt");
}

} // namespace AccuracyFileNames
