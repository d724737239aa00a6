#include "reports/addressdump.h"

#include "params/pparam.h"

#include <cstdio>

namespace {

// The header's words stand above the names (column 13) and the values (column 39).
const char kHeaderLine[] = "Address      Name                      Value";

// Room for a line's values beside its label, enough for nearly all of them: a line is built
// in one allocation.
constexpr int kValueRoom = 24;

// The label written onto the end of text: the dump prints some five hundred a record, so the
// addresses go through one local buffer instead of a string each.
void appendLabel(QString &text, const ParamField &field)
{
    const qsizetype start = text.size();
    char bounds[32];
    std::snprintf(bounds, sizeof bounds, "{%04d..%04d} ", int(field.offset), field.lastByte());
    text += QLatin1String(bounds);
    text += QLatin1String(field.name);
    if (text.size() - start < AddressDump::kLabelWidth)
        text.resize(start + AddressDump::kLabelWidth, QLatin1Char(' '));
}

// Text and reserved rows print one text for all their bytes; numeric rows one text per element.
int valueCount(const ParamField &field)
{
    return field.dump.kind == DumpKind::Dash || field.dump.kind == DumpKind::Text8 ? 1 : int(field.count);
}

} // namespace

QString AddressDump::headerLine()
{
    return QString::fromLatin1(kHeaderLine);
}

QString AddressDump::label(const ParamField &field)
{
    QString text;
    text.reserve(kLabelWidth);
    appendLabel(text, field);
    return text;
}

QString AddressDump::fixText(double value, int decimals)
{
    // A stored negative zero is zero; a small negative value keeps its sign ("-0.000000").
    if (value == 0.0)
        value = 0.0;
    // Qt's fixed notation never switches to an exponent, prints the exact binary value's
    // digits however large it is, and does not follow the locale: "nan", "inf", "-inf".
    return QString::number(value, 'f', decimals);
}

QString AddressDump::scaledText(qint64 stored, int decimals)
{
    // Built from the integer's digits, so no binary fraction can change the last digit.
    const bool negative = stored < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(stored) : quint64(stored);
    QString digits = QString::number(magnitude).rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

QString AddressDump::valueText(const PParam &record, const ParamField &field, int element)
{
    const DumpFormat format = field.dump;
    switch (format.kind) {
    case DumpKind::None:
        return QString();
    case DumpKind::Dash:
        return QStringLiteral("-");
    case DumpKind::Text8:
        return record.text(field.offset, field.byteSize());
    case DumpKind::Dec:
        return QString::number(qint64(record.fieldValue(field, element)));
    case DumpKind::Hex:
        return QString::number(qint64(record.fieldValue(field, element)), 16);
    case DumpKind::Bin8:
        return QString::number(qint64(record.fieldValue(field, element)), 2).rightJustified(8, QLatin1Char('0'));
    case DumpKind::Fix: {
        const QString text = fixText(record.fieldValue(field, element), format.decimals);
        // A longer text is not cut: it pushes the rest of the line to the right.
        return format.width ? text.leftJustified(format.width, QLatin1Char(' ')) : text;
    }
    case DumpKind::Scaled:
        return scaledText(qint64(record.fieldValue(field, element)), format.decimals);
    }
    return QString();
}

void AddressDump::appendEntryLines(const PParam &record, const ParamField &field, QStringList &lines)
{
    const int count = valueCount(field);
    const int perLine = field.cols && count > 1 ? int(field.cols) : count;
    for (int first = 0; first < count; first += perLine) {
        QString line;
        line.reserve(kLabelWidth + kValueRoom * perLine);
        if (first == 0)
            appendLabel(line, field);
        else
            line.resize(kLabelWidth, QLatin1Char(' '));
        for (int i = first; i < first + perLine && i < count; ++i) {
            if (i > first)
                line += QLatin1Char(' ');
            line += valueText(record, field, i);
        }
        lines.append(line);
    }
}

QStringList AddressDump::lines(const PParam &record)
{
    QStringList result;
    result.reserve(520);
    result.append(headerLine());
    for (const ParamField &field : deviceBlockFields())
        appendEntryLines(record, field, result);
    return result;
}
