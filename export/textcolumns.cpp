// The text export's one builder: a format's header and line are made by walking its column
// table. Every cell is the text Qt's number functions (and so QString::arg) give; the common
// forms are worked here into a byte buffer, because a QString per cell made a one-hour
// recording take longer to convert than to make. A line costs one pass and no template
// substitution.
#include "export/textcolumns.h"

#include "decoding/p_data.h"
#include "params/programtypes.h"

#include <QtCore/QHash>
#include <QtCore/QVector>

#include <cstring>
#include <vector>

bool TextContext::holds(TextCond c) const
{
    switch (c) {
    case TextCond::Always: return true;
    case TextCond::ShockShotTypes: return programType == ptINS || programType == ptBrevant || programType == ptTELV;
    case TextCond::TelvType: return programType == ptTELV;
    case TextCond::TessaryType: return programType == ptTessary;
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
            telvTextFormats(),
            marineTextFormats(),
            externalTextFormats(),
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

// A line under construction: plain ASCII bytes, appended to the caller's QString in runs, so
// a cell costs no allocation of its own. The buffer is kept small: the writer lives on the
// stack of every cell function, once a record or once a cell. A cell's digits are worked in
// the writer's scratch, so the per-cell helpers below keep no arrays of their own on the stack.
class CellWriter
{
public:
    static constexpr int kRoom = 256;

    explicit CellWriter(QString &out) : m_out(out) {}
    ~CellWriter() { flush(); }
    CellWriter(const CellWriter &) = delete;
    CellWriter &operator=(const CellWriter &) = delete;

    // Room for n more bytes, n at most kRoom.
    char *reserve(int n)
    {
        if (m_size + n > kRoom)
            flush();
        return m_buffer + m_size;
    }
    void advance(int n) { m_size += n; }
    void flush()
    {
        if (m_size > 0)
            m_out.append(QLatin1String(m_buffer, m_size));
        m_size = 0;
    }
    QString &out()
    {
        flush();
        return m_out;
    }
    // Room for one cell's text before it is padded: a sign, at most 20 digits and a point, or
    // 64 binary digits.
    char *scratch() { return m_scratch; }

private:
    QString &m_out;
    int m_size = 0;
    char m_buffer[kRoom];
    char m_scratch[64];
};

// Digits of v, most significant first, at least minDigits of them ('0' filled); returns the count.
int decimalDigits(char *dst, quint64 v, int minDigits)
{
    int n = 1;
    for (quint64 rest = v / 10; rest != 0; rest /= 10)
        ++n;
    n = qMax(n, minDigits);
    for (int i = n - 1; i >= 0; --i) {
        dst[i] = char('0' + v % 10);
        v /= 10;
    }
    return n;
}

constexpr quint64 kPow10[] = {1ull,
                              10ull,
                              100ull,
                              1000ull,
                              10000ull,
                              100000ull,
                              1000000ull,
                              10000000ull,
                              100000000ull,
                              1000000000ull,
                              10000000000ull,
                              100000000000ull,
                              1000000000000ull,
                              10000000000000ull,
                              100000000000000ull,
                              1000000000000000ull,
                              10000000000000000ull,
                              100000000000000000ull};
constexpr int kMaxFastPrecision = 17;

// The text QString::number(v, 'f', precision) gives, worked on the exact binary value: the
// value times 10^precision rounded half away from zero (Qt's ties: 0.125 f.2 is "0.13"), a
// minus sign on every value below zero (-0.001 f.2 is "-0.00") but none on -0.0 ("0.00").
// Returns the length, or -1 where
// the value is not finite or too large for 64-bit digits; the caller then asks Qt.
int fixedText(char *dst, double v, int precision)
{
    if (precision < 0 || precision > kMaxFastPrecision)
        return -1;
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = int((bits >> 52) & 0x7FF);
    if (biased == 0x7FF)
        return -1;
    const bool negative = (bits >> 63) != 0;
    quint64 mantissa = bits & ((quint64(1) << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= quint64(1) << 52;
        exponent = biased - 1075;
    }
    // |v| = mantissa * 2^exponent; scaled = |v| * 10^precision, exactly.
    using U128 = unsigned __int128;
    const U128 scaled = U128(mantissa) * kPow10[precision];
    quint64 q;
    if (exponent >= 0) {
        if (exponent > 10)
            return -1;
        const U128 whole = scaled << exponent;
        if (whole >= U128(kPow10[17]) * 100)
            return -1;
        q = quint64(whole);
    } else if (exponent <= -120) {
        q = 0;  // below 2^-10: rounds to zero
    } else {
        const int shift = -exponent;
        const U128 whole = scaled >> shift;
        if (whole >= U128(kPow10[17]) * 100)
            return -1;
        q = quint64(whole);
        const U128 rest = scaled - (whole << shift);
        if (rest >= (U128(1) << (shift - 1)))
            ++q;
    }
    int n = 0;
    if (negative && (bits << 1) != 0)
        dst[n++] = '-';
    // The digits in place, then the decimals moved on by one for the point.
    const int count = decimalDigits(dst + n, q, precision + 1);
    n += count - precision;
    if (precision > 0) {
        std::memmove(dst + n + 1, dst + n, size_t(precision));
        dst[n++] = '.';
        n += precision;
    }
    return n;
}

// n copies of fill, then length bytes of text; either may be longer than the writer's room.
void putRun(CellWriter &w, int n, char fill)
{
    while (n > 0) {
        const int k = qMin(n, CellWriter::kRoom);
        std::memset(w.reserve(k), fill, size_t(k));
        w.advance(k);
        n -= k;
    }
}

void putBytes(CellWriter &w, const char *text, int length)
{
    while (length > 0) {
        const int k = qMin(length, CellWriter::kRoom);
        std::memcpy(w.reserve(k), text, size_t(k));
        w.advance(k);
        text += k;
        length -= k;
    }
}

// Writes text right-aligned in width, fill on the left.
void putPadded(CellWriter &w, const char *text, int length, int width, char fill = ' ')
{
    putRun(w, width - length, fill);
    putBytes(w, text, length);
}

// The text Qt gives for v, right-aligned in width. Kept out of line: its string would give each
// cell helper that calls it a stack frame of its own.
Q_NEVER_INLINE void putQtNumber(CellWriter &w, double v, char format, int precision, int width)
{
    const QString text = QString::number(v, format, precision);
    QString &out = w.out();
    if (width > text.size())
        out.resize(out.size() + width - text.size(), QLatin1Char(' '));
    out.append(text);
}

void putBlanks(CellWriter &w, int n)
{
    putRun(w, n, ' ');
}

void putFixed(CellWriter &w, double v, int width, int precision)
{
    char *text = w.scratch();
    const int n = fixedText(text, v, precision);
    if (n < 0)
        putQtNumber(w, v, 'f', precision, width);
    else
        putPadded(w, text, n, width);
}

void putInteger(CellWriter &w, qint64 v, int width)
{
    char *text = w.scratch();
    int n = 0;
    if (v < 0)
        text[n++] = '-';
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    n += decimalDigits(text + n, magnitude, 1);
    putPadded(w, text, n, width);
}

void putUnsigned(CellWriter &w, quint64 v, int width)
{
    char *text = w.scratch();
    putPadded(w, text, decimalDigits(text, v, 1), width);
}

// Base 2 or 16 digits, most significant first.
void putBased(CellWriter &w, quint64 v, int bitsPerDigit, int width, char fill)
{
    static const char kDigits[] = "0123456789abcdef";
    const quint64 mask = (quint64(1) << bitsPerDigit) - 1;
    int n = 1;
    for (quint64 rest = v >> bitsPerDigit; rest != 0; rest >>= bitsPerDigit)
        ++n;
    char *text = w.scratch();
    for (int i = n - 1; i >= 0; --i) {
        text[i] = kDigits[v & mask];
        v >>= bitsPerDigit;
    }
    putPadded(w, text, n, width, fill);
}

void putTitle(CellWriter &w, const char *title, int width)
{
    putPadded(w, title, int(std::strlen(title)), width);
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
    CellWriter w(out);
    putBlanks(w, n);
}

void fixed(QString &out, double v, int width, int precision)
{
    CellWriter w(out);
    putFixed(w, v, width, precision);
}

void general(QString &out, double v, int width)
{
    CellWriter w(out);
    putQtNumber(w, v, 'g', 6, width);
}

void integer(QString &out, qint64 v, int width)
{
    CellWriter w(out);
    putInteger(w, v, width);
}

void unsignedInt(QString &out, quint64 v, int width)
{
    CellWriter w(out);
    putUnsigned(w, v, width);
}

void binary(QString &out, quint64 v, int width)
{
    CellWriter w(out);
    putBased(w, v, 1, width, '0');
}

void hex(QString &out, quint64 v, int width, QChar fill)
{
    CellWriter w(out);
    putBased(w, v, 4, width, fill.toLatin1());
}

void title(QString &out, const char *title, int width)
{
    CellWriter w(out);
    putTitle(w, title, width);
}

} // namespace TextCell

void appendTextHeader(QString &out, const TextFormat &format, const TextContext &context)
{
    CellWriter w(out);
    for (int i = 0; i < format.count; ++i) {
        const TextColumn &c = format.columns[i];
        if (!c.title || !isShown(c, context))
            continue;
        const char *t = c.altTitle && context.holds(c.titleCond) ? c.altTitle : c.title;
        putTitle(w, t, c.titleWidth);
    }
}

void appendTextLine(QString &out, const TextFormat &format, const P_Data &d, const TextContext &context)
{
    const ResolvedFormat *r = findResolved(format);
    CellWriter w(out);
    for (int i = 0; i < format.count; ++i) {
        const TextColumn &c = format.columns[i];
        if (c.form == TextForm::None || !isShown(c, context))
            continue;
        putBlanks(w, c.lead);
        // A table outside the registry (a one-off) resolves its names as it goes.
        const PDataFieldRef f = r ? r->fields[size_t(i)] : resolvePDataFieldName(c.field);
        if (!f.valid) {
            putTitle(w, "?", c.width);
            continue;
        }
        switch (c.form) {
        case TextForm::F: {
            const int p = c.precisionCond != TextCond::Always && context.holds(c.precisionCond) ? c.altPrecision
                                                                                                : c.precision;
            putFixed(w, f.toDouble(d), c.width, p);
            break;
        }
        case TextForm::G:
            putQtNumber(w, f.toDouble(d), 'g', 6, c.width);
            break;
        case TextForm::I:
            putInteger(w, f.toInt(d), c.width);
            break;
        case TextForm::U:
            putUnsigned(w, quint64(f.toInt(d)), c.width);
            break;
        case TextForm::B:
            putBased(w, quint64(f.toInt(d)), 1, c.width, '0');
            break;
        case TextForm::LetterCode: {
            const qint64 v = f.toInt(d);
            putInteger(w, v == 0 || v == 1 ? v : 2, c.width);
            break;
        }
        case TextForm::X:
            putBased(w, quint64(f.toInt(d)), 4, c.width, ' ');
            break;
        case TextForm::X0:
            putBased(w, quint64(f.toInt(d)), 4, c.width, '0');
            break;
        case TextForm::Spectrum: {
            // The sync byte comes from the data: a block number past the last reads the last
            // block, never memory beyond the spectrum.
            const int s = qMin(int(d.spectrumSync), kWaveSpectrumSlots - 1);
            PDataFieldRef block = f;
            block.offset = quint16(f.offset + s * kWaveSpectrumLines * 2 * int(sizeof(double)));
            putFixed(w, block.toDouble(d), c.width, c.precision);
            break;
        }
        case TextForm::ImuStatus: {
            const quint32 word = quint32(f.toInt(d));
            putFixed(w, qint16(quint16(word >> 16)) * 0.00565 + 25.0, 9, 2);
            putBlanks(w, 2);
            putBased(w, (word >> 8) & 0xFF, 1, 8, '0');
            putBlanks(w, 1);
            putBased(w, word & 0xFF, 1, 8, '0');
            break;
        }
        case TextForm::None:
            break;
        }
    }
}
