#include "reports/testreport.h"

#include "params/pparam.h"
#include "params/ppressurealtimeter.h"
#include "reports/testreportlayout.h"
#include "support/numeric.h"

#include <QDateTime>

#include <memory>

namespace {

constexpr int kMaxLineValues = 15;

// Integers of up to 32 bits come through the record's double exactly.
qint64 integerAt(const PParam &p, FieldType type, int offset)
{
    const ParamField element = {"", quint16(offset), type, 1, 0, 0.0, 0};
    return qint64(p.fieldValue(element));
}

// The stored integer with the decimal point set `decimals` digits from the right: the text of
// integer x 10^-decimals, without the rounding a double would bring in.
QString scaledText(qint64 v, int decimals)
{
    const bool negative = v < 0;
    QString digits = QString::number(negative ? -v : v).rightJustified(decimals + 1, QLatin1Char('0'));
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString numberText(const PParam &p, const ReportField &f, FieldType type, int offset)
{
    if (type == FieldType::F32)
        return fixedText(double(p.f32(offset)), f.decimals);
    if (type == FieldType::F64)
        return fixedText(p.f64(offset), f.decimals);
    const qint64 v = integerAt(p, type, offset);
    return f.decimals ? scaledText(v, f.decimals) : QString::number(v);
}

QString valueText(const PParam &p, const ReportField &f, int element)
{
    // Each of the field's properties is a look-up by its name: taken once a value.
    const FieldType type = f.type();
    const int start = f.offset();
    const int offset = start + element * fieldTypeSize(type);
    switch (f.form) {
    case ReportForm::Number:
        return numberText(p, f, type, offset);
    case ReportForm::NonZero:
        return integerAt(p, type, offset) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case ReportForm::Hex:
        return QString::number(quint64(integerAt(p, type, offset)), 16).rightJustified(2, QLatin1Char('0'));
    case ReportForm::Text:
        return f.text(int(integerAt(p, type, offset)));
    case ReportForm::Latin1:
        return p.text(start, f.count());
    case ReportForm::Zero:
        return QStringLiteral("0");
    case ReportForm::ExtWord:
        return integerAt(p, type, offset) == 1 ? QStringLiteral(" ext_info ") : QStringLiteral(" ");
    case ReportForm::SinsTime: {
        // The older byte stands in only while the word is unset.
        static const int fallback = PParam::blockField("t_INS_max")->offset;
        const qint64 time = integerAt(p, type, offset);
        return QString::number(time != 0 ? time : p.u8(fallback));
    }
    }
    return QString();
}

// Fills the markers %1 .. %n of the format in one pass, so that a value text holding a marker of
// its own (a device's serial number may hold any character) is never filled in turn.
void appendFilled(QString &out, const char *format, const QString *values, int count)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (const char *c = format; *c;) {
        if (c[0] == '%' && isDigit(c[1])) {
            int n = c[1] - '0';
            const char *next = c + 2;
            if (isDigit(*next) && n * 10 + (*next - '0') <= count) {
                n = n * 10 + (*next - '0');
                ++next;
            }
            if (n >= 1 && n <= count) {
                out += values[n - 1];
                c = next;
                continue;
            }
        }
        out += QLatin1Char(*c);
        ++c;
    }
}

QString lineText(const PParam &p, const ReportLine &line)
{
    const QLatin1String prefix(line.prefix);
    if (!line.format)
        return prefix;
    QString values[kMaxLineValues];
    int n = 0;
    for (const ReportField *f : line.fields) {
        if (!f)
            break;
        const int first = line.per ? line.start : 0;
        const int count = f->valueCount();
        const int end = qMin(line.per ? first + line.per : count, count);
        for (int e = first; e < end && n < kMaxLineValues; ++e) {
            const QString v = valueText(p, *f, e);
            values[n++] = line.width ? v.rightJustified(line.width) : v;
        }
    }
    // The line's length is known before it is written: one allocation instead of a growth per marker.
    qsizetype length = prefix.size() + qsizetype(qstrlen(line.format));
    for (int i = 0; i < n; ++i)
        length += values[i].size();
    QString out;
    out.reserve(length);
    out += prefix;
    appendFilled(out, line.format, values, n);
    return out;
}

QString headerText(const PParam &p, bool withWeek)
{
    const QDateTime time = dateTimeFromOleDate(p.f64(ParamOffset::paramDate));
    // A day number without a date (NaN, out of range) keeps the 19 characters of the date.
    const QString date = time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                        : QStringLiteral("00.00.0000 00:00:00");
    QString out = QStringLiteral("P") + QString::number(p.outputDataFormat())
                  + QStringLiteral("   Test report Date\\Time ") + date;
    if (withWeek) {
        out += QStringLiteral(", GPS reference week number ")
               + QString::number(p.u16(ParamOffset::deviceInfo + DeviceInfoOffset::gpsWeek));
    }
    return out;
}

void appendAltimeterLines(const PParam &p, QStringList &out)
{
    // The factory hands the altimeter the record to load its coefficients from; nothing is
    // written into it.
    const std::unique_ptr<PPressureAltimeter> altimeter(const_cast<PParam &>(p).createPressureAltimeter());
    out << QLatin1String(kReportContinuation) + altimeter->coefficientsText1()
        << QLatin1String(kReportContinuation) + altimeter->coefficientsText2();
}

} // namespace

QStringList buildTestReport(const PParam &record)
{
    QStringList out;
    const int programType = record.programType();
    const ReportLayout *layout = testReportLayout(programType);
    if (!layout)
        return out;
    out.reserve(200);
    for (int s = 0; s < layout->stepCount; ++s) {
        const ReportStep &step = layout->steps[s];
        if (!step.printsFor(programType))
            continue;
        switch (step.kind) {
        case ReportStepKind::ShortHeader:
            out << headerText(record, false);
            break;
        case ReportStepKind::LongHeader:
            out << headerText(record, true);
            break;
        case ReportStepKind::Altimeter:
            appendAltimeterLines(record, out);
            break;
        case ReportStepKind::Lines:
            for (int i = 0; i < step.lineCount; ++i)
                out << lineText(record, step.lines[i]);
            break;
        }
    }
    return out;
}
