// PParam::loadTestReport: a test report (".amd") read back into the record, line by line
// against the reader's table.
#include "params/pparam.h"
#include "reports/testreportreadlines.h"
#include "support/numeric.h"
#include "support/plainfile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A report is some 30 KB in lines of a few hundred characters; a longer line is no report line,
// and the reading stops there: skipping to its end would read a file without line ends whole.
constexpr qint64 kMaxLineBytes = 64 * 1024;

// The resolved destination of a capture.
struct Destination
{
    int offset = -1;   // image offset of the element
    FieldType type = FieldType::Bytes;
    int length = 0;    // bytes of a text field
};

Destination resolve(const ReadCapture &c)
{
    const ParamField *field = nullptr;
    int base = 0;
    switch (c.area) {
    case ReadArea::Block:
        field = deviceBlockFields().find(c.field);
        break;
    case ReadArea::Program:
        field = programAreaFields().find(c.field);
        break;
    case ReadArea::Info:
        field = deviceInfoFields().find(c.field);
        base = ParamOffset::deviceInfo;
        break;
    }
    Destination d;
    if (!field || c.element >= field->count)
        return d;
    d.offset = base + field->offset + c.element * field->elementSize();
    d.type = field->type;
    d.length = field->byteSize();
    return d;
}

// A value of either sign that the field's bits can hold: the writer prints some fields
// unsigned and others signed, and both come back through their low bits.
bool fitsInteger(FieldType type, qint64 v)
{
    if (fieldTypeSize(type) == 1)
        return v >= -128 && v <= 255;
    return v >= -32768 && v <= 65535;
}

// A converted capture, ready to store.
struct Value
{
    qint64 integer = 0;
    double real = 0.0;
    QString text;
};

// Decimal digits with an optional minus sign, as the integer groups capture them. Empty or
// other digits than 0-9 give 0; a run too long for any field is refused.
bool integerOf(const QString &text, int base, qint64 &out)
{
    out = 0;
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, base);
    if (ok) {
        out = v;
        return true;
    }
    // Only an overflow of plain ASCII digits is refused; anything else is no number.
    for (QChar ch : text) {
        if (ch != QLatin1Char('-') && !(ch.unicode() < 128 && ch.isLetterOrNumber()))
            return true;
    }
    return false;
}

// A decimal number as a 32-bit float; empty, a lone sign or point, or other digits give 0. A
// number beyond the float range is refused.
bool floatOf(const QString &text, float &out)
{
    out = 0.0f;
    if (text.isEmpty())
        return true;
    bool ok = false;
    const float v = text.toFloat(&ok);
    if (ok) {
        out = v;
        return true;
    }
    return !std::isinf(v);
}

// Halves go up: the greatest integer not above v + 0.5.
bool roundHalfUp(double v, qint64 &out)
{
    const double r = std::floor(v + 0.5);
    if (!(std::fabs(r) < 9.0e15))
        return false;
    out = qint64(r);
    return true;
}

// False when the capture's value does not fit its field.
bool convert(const ReadCapture &c, const Destination &d, const QString &text, Value &v)
{
    switch (c.conversion) {
    case ReadConversion::None:
        return true;
    case ReadConversion::Integer:
        return integerOf(text, 10, v.integer) && fitsInteger(d.type, v.integer);
    case ReadConversion::Hex:
        return integerOf(text, 16, v.integer) && fitsInteger(d.type, v.integer);
    case ReadConversion::Number: {
        float f = 0;
        if (!floatOf(text, f))
            return false;
        v.real = f;
        return true;
    }
    case ReadConversion::Scaled: {
        float f = 0;
        return floatOf(text, f) && roundHalfUp(double(f) * c.scale, v.integer) && fitsInteger(d.type, v.integer);
    }
    case ReadConversion::Whole: {
        float f = 0;
        qint64 n = 0;
        if (!floatOf(text, f) || !roundHalfUp(double(f), n))
            return false;
        v.real = double(n);
        return true;
    }
    case ReadConversion::Text:
        v.text = text;
        return true;
    case ReadConversion::Code:
        v.integer = c.code(text);
        return true;
    case ReadConversion::Date: {
        // A text that is no such date stands for an invalid time, as the day number rule has it.
        const QDateTime t = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        v.real = oleDateFromDateTime(t);
        return true;
    }
    case ReadConversion::ExtWord:
        v.integer = text == QLatin1String("ext_info") ? 1 : 0;
        return true;
    case ReadConversion::SinsTime:
        return integerOf(text, 10, v.integer) && v.integer >= 0 && v.integer <= 65535;
    }
    return false;
}

