// The results file's record: its fixed-width line, its reading back, and the append.
#include "plugins/accuracy/taccuracyresultsfile.h"

#include "plugins/accuracy/taccuracystore.h"
#include "plugins/common/vistrelservices.h"
#include "support/numeric.h"
#include "support/plainfile.h"
#include "support/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

const int TAccuracyResultsFile::kQuantityOfValue[18] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14,
                                                        18, 19, 20, 21, 22, 23};

namespace {

// A run of 16 points, 4 temperature points and 16 devices writes some 240 KB; every reload
// appends what it read. A file many times larger than that is no results file.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// Fixed notation the way the file has always been written, with the locale's decimal point.
// Qt prints a zero below zero without its sign, which a value just below zero keeps in print
// ("-0.00"): the reload reads that as a zero below zero, and it is written as read.
QString num(double v, int width, int decimals)
{
    QString s = fixedText(v, decimals, width);
    if (v == 0 && std::signbit(v) && !s.trimmed().startsWith(QLatin1Char('-')))
        s = (QLatin1Char('-') + s.trimmed()).rightJustified(width);
    return withLocalePoint(s);
}

bool toDouble(const QString &text, double &v)
{
    bool ok = false;
    v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    // A value just below zero is written "-0" (or "-0.00"), and the conversion drops that sign:
    // kept, the line is written again as it stood.
    if (ok && v == 0 && text.startsWith(QLatin1Char('-')))
        v = -0.0;
    return ok;
}

} // namespace

TAccuracyResultsFile::TRecord TAccuracyResultsFile::FromStore(const TAccuracyStore &store, const QString &name,
                                                              int p, int t, int d)
{
    TRecord r;
    r.Name = name;
    r.Point = p;
    r.Temper = t;
    r.Device = d;
    r.ValueCanter = store.ValueCanter[d];
    // The angles its results were measured against: a theodolite's reading stays with its run.
    for (int type = 0; type < 3; ++type)
        r.Angles[type] = store.RefAngle(type, p, t, d);
    for (int i = 0; i < 18; ++i)
        r.Values[i] = store.VistrelData[kQuantityOfValue[i]][p][t][d];
    return r;
}

void TAccuracyResultsFile::ToStore(const TRecord &r, TAccuracyStore &store)
{
    store.ValueCanter[r.Device] = r.ValueCanter;
    // The record's angles are its own results' references, whatever the file's other records of
    // the point say. They are no point's nominal angle: one may be a theodolite's reading at
    // another temperature point, so a point the angles dialog holds keeps its angle for the runs
    // still to come. Only a point it holds none for takes one, from its first record read.
    for (int type = 0; type < 3; ++type) {
        store.RunRefAngles[type][r.Point][r.Temper][r.Device] = r.Angles[type];
        if (!store.AccuracyCheckingRefAnglesState[type][r.Point]) {
            store.AccuracyCheckingRefAngles[type][r.Point] = r.Angles[type];
            store.AccuracyCheckingRefAnglesState[type][r.Point] = true;
        }
    }
    for (int i = 0; i < 18; ++i)
        store.VistrelData[kQuantityOfValue[i]][r.Point][r.Temper][r.Device] = r.Values[i];
    store.AnglesDone[r.Point][r.Temper][r.Device] = true;
    store.CutShort[r.Point][r.Temper][r.Device] = {};
    store.PositionCounter.append(quint16(r.Point));
}

QString TAccuracyResultsFile::FormatRecord(const TRecord &r)
{
    QString name = r.Name;
    for (QChar &c : name)
        if (c.isSpace())
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("NoName");
    QString line = name.rightJustified(10);
    // The reload splits a line at blanks: a value that fills its width gets one before it, or it
    // would run into the field before. A line whose values fit keeps its fixed columns.
    auto put = [&line](const QString &field) {
        if (!field.startsWith(QLatin1Char(' ')))
            line += QLatin1Char(' ');
        line += field;
    };
    put(QString::asprintf("%3d", r.Point));
    put(QString::asprintf("%3d", r.Temper));
    put(QString::asprintf("%3d", r.Device));
    put(QString::asprintf("%7d", int(r.ValueCanter)));
    for (int i = 0; i < 3; ++i)
        put(num(r.Angles[i], 10, 2));
    for (int i = 0; i < 6; ++i)
        put(num(r.Values[i], 10, 3));
    for (int i = 6; i < 12; ++i)
        put(num(r.Values[i], 12, 3));
    for (int i = 12; i < 18; ++i)
        put(num(r.Values[i], 7, 0));
    return line;
}

bool TAccuracyResultsFile::ParseRecord(const QString &line, int lineNumber, TRecord &r, QString &error)
{
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto field = [&](int n) { return n <= fields.size() ? fields.at(n - 1) : QString(); };
    auto fail = [&](int n) {
        error = QStringLiteral("Line %1: field %2 (\"%3\") is not a number.").arg(lineNumber).arg(n).arg(field(n));
        return false;
    };
    r.Name = field(1);
    int ints[4];
    for (int n = 2; n <= 5; ++n) {
        bool ok = false;
        ints[n - 2] = field(n).toInt(&ok);
        if (!ok)
            return fail(n);
    }
    double v;
    for (int n = 6; n <= 8; ++n) {
        if (!toDouble(field(n), v))
            return fail(n);
        r.Angles[n - 6] = float(v);
    }
    for (int n = 9; n <= 26; ++n) {
        if (!toDouble(field(n), v))
            return fail(n);
        r.Values[n - 9] = float(v);
    }
    r.Point = ints[0];
    r.Temper = ints[1];
    r.Device = ints[2];
    r.ValueCanter = ints[3];
    if (r.Point < 0 || r.Point >= TAccuracyStore::kPoints || r.Temper < 0 || r.Temper >= TAccuracyStore::kTemps
        || r.Device < 0 || r.Device >= TAccuracyStore::kDevices) {
        error = QStringLiteral("Line %1: point %2, temperature point %3 or device %4 lies outside 0-15, 0-3, 0-15.")
                    .arg(lineNumber).arg(r.Point).arg(r.Temper).arg(r.Device);
        return false;
    }
    return true;
}

bool TAccuracyResultsFile::AppendLines(const QString &path, const QStringList &lines, QString &error)
{
    ForceFolder(QFileInfo(path).absolutePath());
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    // Unbuffered, so that lines a full disk took in part are cut off again (appendWholeBytes).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLocal8Bit() + "\r\n";
    QString why;
    if (!appendWholeBytes(file, bytes.constData(), bytes.size(), &why)) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        // A results file this write would have begun is not left empty.
        if (!existed && file.size() == 0)
            file.remove();
        return false;
    }
    return true;
}

bool TAccuracyResultsFile::ReadLines(const QString &path, QStringList &lines, QString &error)
{
    lines.clear();
    QByteArray bytes;
    if (!readPlainFile(path, kMaxFileBytes, &bytes, &error))
        return false;
    const QString text = QString::fromLocal8Bit(bytes);
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return true;
}
