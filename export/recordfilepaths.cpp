#include "export/recordfilepaths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <algorithm>

QString filePathWithoutSuffix(const QString &fileName)
{
    const QFileInfo info(fileName);
    return QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName());
}

namespace {

// The suffix written letter by letter in the case of the model's letter at that place (its
// last letter's beyond it): "prm" after "BIN" is "PRM", after "Bin" "Prm".
QString inCaseOf(QLatin1String suffix, const QString &model)
{
    QString out = suffix;
    if (model.isEmpty())
        return out;
    for (int i = 0; i < out.size(); ++i) {
        const QChar m = model.at(qMin(i, int(model.size()) - 1));
        out[i] = m.isUpper() ? out.at(i).toUpper() : m.isLower() ? out.at(i).toLower() : out.at(i);
    }
    return out;
}

} // namespace

QString fileBeside(const QString &fileName, QLatin1String suffix)
{
    const QFileInfo info(fileName);
    const QString stem = filePathWithoutSuffix(fileName) + QLatin1Char('.');
    const QString own = stem + inCaseOf(suffix, info.suffix());
    if (QFileInfo::exists(own))
        return own;
    const QString given = stem + suffix;
    if (QFileInfo::exists(given))
        return given;
    // The folder is listed only when neither name is there, which on a system that ignores
    // case never happens. The names are compared here, not by a pattern: a recording's name
    // may hold any character a pattern gives a meaning.
    const QString name = info.completeBaseName() + QLatin1Char('.');
    QStringList entries = info.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                       QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : entries) {
        if (entry.size() == name.size() + suffix.size() && entry.startsWith(name, Qt::CaseSensitive)
            && QStringView(entry).mid(name.size()).compare(suffix, Qt::CaseInsensitive) == 0)
            return stem + entry.mid(name.size());
    }
    return own;
}

QString FolderNames::fileBeside(const QString &fileName, QLatin1String suffix)
{
    const QFileInfo info(fileName);
    const QString folder = info.absolutePath();
    auto names = m_lowerNames.find(folder);
    if (names == m_lowerNames.end()) {
        QSet<QString> lower;
        const QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries)
            lower.insert(entry.toLower());
        names = m_lowerNames.insert(folder, lower);
    }
    // Where the folder holds the name in no case, the one-file rule would list it again only to
    // answer the name in the data file's case.
    if (!names->contains((info.completeBaseName() + QLatin1Char('.') + suffix).toLower()))
        return filePathWithoutSuffix(fileName) + QLatin1Char('.') + inCaseOf(suffix, info.suffix());
    return ::fileBeside(fileName, suffix);
}

QString paramFilePath(const QString &fileName)
{
    return fileBeside(fileName, QLatin1String("prm"));
}

bool hasFileSuffix(const QString &fileName, QLatin1String suffix)
{
    return QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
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

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
#endif

bool nameLess(const QString &a, const QString &b)
{
    return a.compare(b, kNameCase) < 0;
}

// The names in the folder of baseName, in nameLess order.
QStringList sortedEntries(const QString &baseName)
{
    QStringList entries = QFileInfo(baseName).absoluteDir().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(), nameLess);
    return entries;
}

// The names that begin with a stem follow one another in that order: two searches tell
// whether the stem itself or the stem and a dot is among them.
bool takenIn(const QStringList &sorted, const QString &stem)
{
    auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), stem, nameLess);
    if (it != sorted.cend() && it->compare(stem, kNameCase) == 0)
        return true;
    const QString withDot = stem + QLatin1Char('.');
    it = std::lower_bound(sorted.cbegin(), sorted.cend(), withDot, nameLess);
    return it != sorted.cend() && it->startsWith(withDot, kNameCase);
}

} // namespace

QString unusedRecordBaseName(const QString &baseName, int maxSuffix)
{
    // One listing for every candidate: with thousands of names taken, a listing for each
    // would take minutes.
    const QStringList sorted = sortedEntries(baseName);
    const QString stem = QFileInfo(baseName).fileName();
    if (!takenIn(sorted, stem))
        return baseName;
    for (int n = 2; n <= maxSuffix; ++n) {
        const QString suffix = QStringLiteral("-%1").arg(n);
        if (!takenIn(sorted, stem + suffix))
            return baseName + suffix;
    }
    return QString();
}