void storeInteger(PParam &p, const Destination &d, qint64 v)
{
    switch (d.type) {
    case FieldType::U8:
    case FieldType::I8:
        p.setU8(d.offset, quint8(v & 0xFF));
        break;
    case FieldType::U16:
    case FieldType::I16:
        p.setU16(d.offset, quint16(v & 0xFFFF));
        break;
    case FieldType::F32:
        p.setF32(d.offset, float(v));
        break;
    default:
        break;
    }
}

void store(PParam &p, const ReadCapture &c, const Destination &d, const Value &v)
{
    switch (c.conversion) {
    case ReadConversion::None:
        return;
    case ReadConversion::Number:
    case ReadConversion::Whole:
        p.setF32(d.offset, float(v.real));
        return;
    case ReadConversion::Date:
        p.setF64(d.offset, v.real);
        return;
    case ReadConversion::Text:
        // An absent word writes nothing; the field keeps its zeros.
        if (!v.text.isEmpty())
            p.setText(d.offset, d.length, v.text);
        return;
    case ReadConversion::SinsTime: {
        // The full time in the word; the older byte holds what fits.
        static const int byteOffset = deviceBlockFields().find("t_INS_max")->offset;
        p.setU16(d.offset, quint16(v.integer));
        p.setU8(byteOffset, quint8(qMin<qint64>(v.integer, 255)));
        return;
    }
    default:
        storeInteger(p, d, v.integer);
        return;
    }
}

enum class LineRead { Line, End, TooLong };

// The next line without its line end; an empty text once the file is exhausted (End). TooLong
// for a line too long to be one of the report's, of which no more is read. `buffer` is the one
// allocation of the whole reading.
LineRead readLine(QFile &file, QStringDecoder &decoder, QByteArray &buffer, QString &line)
{
    line.clear();
    qint64 n = file.readLine(buffer.data(), buffer.size());
    if (n <= 0)
        return LineRead::End;
    if (n == buffer.size() - 1 && buffer[n - 1] != '\n')
        return LineRead::TooLong;
    if (buffer[n - 1] == '\n')
        --n;
    if (n > 0 && buffer[n - 1] == '\r')
        --n;
    line = decoder.decode(QByteArrayView(buffer.constData(), n));
    return LineRead::Line;
}

QRegularExpression expression(const char *pattern, const QString &phrase = QString())
{
    QString p = QString::fromLatin1(pattern);
    if (!phrase.isNull())
        p.replace(QLatin1String("%1"), QRegularExpression::escape(phrase));
    // \w takes accented letters as well, as the reports of other languages hold them.
    QRegularExpression re(p, QRegularExpression::UseUnicodePropertiesOption);
    re.optimize();
    return re;
}

// The table's expressions, compiled once a thread: compiling them for every file would cost more
// than reading it. A line with a phrase keeps the expression of the phrase it was last compiled
// for: the phrase follows the translator, which may change. The captures' destinations are
// resolved once with them.
struct CompiledLines
{
    std::vector<QRegularExpression> patterns;
    std::vector<QRegularExpression> alternatives;
    std::vector<std::array<Destination, kReadCapturesPerLine>> destinations;
    std::vector<QString> phrases;
    std::vector<QRegularExpression> phrased;
};

CompiledLines &compiledLines()
{
    static thread_local CompiledLines lines = [] {
        CompiledLines c;
        const ReadLine *rows = testReportReadLines();
        const int count = testReportReadLineCount();
        c.destinations.resize(size_t(count));
        c.phrases.resize(size_t(count));
        c.phrased.resize(size_t(count));
        for (int r = 0; r < count; ++r) {
            const bool fixed = rows[r].pattern && !rows[r].phrase;
            c.patterns.push_back(fixed ? expression(rows[r].pattern) : QRegularExpression());
            c.alternatives.push_back(fixed && rows[r].alternative ? expression(rows[r].alternative) : QRegularExpression());
            for (int i = 0; i < kReadCapturesPerLine; ++i) {
                const ReadCapture &capture = rows[r].captures[i];
                if (capture.field && capture.conversion != ReadConversion::None)
                    c.destinations[size_t(r)][size_t(i)] = resolve(capture);
            }
        }
        return c;
    }();
    return lines;
}

