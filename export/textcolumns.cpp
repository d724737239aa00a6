// The text export's one builder: a format's header and line are made by walking its column
// table. Every cell is formatted by Qt's number functions (the same text QString::arg gives)
// and appended, so a line costs one pass and no template substitution.
#include "export/textcolumns.h"

#include "decoding/p_data.h"

#include <QtCore/QHash>
#include <QtCore/QVector>

#include <vector>

bool TextContext::holds(TextCond c) const
{
    switch (c) {
    case TextCond::Always: return true;
    case TextCond::ShockShotTypes: return programType == 96 || programType == 98 || programType == 117;
    case TextCond::TelvType: return programType == 117;
    case TextCond::TessaryType: return programType == 222;
    case TextCond::HBarHeave: return quint8(hBarMode) > 1;
    case TextCond::ExtInfo: return extInfo;
    case TextCond::HssRes: return hssRes;
    case TextCond::HBarDecimals4: return hssRes && hBarMode == 2;
    case TextCond::WaveData: return waveData;
    }
    return false;
}

namespace {

// The resolved fields of every table, made once; a name the field table lacks stays invalid
// and prints as a missing value, which the field-name test catches.
struct ResolvedFormat
{
    const TextFormat *format;
    std::vector<PDataFieldRef> fields;
};

const QHash<int, ResolvedFormat> &resolvedFormats()
{
    static const QHash<int, ResolvedFormat> formats = [] {
        QHash<int, ResolvedFormat> h;
        // One row a group of column tables; the later groups add theirs here.
        const TextFormatTable tables[] = {
            ahrsImuTextFormats(),
        };
        for (const TextFormatTable &t : tables) {
            for (int i = 0; i < t.count; ++i) {
                ResolvedFormat r{&t.formats[i], {}};
                for (int c = 0; c < t.formats[i].count; ++c)
                    r.fields.push_back(resolvePDataFieldName(t.formats[i].columns[c].field));
                h.insert(t.formats[i].id, r);
            }
        }
        return h;
    }();
    return formats;
}

const ResolvedFormat *findResolved(const TextFormat &format)
{
    const auto &all = resolvedFormats();
    auto it = all.constFind(format.id);
    return it != all.constEnd() && it->format == &format ? &*it : nullptr;
}

bool isShown(const TextColumn &c, const TextContext &context)
{
    return c.shownCond == TextCond::Always || context.holds(c.shownCond) == c.showWhen;
}

void padded(QString &out, const QString &text, int width, QChar fill = QLatin1Char(' '))
{
    const int n = width - int(text.size());
    if (n > 0)
        out.append(QString(n, fill));
    out.append(text);
}

} // namespace

const TextFormat *findTextFormat(int id)
{
    const auto &all = resolvedFormats();
    auto it = all.constFind(id);
    return it != all.constEnd() ? it->format : nullptr;
}

const PDataFieldRef *textColumnField(const TextFormat &format, int column)
{
    const ResolvedFormat *r = findResolved(format);
    if (!r || column < 0 || column >= int(r->fields.size()) || !format.columns[column].field)
        return nullptr;
    return &r->fields[size_t(column)];
}

namespace TextCell {

void blanks(QString &out, int n)
{
    if (n > 0)
        out.append(QString(n, QLatin1Char(' ')));
}

void fixed(QString &out, double v, int width, int precision)
{
    padded(out, QString::number(v, 'f', precision), width);
}

void general(QString &out, double v, int width)
{
    padded(out, QString::number(v, 'g', 6), width);
}

void integer(QString &out, qint64 v, int width)
{
    padded(out, QString::number(v), width);
}

void unsignedInt(QString &out, quint64 v, int width)
{
    padded(out, QString::number(v), width);
}

void binary(QString &out, quint64 v, int width)
{
    padded(out, QString::number(v, 2), width, QLatin1Char('0'));
}

void hex(QString &out, quint64 v, int width, QChar fill)
{
    padded(out, QString::number(v, 16), width, fill);
}

void title(QString &out, const char *title, int width)
{
    padded(out, QString::fromLatin1(title), width);
}

} // namespace TextCell

void appendTextHeader(QString &out, const TextFormat &format, const TextContext &context)
{
    for (int i = 0; i < format.count; ++i) {
        const TextColumn &c = format.columns[i];
        if (!c.title || !isShown(c, context))
            continue;
        const char *t = c.altTitle && context.holds(c.titleCond) ? c.altTitle : c.title;
        TextCell::title(out, t, c.titleWidth);
    }
}

void appendTextLine(QString &out, const TextFormat &format, const P_Data &d, const TextContext &context)
{
    const ResolvedFormat *r = findResolved(format);
    for (int i = 0; i < format.count; ++i) {
        const TextColumn &c = format.columns[i];
        if (c.form == TextForm::None || !isShown(c, context))
            continue;
        TextCell::blanks(out, c.lead);
        // A table outside the registry (a one-off) resolves its names as it goes.
        const PDataFieldRef f = r ? r->fields[size_t(i)] : resolvePDataFieldName(c.field);
        if (!f.valid) {
            TextCell::title(out, "?", c.width);
            continue;
        }
        switch (c.form) {
        case TextForm::F: {
            const int p = c.precisionCond != TextCond::Always && context.holds(c.precisionCond) ? c.altPrecision
                                                                                                : c.precision;
            TextCell::fixed(out, f.toDouble(d), c.width, p);
            break;
        }
        case TextForm::G:
            TextCell::general(out, f.toDouble(d), c.width);
            break;
        case TextForm::I:
            TextCell::integer(out, f.toInt(d), c.width);
            break;
        case TextForm::U:
            TextCell::unsignedInt(out, quint64(f.toInt(d)), c.width);
            break;
        case TextForm::B:
            TextCell::binary(out, quint64(f.toInt(d)), c.width);
            break;
        case TextForm::X:
            TextCell::hex(out, quint64(f.toInt(d)), c.width, QLatin1Char(' '));
            break;
        case TextForm::X0:
            TextCell::hex(out, quint64(f.toInt(d)), c.width, QLatin1Char('0'));
            break;
        case TextForm::None:
            break;
        }
    }
}