// The expression of a line with a phrase, compiled again only when the phrase has changed.
const QRegularExpression &phrasedExpression(CompiledLines &compiled, int r, const ReadLine &row)
{
    const QString phrase = row.phrase();
    QRegularExpression &re = compiled.phrased[size_t(r)];
    QString &compiledFor = compiled.phrases[size_t(r)];
    if (re.pattern().isEmpty() || compiledFor != phrase || compiledFor.isNull() != phrase.isNull()) {
        re = expression(row.pattern, phrase);
        compiledFor = phrase;
    }
    return re;
}

} // namespace

bool PParam::loadTestReport(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!openPlainFile(file, error))
        return false;
    clear();

    // The writer's encoding: the system's own.
    QStringDecoder decoder(QStringConverter::System);

    CompiledLines &compiled = compiledLines();
    const ReadLine *rows = testReportReadLines();
    const int rowCount = testReportReadLineCount();
    bool alternativeForm = false;
    bool ended = false;
    QString why;
    QString line;
    QByteArray buffer(kMaxLineBytes, Qt::Uninitialized);
    Value values[kReadCapturesPerLine];
    Destination destinations[kReadCapturesPerLine];

    // Reading stops at the first line that fails: the record keeps what the lines above it
    // gave, and the reason names that line.
    for (int r = 0; r < rowCount && why.isEmpty(); ++r) {
        const ReadLine &row = rows[r];
        const int number = r + 1;
        switch (readLine(file, decoder, buffer, line)) {
        case LineRead::TooLong:
            why = QStringLiteral("%1: line %2 is longer than any line of a test report (%3 bytes).")
                      .arg(fileName)
                      .arg(number)
                      .arg(kMaxLineBytes);
            continue;
        case LineRead::End:
            // Lines past the end read as empty: the lines the reader ignores may be missing.
            ended = true;
            break;
        case LineRead::Line:
            break;
        }
        if (!row.pattern)
            continue;

        const QRegularExpression *re = row.phrase ? &phrasedExpression(compiled, r, row) : &compiled.patterns[size_t(r)];
        if (row.followsAlternative && alternativeForm)
            re = &compiled.alternatives[size_t(r)];
        QRegularExpressionMatch m = re->match(line);
        if (row.alternative && !row.followsAlternative) {
            // The second form is tried only when the first does not match this line.
            alternativeForm = !m.hasMatch();
            if (alternativeForm) {
                re = &compiled.alternatives[size_t(r)];
                m = re->match(line);
            }
        }
        if (!m.hasMatch()) {
            why = ended ? QStringLiteral("%1 ends before line %2 of a test report.").arg(fileName).arg(number)
                        : QStringLiteral("%1: line %2 is not the line a test report has there.").arg(fileName).arg(number);
            continue;
        }

        // Every capture is converted before any is stored, so a refused value leaves none of its
        // line behind.
        const int captured = qMin(re->captureCount(), kReadCapturesPerLine);
        for (int i = 0; i < captured && why.isEmpty(); ++i) {
            const ReadCapture &c = row.captures[i];
            if (!c.field || c.conversion == ReadConversion::None)
                continue;
            destinations[i] = compiled.destinations[size_t(r)][size_t(i)];
            if (destinations[i].offset < 0 || !convert(c, destinations[i], m.captured(i + 1), values[i]))
                why = QStringLiteral("%1: line %2: \"%3\" does not fit %4.")
                          .arg(fileName)
                          .arg(number)
                          .arg(m.captured(i + 1), QLatin1String(c.field));
        }
        if (!why.isEmpty())
            continue;
        for (int i = 0; i < captured; ++i) {
            const ReadCapture &c = row.captures[i];
            if (c.field && c.conversion != ReadConversion::None)
                store(*this, c, destinations[i], values[i]);
        }
    }
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }

    float gyro[9], accel[9], mag[9];
    for (int i = 0; i < 9; ++i) {
        gyro[i] = f32(ParamOffset::N_c + 4 * i);
        accel[i] = f32(ParamOffset::Q_c + 4 * i);
        mag[i] = f32(ParamOffset::H_c + 4 * i);
    }
    setGyroMatrix(PMatrix(3, 3, gyro));
    setAccelMatrix(PMatrix(3, 3, accel));
    setMagMatrix(PMatrix(3, 3, mag));
    return true;
}
